// The page: its controls, as the wizard's second page has them, the worker
// that makes the pictures, and the stereogram shown at one picture pixel on
// one device pixel (the relief beside it may be smaller).
"use strict";

const $ = (id) => document.getElementById(id);
const kQualityStep = 15;
let worker;
let run = 0;  // the latest stereogram's number: the PNG of an earlier one comes too late

function startWorker() {
  worker = new Worker("worker.js");
  worker.onmessage = ({ data }) => {
    // Which engine the worker loaded, for the tests and for people who script the page.
    if (data.kind === "ready") document.documentElement.dataset.engine = data.threaded ? "threads" : "single";
    else if (data.kind === "stages") showStages(data.lines);
    else if (data.kind === "png") {
      if (data.run === run) offer($("download-png"), data.png);
    } else finish(data);
  };
  worker.onerror = (event) => {
    showProblems(`stereogram: ${event.message}\n`);
    setBusy(false);
  };
}

// The quality's label and its buttons as page 2 has them: a step that would
// leave the slider's range is disabled.
function qualityChanged() {
  const quality = $("quality");
  const value = Number(quality.value);
  $("quality-value").value = value;
  $("quality-minus").disabled = value - kQualityStep < Number(quality.min);
  $("quality-plus").disabled = value + kQualityStep > Number(quality.max);
}

function stepQuality(step) {
  const quality = $("quality");
  const value = Number(quality.value) + step;
  if (value < Number(quality.min) || value > Number(quality.max)) return;
  quality.value = value;
  qualityChanged();
}

function setBusy(busy) {
  for (const id of ["start", "reveal", "sample"]) $(id).disabled = busy;
}

function showStages(lines) {
  $("stages").replaceChildren(...lines.map((line) => Object.assign(document.createElement("li"), { textContent: line })));
  $("progress").value = lines.filter((line) => line.endsWith(" Ок")).length;
}

function showProblems(message) {
  const lines = message.split("\n").filter((line) => line !== "");
  $("errors").replaceChildren(...lines.map((line) => Object.assign(document.createElement("li"), { textContent: line })));
}

// A canvas of the picture's size, as wide in CSS pixels as it is in device
// pixels, its corner moved onto a device pixel: drawn as it is, unscaled.
function placeOnDevicePixels(canvas) {
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = `${canvas.width / ratio}px`;
  canvas.style.height = `${canvas.height / ratio}px`;
  canvas.style.transform = "";
  const box = canvas.getBoundingClientRect();
  const dx = Math.round(box.left * ratio) / ratio - box.left;
  const dy = Math.round(box.top * ratio) / ratio - box.top;
  canvas.style.transform = `translate(${dx}px, ${dy}px)`;
}

function placeAll() {
  placeOnDevicePixels($("result"));
}

function watchDevicePixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener(
    "change",
    () => {
      placeAll();
      watchDevicePixelRatio();
    },
    { once: true },
  );
}

function show(canvas, { width, height, pixels }) {
  canvas.width = width;
  canvas.height = height;
  canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
}

function offer(link, blob) {
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(blob);
  link.hidden = false;
}

function finish(answer) {
  setBusy(false);
  showProblems(answer.message);
  if (answer.status === 0) {
    if (answer.request === "make") {
      show($("result"), answer);
      placeOnDevicePixels($("result"));
      offer($("download-bmp"), answer.bmp);
    } else {
      show($("revealed"), answer);
    }
  } else if (answer.message.includes("Out of memory")) {
    // The module's memory does not shrink back: a fresh worker for the next run.
    worker.terminate();
    startWorker();
  }
}

// The name of each input's file beside its button.
function showChosenNames() {
  for (const name of document.querySelectorAll(".name")) {
    const file = chosen(name.dataset.for);
    name.textContent = file ? file.name : "не выбран";
  }
}

function chosen(id) {
  const files = $(id).files;
  return files && files.length > 0 ? files[0] : null;
}

function start() {
  setBusy(true);
  showProblems("");
  showStages([]);
  for (const id of ["download-png", "download-bmp"]) $(id).hidden = true;
  worker.postMessage({
    kind: "make",
    run: ++run,
    depthMap: chosen("depth-map"),
    useTexture: $("use-texture").checked,
    texture: chosen("texture"),
    quality: Number($("quality").value),
    crossEyed: $("cross-eyed").checked,
    guides: $("guides").checked,
  });
}

function reveal() {
  setBusy(true);
  showProblems("");
  worker.postMessage({ kind: "reveal", stereogram: chosen("reveal-input") });
}

// The shipped cup and texture 02 put into the file inputs, as if chosen.
async function loadSample() {
  setBusy(true);
  try {
    for (const [id, name] of [["depth-map", "cup.bmp"], ["texture", "02.bmp"]]) {
      const response = await fetch(`samples/${name}`);
      if (!response.ok) throw new Error(`samples/${name}: ${response.status}`);
      const files = new DataTransfer();
      files.items.add(new File([await response.blob()], name, { type: "image/bmp" }));
      $(id).files = files.files;
    }
    $("use-texture").checked = true;
    $("texture").disabled = false;
    showChosenNames();
  } catch (error) {
    showProblems(`stereogram: ${error.message}\n`);
  } finally {
    setBusy(false);
  }
}

startWorker();
$("quality").addEventListener("input", qualityChanged);
$("quality-minus").addEventListener("click", () => stepQuality(-kQualityStep));
$("quality-plus").addEventListener("click", () => stepQuality(kQualityStep));
$("use-texture").addEventListener("change", () => ($("texture").disabled = !$("use-texture").checked));
$("start").addEventListener("click", start);
$("reveal").addEventListener("click", reveal);
$("sample").addEventListener("click", loadSample);
for (const input of document.querySelectorAll("input[type=file]")) input.addEventListener("change", showChosenNames);
window.addEventListener("resize", placeAll);
watchDevicePixelRatio();
qualityChanged();
