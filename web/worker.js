// The page's worker: runs the engine away from the page, so that the page
// never freezes. It loads the threaded engine when the page is cross-origin
// isolated (its threads need SharedArrayBuffer), the single-thread one
// otherwise; reads PNG and JPEG through the browser's own decoders; and
// answers each request with the BMP result, its pixels and the lines of
// problems, as the command line would print them, and then with the PNG,
// whose encoding takes longer than the run.
"use strict";

const threaded = self.crossOriginIsolated === true;
const engineScript = threaded ? "engine-threads.js" : "engine.js";
importScripts(engineScript);

let stageLines = [];
const engineReady = createEngine({
  mainScriptUrlOrBlob: new URL(engineScript, self.location.href).href,
  onStageLine(index, text) {
    if (index < 0) stageLines = [];
    else stageLines[index] = text;
    postMessage({ kind: "stages", lines: stageLines.slice() });
  },
}).then((engine) => {
  engine.FS.mkdir("/page");
  postMessage({ kind: "ready", threaded });
  return engine;
});

const isBmp = (bytes) => bytes.length >= 2 && bytes[0] === 0x42 && bytes[1] === 0x4d;

// A 24-bit BMP of RGBA pixels, rows bottom up, each padded to four bytes:
// the form in which the engine takes what the browser decoded.
function bmpOfPixels(width, height, rgba) {
  const rowSize = (width * 3 + 3) & ~3;
  const bytes = new Uint8Array(54 + rowSize * height);
  const view = new DataView(bytes.buffer);
  bytes[0] = 0x42;
  bytes[1] = 0x4d;
  view.setUint32(2, bytes.length, true);
  view.setUint32(10, 54, true);
  view.setUint32(14, 40, true);
  view.setInt32(18, width, true);
  view.setInt32(22, height, true);
  view.setUint16(26, 1, true);
  view.setUint16(28, 24, true);
  view.setUint32(34, rowSize * height, true);
  for (let y = 0; y < height; ++y) {
    let from = (height - 1 - y) * width * 4;
    let to = 54 + y * rowSize;
    for (let x = 0; x < width; ++x, from += 4, to += 3) {
      bytes[to] = rgba[from + 2];
      bytes[to + 1] = rgba[from + 1];
      bytes[to + 2] = rgba[from];
    }
  }
  return bytes;
}

// The RGBA pixels of a 24-bit bottom-up BMP, as the engine writes its
// results, one 32-bit word a pixel: A, B, G, R from its high byte down, which
// a little-endian machine (every browser's) stores as R, G, B, A.
function pixelsOfBmp(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const offset = view.getUint32(10, true);
  const width = view.getInt32(18, true);
  const height = view.getInt32(22, true);
  const rowSize = (width * 3 + 3) & ~3;
  const pixels = new Uint32Array(width * height);
  for (let y = 0; y < height; ++y) {
    let from = offset + (height - 1 - y) * rowSize;
    let to = y * width;
    for (const end = to + width; to < end; ++to, from += 3)
      pixels[to] = 0xff000000 | (bytes[from] << 16) | (bytes[from + 1] << 8) | bytes[from + 2];
  }
  return new ImageData(new Uint8ClampedArray(pixels.buffer), width, height);
}

// The stored RGBA pixels of a decoded picture, top row first. A 2D canvas
// keeps its colours premultiplied, which changes those of pixels that are not
// opaque: the picture goes through a WebGL texture, which holds them as they
// are, and through a canvas only where WebGL is not to be had or the picture
// is larger than its textures (the same pixels when it is opaque).
function storedPixels(bitmap) {
  const { width, height } = bitmap;
  const gl = new OffscreenCanvas(1, 1).getContext("webgl2");
  if (gl && width <= gl.getParameter(gl.MAX_TEXTURE_SIZE) && height <= gl.getParameter(gl.MAX_TEXTURE_SIZE)) {
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
    const pixels = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    const read = gl.getError() === gl.NO_ERROR;
    gl.getExtension("WEBGL_lose_context")?.loseContext();
    if (read) return pixels;
  }
  const context = new OffscreenCanvas(width, height).getContext("2d");
  context.drawImage(bitmap, 0, 0);
  return context.getImageData(0, 0, width, height).data;
}

// A file's bytes as the engine reads them: a BMP as it is, for our reader;
// another picture decoded by the browser, its stored pixels untouched (no
// colour management, no premultiplied alpha); a file that the browser
// cannot decode as it is, for the engine to refuse.
async function engineBytes(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (isBmp(bytes)) return bytes;
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes]), { colorSpaceConversion: "none", premultiplyAlpha: "none" });
  } catch {
    return bytes;
  }
  const { width, height } = bitmap;
  const pixels = storedPixels(bitmap);
  bitmap.close();
  return bmpOfPixels(width, height, pixels);
}

function canvasOf(image) {
  const canvas = new OffscreenCanvas(image.width, image.height);
  canvas.getContext("2d").putImageData(image, 0, 0);
  return canvas;
}

function removeFiles(engine, names) {
  for (const name of names) {
    try {
      engine.FS.unlink(name);
    } catch {
      // not made by this call
    }
  }
}

// One call of the engine on the files written for it; its result read back.
// Each input is a file chosen on the page, or null: a name that leads nowhere.
async function run(engine, inputs, call, result) {
  const names = {};
  try {
    for (const [name, file] of Object.entries(inputs)) {
      names[name] = file ? file.name : "(не выбрана)";
      if (file) engine.FS.writeFile(name, await engineBytes(file));
    }
    const status = call();
    // The lines name the user's files, not the module's copies of them.
    let message = engine.UTF8ToString(engine._PageMessage());
    for (const [name, shownAs] of Object.entries(names)) message = message.replaceAll(name, shownAs);
    if (status !== 0) return { status, message };
    const bmp = engine.FS.readFile(result);
    const image = pixelsOfBmp(bmp);
    // The PNG's canvas holds its own copy: the pixels go to the page.
    return { status, message, bmp: new Blob([bmp], { type: "image/bmp" }), width: image.width, height: image.height,
      pixels: image.data.buffer, png: canvasOf(image) };
  } catch (error) {
    // Memory that the browser could not give to the files themselves, which
    // the memory file system keeps in JavaScript's arrays.
    const outOfMemory = error instanceof RangeError || /memory/i.test(String(error));
    return { status: 1, message: outOfMemory ? "stereogram: Out of memory\n" : `stereogram: ${error}\n` };
  } finally {
    removeFiles(engine, Object.keys(names).concat([result]));
  }
}

onmessage = async ({ data }) => {
  let engine;
  try {
    engine = await engineReady;
  } catch (error) {
    postMessage({ kind: "done", request: data.kind, run: data.run, status: 1, message: `stereogram: ${error}\n` });
    return;
  }
  let answer;
  if (data.kind === "make") {
    const { depthMap, useTexture, texture, quality, crossEyed, guides } = data;
    // A texture asked for and not chosen is a name that leads nowhere, as
    // --texture with a missing file.
    const texturePath = useTexture ? "/page/texture" : "";
    const inputs = { "/page/depth-map": depthMap };
    if (useTexture) inputs["/page/texture"] = texture || null;
    answer = await run(engine, inputs, () =>
      engine.ccall("MakePageStereogram", "number",
        ["string", "string", "string", "number", "boolean", "boolean"],
        ["/page/depth-map", texturePath, "/page/result.bmp", quality, crossEyed, guides]),
      "/page/result.bmp");
  } else {
    answer = await run(engine, { "/page/stereogram": data.stereogram }, () =>
      engine.ccall("RevealPageStereogram", "number", ["string", "string"],
        ["/page/stereogram", "/page/revealed.bmp"]),
      "/page/revealed.bmp");
  }
  const { png, ...shown } = answer;
  postMessage({ kind: "done", request: data.kind, run: data.run, ...shown }, shown.pixels ? [shown.pixels] : []);
  if (data.kind === "make" && png) postMessage({ kind: "png", run: data.run, png: await png.convertToBlob({ type: "image/png" }) });
};
