// What the page's tests and its benchmark share: the page's own server, and
// Debian's chromium on the path driven by playwright-core.
"use strict";

const { spawn, execFileSync } = require("child_process");
const path = require("path");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../..");
const site = process.env.WEB_SITE || path.join(root, "build-web/site");

// The page's server on a free loopback port; resolves to its address.
function serve({ isolated = true } = {}) {
  const child = spawn(process.execPath, [path.join(root, "web/serve.js"), site, "0", ...(isolated ? [] : ["--not-isolated"])],
    { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    child.on("error", reject);
    child.stdout.once("data", (line) => resolve({ url: String(line).split(" ")[0].trim(), stop: () => child.kill() }));
  });
}

// Playwright starts each browser on a fresh profile of its own.
async function launch() {
  const browser = await chromium.launch({
    executablePath: execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim(),
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  return { browser, close: () => browser.close() };
}

// Opens the page and waits for its worker's engine.
async function openPage(browser, url, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 800 }, ...options });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.engine !== undefined);
  return page;
}

// Starts a run with "Начать" and waits for its end: the start button
// enabled again.
async function startAndWait(page, button = "#start") {
  await page.click(button);
  await page.waitForFunction((id) => !document.querySelector(id).disabled, button, { timeout: 120000 });
}

module.exports = { root, serve, launch, openPage, startAndWait };
