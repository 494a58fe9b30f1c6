// The page's engine in headless Chromium beside the native command line, on
// the same elliptic depth maps (8-bit grey BMPs drawn by ImageMagick), random
// dots at Quality 10:
//   node bench/web_bench.js BINDIR SITE
// For each size (WEB_BENCH_SIZES, default "2000 4000") it times the command
// (stereogram MAP OUT), then the page with the threaded engine (served
// cross-origin isolated) and with the single-thread one (served without the
// isolation headers, as any plain server serves it), each run once untimed
// and then WEB_BENCH_RUNS times (default 3). The table gives the medians of
// the wall time from "Начать" to the picture shown with its BMP ready, of
// the engine's own time (its last stage line), and of the wall time until
// the PNG, which the browser encodes after that, is ready too.
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const [bindir, site] = process.argv.slice(2);
if (!bindir || !site) {
  console.error("usage: node bench/web_bench.js BINDIR SITE");
  process.exit(2);
}
process.env.WEB_SITE = path.resolve(site);
const { serve, launch, openPage, startAndWait } = require("../tests/web/browser");

const sizes = (process.env.WEB_BENCH_SIZES || "2000 4000").split(/\s+/).map(Number);
const runs = Number(process.env.WEB_BENCH_RUNS || 3);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "stereogram-web-bench-"));
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

function timeCommand(map) {
  const out = path.join(scratch, "out.bmp");
  const times = [];
  for (let i = 0; i <= runs; ++i) {
    fs.rmSync(out, { force: true });
    const start = process.hrtime.bigint();
    execFileSync(path.join(bindir, "stereogram"), [map, out], { stdio: "ignore" });
    if (i > 0) times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  return { wall: median(times) };
}

async function timePage(browser, url, map) {
  const page = await openPage(browser, url);
  await page.setInputFiles("#depth-map", map);
  const walls = [], engines = [], pngs = [];
  for (let i = 0; i <= runs; ++i) {
    const start = process.hrtime.bigint();
    await startAndWait(page);
    const wall = Number(process.hrtime.bigint() - start) / 1e6;
    await page.waitForSelector("#download-png:not([hidden])", { timeout: 120000 });
    const png = Number(process.hrtime.bigint() - start) / 1e6;
    const lines = await page.$$eval("#stages li", (items) => items.map((item) => item.textContent));
    const errors = await page.$$eval("#errors li", (items) => items.map((item) => item.textContent));
    if (errors.length > 0) throw new Error(errors.join("\n"));
    if (i === 0) continue;
    walls.push(wall);
    pngs.push(png);
    engines.push(Number(lines.at(-1).match(/([\d.]+) сек/)[1]) * 1000);
  }
  const engine = await page.evaluate(() => document.documentElement.dataset.engine);
  await page.context().close();
  return { wall: median(walls), engine: median(engines), png: median(pngs), build: engine };
}

(async () => {
  const isolated = await serve(), plain = await serve({ isolated: false });
  const chrome = await launch();
  try {
    console.log(`cores: ${os.cpus().length}; median of ${runs} runs, milliseconds`);
    console.log("| size | command | threads: shown | engine | PNG ready | one thread: shown | engine | PNG ready |");
    console.log("|---|---:|---:|---:|---:|---:|---:|---:|");
    for (const size of sizes) {
      const map = path.join(scratch, `map${size}.bmp`);
      execFileSync("convert", ["-size", `${size}x${size}`, "radial-gradient:white-black", "-type", "Grayscale", `BMP3:${map}`]);
      const native = timeCommand(map);
      const threads = await timePage(chrome.browser, isolated.url, map);
      const single = await timePage(chrome.browser, plain.url, map);
      if (threads.build !== "threads" || single.build !== "single") throw new Error("the page loaded the other engine");
      const cells = (run) => [run.wall, run.engine, run.png].map((ms) => ms.toFixed(0)).join(" | ");
      console.log(`| ${size}² | ${native.wall.toFixed(0)} | ${cells(threads)} | ${cells(single)} |`);
    }
  } finally {
    await chrome.close();
    isolated.stop();
    plain.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
})();
