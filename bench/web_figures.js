// Figures of the web build in Debian's Chromium (puppeteer-core from tests/web): the time
// from navigation to the title page, the page's CPU time while the program waits at a
// question and while it runs at 64 days a second, and the CPU time of one day there.
//
//   node bench/web_figures.js [SITE_DIR]     (default build/web/site; scripts/web.sh builds it)
//
// CPU time is Chromium's TaskDuration of the page (its main thread), over 10 s each.
"use strict";
const path = require("path");
const root = path.resolve(__dirname, "..");
const { serve, launch } = require(path.join(root, "tests/web/chromium"));

const site = path.resolve(process.argv[2] || path.join(root, "build/web/site"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function cpu(page) {
  const m = await page.metrics();
  return m.TaskDuration;
}

(async () => {
  const server = await serve(site, "/");
  const browser = await launch();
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
  await browser.closeAndClean();
  server.close();
})();
