// What the browser test and the browser's figures share: the site served over loopback
// and Debian's Chromium started headless through puppeteer-core, with a profile of its
// own that is removed again.
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

// Chromium from PATH (Debian's /usr/bin/chromium), or ZG_CHROMIUM.
function findChromium() {
  if (process.env.ZG_CHROMIUM) return process.env.ZG_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH");
}

// The files of folder dir under the address prefix (a subfolder, as on a school's
// server), on a free port of the loopback address; resolves to the server.
function serve(dir, prefix) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".svg": "image/svg+xml",
    ".png": "image/png", ".webmanifest": "application/manifest+json", ".txt": "text/plain" };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    const name = url.pathname.startsWith(prefix) ? url.pathname.slice(prefix.length) : null;
    const file = name ? path.join(dir, path.normalize(name)) : null;
    if (!file || !file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Chromium headless, without the background traffic that this closed network refuses;
// close() ends it and removes its profile. languages: the browser's languages as its
// user sets them (navigator.languages), German unless asked otherwise; headless Chromium
// takes them from --accept-lang, not from --lang.
async function launch(languages = "de-DE,de") {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--allow-file-access-from-files", `--accept-lang=${languages}`];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zg-chromium-"));
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: args,
    userDataDir: profile });
  browser.closeAndClean = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

module.exports = { serve, launch };
