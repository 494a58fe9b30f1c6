// Serves the page's folder on the loopback address, with the headers that
// make it cross-origin isolated (the threaded engine needs them), unless
// --not-isolated is given, when the page loads the single-thread engine.
//   node serve.js FOLDER [PORT] [--not-isolated]
// A port of 0 takes a free one; the address is printed once it listens.
"use strict";

const http = require("http");
const fs = require("fs");
const path = require("path");

const args = process.argv.slice(2);
const isolated = !args.includes("--not-isolated");
const [folder, port = "8024"] = args.filter((arg) => !arg.startsWith("--"));
const root = path.resolve(folder);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".bmp": "image/bmp",
  ".png": "image/png",
  ".jpg": "image/jpeg",
};

const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  const file = path.join(root, name.endsWith("/") ? `${name}index.html` : name);
  if (!file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    if (isolated) {
      headers["Cross-Origin-Opener-Policy"] = "same-origin";
      headers["Cross-Origin-Embedder-Policy"] = "require-corp";
    }
    response.writeHead(200, headers).end(data);
  });
});
server.listen(Number(port), "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/${isolated ? "" : " (not cross-origin isolated)"}`);
});
