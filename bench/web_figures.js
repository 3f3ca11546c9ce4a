// Figures of the web build in Debian's Chromium (puppeteer-core from tests/web): the time
// from navigation to the title page, the page's CPU time while the program waits at a
// question and while it runs at 64 days a second, and the CPU time of one day there.
//
//   node bench/web_figures.js [SITE_DIR]     (default build/web/site; scripts/web.sh builds it)
//
// CPU time is Chromium's TaskDuration of the page (its main thread), over 10 s each.
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const root = path.resolve(__dirname, "..");
const puppeteer = require(path.join(root, "tests/web/node_modules/puppeteer-core"));

const site = path.resolve(process.argv[2] || path.join(root, "build/web/site"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function cpu(page) {
  const m = await page.metrics();
  return m.TaskDuration;
}

(async () => {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = http.createServer((req, res) => {
    const file = path.join(site, path.normalize(new URL(req.url, "http://x").pathname));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zg-chromium-"));
  const browser = await puppeteer.launch({ executablePath: process.env.ZG_CHROMIUM || "/usr/bin/chromium",
    headless: true, args: args, userDataDir: profile });
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  const started = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?size=1024x768`);
  await page.waitForFunction(() => document.title.includes("Eingabe der Parameter"));
  const toTitle = Date.now() - started;
  await sleep(2000);
  let before = await cpu(page);
  await sleep(10000);
  const waiting = (await cpu(page)) - before;
  for (const k of ["j", "Enter", "j", "Enter", "n", "Enter"]) {
    await page.keyboard.press(k);
    await sleep(300);
  }
  await page.keyboard.press("e");
  await sleep(1000);
  before = await cpu(page);
  await sleep(10000);
  const running = (await cpu(page)) - before;
  console.log(`title page after ${toTitle} ms`);
  console.log(`CPU while waiting at a question: ${(waiting / 10 * 100).toFixed(1)} % of a core`);
  console.log(`CPU while running at 64 days a second: ${(running / 10 * 100).toFixed(1)} % of a core, ` +
    `${(running / 640 * 1e6).toFixed(0)} us a day (day step, drawing and presenting)`);
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
})();
