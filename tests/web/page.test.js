// The page in headless Chromium against the command line: the same inputs
// and options give the same files, byte for byte, and the same lines.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync, spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { root, serve, launch, openPage, startAndWait } = require("./browser");

const bin = path.join(root, "build/bin");
const cup = path.join(bin, "deepmaps/cup.bmp");
const texture = path.join(bin, "textures/02.bmp");
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "stereogram-page-"));
let server, plainServer, chrome;

// The command line's result for the same call, as bytes.
function commandLine(args, name = "result.bmp") {
  const result = path.join(scratch, `cli-${name}`);
  execFileSync(path.join(bin, "stereogram"), [...args, result], { stdio: "ignore" });
  return fs.readFileSync(result);
}

// The command line's lines on standard error for a call it refuses, its
// files named as the page names them: by their names alone, a texture asked
// for and not chosen as "(не выбрана)".
function commandLineProblems(args) {
  const named = args.map((arg) => (arg.startsWith("--") ? arg : path.basename(arg)));
  for (const arg of args) {
    const copy = path.join(scratch, path.basename(arg));
    if (!arg.startsWith("--") && fs.existsSync(arg) && !fs.existsSync(copy)) fs.copyFileSync(arg, copy);
  }
  const run = spawnSync(path.join(bin, "stereogram"), [...named, "refused.bmp"], { cwd: scratch, encoding: "utf8" });
  assert.notEqual(run.status, 0);
  return run.stderr.split("\n").filter((line) => line !== "");
}

// A picture's pixels as 8-bit RGB, read by ImageMagick: the decoder that
// judges the page's PNG and screenshots.
const rgbOf = (file) => execFileSync("convert", [file, "-depth", "8", "rgb:-"], { maxBuffer: 1 << 30 });

function scratchFile(name, bytes) {
  const file = path.join(scratch, name);
  if (bytes) fs.writeFileSync(file, bytes);
  return file;
}

async function download(page, id) {
  const [file] = await Promise.all([page.waitForEvent("download"), page.click(id)]);
  return fs.readFileSync(await file.path());
}

async function errors(page) {
  return page.$$eval("#errors li", (items) => items.map((item) => item.textContent));
}

before(async () => {
  server = await serve();
  plainServer = await serve({ isolated: false });
  chrome = await launch();
});

after(async () => {
  await chrome?.close();
  server?.stop();
  plainServer?.stop();
  if (!process.env.KEEP) fs.rmSync(scratch, { recursive: true, force: true });
});

test("the threaded engine loads only where the page is cross-origin isolated", async () => {
  for (const [where, engine] of [[server, "threads"], [plainServer, "single"]]) {
    const page = await openPage(chrome.browser, where.url);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.engine), engine);
    await page.context().close();
  }
});

test("the sample with Quality set by the buttons and the slider gives the command line's BMP and PNG", async () => {
  const page = await openPage(chrome.browser, server.url);
  await page.click("#sample");
  await page.waitForFunction(() => document.querySelector("#texture").files.length === 1);
  assert.equal(await page.isChecked("#use-texture"), true);
  // At 10 only +15 steps; at the top only -15.
  assert.equal(await page.isDisabled("#quality-minus"), true);
  await page.click("#quality-plus");
  await page.click("#quality-plus");
  assert.equal(await page.inputValue("#quality"), "40");
  await page.fill("#quality", "400");
  assert.equal(await page.isDisabled("#quality-plus"), true);
  assert.equal(await page.textContent("#quality-value"), "400");
  await page.fill("#quality", "168");
  await page.click("#quality-minus");
  assert.equal(await page.textContent("#quality-value"), "153");

  for (const [options, flags] of [[[], []], [["#cross-eyed", "#guides"], ["--cross-eyed", "--guides"]]]) {
    for (const box of ["#cross-eyed", "#guides"]) await page.setChecked(box, options.includes(box));
    await startAndWait(page);
    assert.deepEqual(await errors(page), []);
    assert.equal(await page.$$eval("#stages li", (items) => items.length), 6);
    assert.equal(await page.evaluate(() => document.querySelector("#progress").value), 5);
    const bmp = await download(page, "#download-bmp");
    const expected = commandLine(["--quality", "153", "--texture", texture, ...flags, cup]);
    assert.ok(bmp.equals(expected), `BMP ${flags.join(" ")}`);
    const png = scratchFile(`page${flags.length}.png`, await download(page, "#download-png"));
    assert.ok(rgbOf(png).equals(rgbOf(scratchFile(`cli${flags.length}.bmp`, expected))), `PNG ${flags.join(" ")}`);
  }
  await page.context().close();
});

// PNG maps of 8 and 16 bits, with and without alpha, and a large BMP map,
// each as the command line reads it; the pictures come from our own sample
// through ImageMagick (the last field: the form it is written in, where its
// name does not tell).
test("depth maps of every form give the command line's stereogram", async () => {
  const maps = [
    ["cup-grey.png", ["-colorspace", "Gray", "-depth", "8"]],
    // 16 bits whose low byte is not the high one's: rounded, not cut, to 8.
    ["cup-16.png", ["-depth", "16", "-evaluate", "add", "128", "-define", "png:bit-depth=16"]],
    ["cup-rgb16.png", ["-depth", "16", "-evaluate", "add", "128", "-define", "png:color-type=2", "-define", "png:bit-depth=16"]],
    // Transparent, half transparent and opaque thirds: colours that a
    // premultiplying canvas would change, and that the command line keeps.
    ["cup-alpha.png", ["(", "+clone", "-fx", "i<200?0:(i<400?0.5:1)", ")", "-alpha", "off", "-compose", "CopyOpacity",
      "-composite", "-define", "png:color-type=6"]],
    ["large.bmp", ["-resize", "2000x2000!", "-type", "Grayscale"], "BMP3:"],
  ];
  const page = await openPage(chrome.browser, server.url);
  for (const [name, convert, form = ""] of maps) {
    const map = scratchFile(name);
    execFileSync("convert", [cup, ...convert, form + map]);
    await page.setInputFiles("#depth-map", map);
    await startAndWait(page);
    assert.deepEqual(await errors(page), [], name);
    assert.ok((await download(page, "#download-bmp")).equals(commandLine([map], name + ".bmp")), name);
  }
  await page.context().close();
});

test("damaged and missing files get the command line's lines, and the page stays usable", async () => {
  const png = scratchFile("whole.png");
  execFileSync("convert", [cup, png]);
  const cases = [
    ["a damaged BMP", scratchFile("damaged.bmp", fs.readFileSync(cup).subarray(0, 4000)), []],
    // The browser decodes PNG and JPEG: what it cannot read, it says so itself.
    ["a damaged PNG", scratchFile("damaged.png", fs.readFileSync(png).subarray(0, 3000)), [],
      "  damaged.png: браузер не прочёл эту картинку"],
    ["a texture asked for and not chosen", cup, ["--texture", "(не выбрана)"]],
  ];
  const page = await openPage(chrome.browser, server.url);
  for (const [what, map, flags, pageReason] of cases) {
    await page.setInputFiles("#depth-map", map);
    await page.setChecked("#use-texture", flags.length > 0);
    await startAndWait(page);
    const expected = commandLineProblems([...flags, map]);
    if (pageReason) expected[expected.findIndex((line) => line.startsWith("  "))] = pageReason;
    assert.deepEqual(await errors(page), expected, what);
  }
  await page.setChecked("#use-texture", false);
  await page.setInputFiles("#depth-map", cup);
  await startAndWait(page);
  assert.deepEqual(await errors(page), []);
  await page.context().close();
});

// A run-length BMP of 40000 x 30000 zeros: 10 MB of file, and a stereogram
// of 3.6 GB, which no WebAssembly memory holds beside the map.
function hugeRunLengthMap() {
  const [width, height] = [40000, 30000];
  const row = [];
  for (let left = width; left > 0; left -= 255) row.push(Math.min(255, left), 0);
  row.push(0, 0);
  const pixels = Buffer.concat([...Array(height)].map(() => Buffer.from(row)).concat([Buffer.from([0, 1])]));
  const header = Buffer.alloc(54 + 1024);
  header.write("BM");
  header.writeUInt32LE(header.length + pixels.length, 2);
  header.writeUInt32LE(header.length, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(width, 18);
  header.writeInt32LE(height, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(8, 28);
  header.writeUInt32LE(1, 30); // run-length, 8 bits
  header.writeUInt32LE(pixels.length, 34);
  for (let i = 0; i < 256; ++i) header.writeUInt32LE(i * 0x010101, 54 + 4 * i);
  return scratchFile("huge.bmp", Buffer.concat([header, pixels]));
}

test("a map too large for the browser's memory gets Out of memory, and the next run is done", async () => {
  const page = await openPage(chrome.browser, server.url);
  await page.setInputFiles("#depth-map", hugeRunLengthMap());
  await startAndWait(page);
  assert.deepEqual(await errors(page), ["stereogram: Out of memory"]);
  await page.setInputFiles("#depth-map", cup);
  await startAndWait(page);
  assert.deepEqual(await errors(page), []);
  assert.ok((await download(page, "#download-bmp")).equals(commandLine([cup], "after.bmp")));
  await page.context().close();
});

test("the reveal shows the command line's relief, and refuses what it refuses", async () => {
  const stereogram = scratchFile("stereogram.bmp", commandLine([cup], "stereogram.bmp"));
  const relief = scratchFile("relief.bmp");
  execFileSync(path.join(bin, "stereogram"), ["--reveal", stereogram, relief]);
  const page = await openPage(chrome.browser, server.url);
  await page.setInputFiles("#reveal-input", stereogram);
  await startAndWait(page, "#reveal");
  assert.deepEqual(await errors(page), []);
  const shown = Buffer.from(await page.evaluate(() => {
    const canvas = document.querySelector("#revealed");
    const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    return Array.from(rgba.filter((_, i) => i % 4 !== 3));
  }));
  assert.ok(shown.equals(rgbOf(relief)));

  const damaged = scratchFile("damaged-stereogram.bmp", fs.readFileSync(stereogram).subarray(0, 5000));
  await page.setInputFiles("#reveal-input", damaged);
  await startAndWait(page, "#reveal");
  assert.deepEqual(await errors(page), commandLineProblems(["--reveal", damaged]));
  await page.context().close();
});

test("the stereogram is shown one picture pixel on one device pixel at device scale factors of 1.5 and 2", async () => {
  for (const scale of [1.5, 2]) {
    const page = await openPage(chrome.browser, server.url, { deviceScaleFactor: scale });
    await page.click("#sample");
    await page.waitForFunction(() => document.querySelector("#texture").files.length === 1);
    await startAndWait(page);
    const bmp = scratchFile(`scaled-${scale}.bmp`, await download(page, "#download-bmp"));
    // The canvas's own box, which the page puts on device pixels; an element
    // screenshot would round it to CSS pixels.
    const clip = await page.evaluate(() => {
      const { x, y, width, height } = document.querySelector("#result").getBoundingClientRect();
      return { x, y, width, height };
    });
    const shot = scratchFile(`scaled-${scale}.png`, await page.screenshot({ clip }));
    assert.equal(execFileSync("identify", ["-format", "%wx%h", shot], { encoding: "utf8" }), "600x600", `at ${scale}`);
    assert.ok(rgbOf(shot).equals(rgbOf(bmp)), `at ${scale}`);
    await page.context().close();
  }
});
