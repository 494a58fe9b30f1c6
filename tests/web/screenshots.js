// The documents' pictures of the page: the sample made with guides at
// Quality 40 and its relief revealed, on a 1366 x 768 screen at device scale
// factors 1 and 1.5.
//   node tests/web/screenshots.js [OUT_DIR]   (default docs/screenshots)
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { root, serve, launch, openPage, startAndWait } = require("./browser");

const out = path.resolve(process.argv[2] || path.join(root, "docs/screenshots"));

(async () => {
  const server = await serve();
  const chrome = await launch();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "stereogram-shots-"));
  try {
    for (const [scale, name] of [[1, "web-page.png"], [1.5, "web-page-1.5.png"]]) {
      const page = await openPage(chrome.browser, server.url, { deviceScaleFactor: scale, viewport: { width: 1366, height: 768 } });
      await page.click("#sample");
      await page.waitForFunction(() => document.querySelector("#texture").files.length === 1);
      await page.click("#quality-plus");
      await page.click("#quality-plus");
      await page.check("#guides");
      await startAndWait(page);
      // The relief of the random dots of the same map.
      await page.uncheck("#use-texture");
      await page.uncheck("#guides");
      await startAndWait(page);
      const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-bmp")]);
      const dots = path.join(scratch, "dots.bmp");
      await download.saveAs(dots);
      await page.setInputFiles("#reveal-input", dots);
      await startAndWait(page, "#reveal");
      await page.check("#use-texture");
      await page.check("#guides");
      await startAndWait(page);
      await page.screenshot({ path: path.join(out, name) });
      await page.context().close();
    }
  } finally {
    await chrome.close();
    server.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
})();
