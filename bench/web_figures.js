// Figures of the web build in Debian's Chromium (puppeteer-core from tests/web), beside
// the desktop program in the same run:
//
//   node bench/web_figures.js [SITE_DIR [ONE_FILE_PAGE [DESKTOP_PROGRAM]]]
//     (defaults build/web/site, build/web/zeitgleichung.html, build/release/zeitgleichung)
//
// - the time from navigation to the title page, for the site and for the one-file page
//   (median of RUNS, default 5);
// - processor time of every process of the browser (the browser, its renderers, GPU and
//   utility processes: user + system from /proc/PID/stat, as the machine counts it) as a
//   share of one core, over SECONDS (default 10) each: waiting in single step after the
//   three questions, and running at 64 days a second, on a 1920x1080 window;
// - the same for two bare pages measured the same way: one that only waits for input (the
//   floor of waiting) and one that puts the same changed rectangles as the program, 64
//   times a second, into a canvas of the same size and kind (desynchronized, as the
//   page's), the floor of the browser's own compositing;
// - the desktop program with its X server (Xvfb 1920x1080x24, keys by xdotool), waiting
//   and running, measured the same way, when Xvfb, xdotool and the program are there.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn, execFileSync } = require("child_process");
const root = path.resolve(__dirname, "..");
const { serve, launch } = require(path.join(root, "tests/web/chromium"));

const site = path.resolve(process.argv[2] || path.join(root, "build/web/site"));
const onePage = path.resolve(process.argv[3] || path.join(root, "build/web/zeitgleichung.html"));
const desktop = path.resolve(process.argv[4] || path.join(root, "build/release/zeitgleichung"));
const Seconds = +(process.env.SECONDS_EACH || 10);
const Runs = +(process.env.RUNS || 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const ticksPerSecond = +execFileSync("getconf", ["CLK_TCK"]).toString().trim();

// The processes' user + system time in seconds, of pid and all its descendants.
function treeCpu(rootPids) {
  const parent = new Map(), cpu = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
    } catch {
      continue;  // ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parent.set(+name, +fields[1]);
    cpu.set(+name, (+fields[11] + +fields[12]) / ticksPerSecond);
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (rootPids.includes(p)) {
        total += seconds;
        break;
      }
    }
  }
  return total;
}

async function shareOver(pids, seconds = Seconds) {
  const before = treeCpu(pids);
  await sleep(seconds * 1000);
  return (treeCpu(pids) - before) / seconds * 100;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pct = (v) => `${v.toFixed(2)} % of a core`;

async function toTitle(browser, url) {
  const times = [];
  for (let i = 0; i < Runs; ++i) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 900 });
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => document.title.includes("Eingabe der Parameter"), { timeout: 60000 });
    times.push(Date.now() - started);
    await page.close();
  }
  return median(times);
}

// The desktop program in Xvfb: its share and the X server's, waiting and running.
async function desktopFigures() {
  const have = (p) => { try { execFileSync("sh", ["-c", `command -v ${p}`]); return true; } catch { return false; } };
  if (!fs.existsSync(desktop) || !have("Xvfb") || !have("xdotool")) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zg-webfig-"));
  for (const f of fs.readdirSync(path.join(root, "share"))) {
    if (/^zeitgleichung.*\.txt$/.test(f)) fs.copyFileSync(path.join(root, "share", f), path.join(dir, f));
  }
  const xvfb = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"],
    { stdio: ["ignore", "pipe", "ignore"] });
  const display = ":" + (await new Promise((resolve) => xvfb.stdout.once("data", (d) => resolve(d.toString().trim()))));
  const env = { ...process.env, DISPLAY: display, LANG: "de_DE.UTF-8" };
  const program = spawn(desktop, [], { cwd: dir, env: env, stdio: "ignore" });
  const key = (k) => execFileSync("xdotool", ["key", k], { env: env });
  try {
    await sleep(3000);
    for (const k of ["j", "Return", "j", "Return", "n", "Return"]) {
      key(k);
      await sleep(300);
    }
    await sleep(1000);
    const waiting = await shareOver([program.pid]), waitingX = await shareOver([xvfb.pid]);
    key("e");
    await sleep(1000);
    const before = [treeCpu([program.pid]), treeCpu([xvfb.pid])];
    await sleep(Seconds * 1000);
    const running = (treeCpu([program.pid]) - before[0]) / Seconds * 100;
    const runningX = (treeCpu([xvfb.pid]) - before[1]) / Seconds * 100;
    return { waiting, waitingX, running, runningX };
  } finally {
    program.kill();
    xvfb.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

(async () => {
  const server = await serve(site, "/");
  const base = `http://127.0.0.1:${server.address().port}/`;
  let browser = await launch();
  const siteTitle = await toTitle(browser, `${base}index.html?size=1024x768`);
  const oneTitle = await toTitle(browser, `file://${onePage}?size=1024x768`);
  await browser.closeAndClean();

  // Each measurement in a browser of its own, so that no other page counts.
  const pidsOf = (b) => [b.process().pid];
  browser = await launch();
  let page = await browser.newPage();
  await page.setViewport({ width: 1920, height: 1080 });
  // The rectangles the page puts, for the bare page that puts the same.
  await page.evaluateOnNewDocument(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    window.zgRects = [];
    CanvasRenderingContext2D.prototype.putImageData = function (...a) {
      if (window.zgRecord && a.length === 7) window.zgRects.push([performance.now(), a[3], a[4], a[5], a[6]]);
      return put.apply(this, a);
    };
  });
  await page.goto(`${base}index.html`);
  await page.waitForFunction(() => document.title.includes("Eingabe der Parameter"));
  await sleep(2000);
  for (const k of ["j", "Enter", "j", "Enter", "n", "Enter"]) {
    await page.keyboard.press(k);
    await sleep(300);
  }
  await sleep(2000);
  const waiting = await shareOver(pidsOf(browser));
  await page.keyboard.press("e");
  await sleep(1000);
  const running = await shareOver(pidsOf(browser));
  await page.evaluate(() => { window.zgRecord = true; });
  await sleep(2000);
  const recorded = await page.evaluate(() => ({ rects: window.zgRects, width: document.getElementById("screen").width,
    height: document.getElementById("screen").height }));
  await browser.closeAndClean();

  // The bare pages: the same canvas, shown the same way.
  const bare = (script) => `data:text/html,${encodeURIComponent(`<!DOCTYPE html><html><body style="margin:0;
    height:100vh;display:flex;flex-direction:column;background:#808080;overflow:hidden"><canvas id="c" width="${recorded.width}"
    height="${recorded.height}" style="flex:1;min-height:0;width:100%;object-fit:contain"></canvas>
    <div style="height:3rem;background:#d4d0c8"></div><script>${script}</script></body></html>`)}`;
  browser = await launch();
  page = await browser.newPage();
  await page.setViewport({ width: 1920, height: 1080 });
  await page.goto(bare("document.addEventListener('keydown', () => {});"));
  await sleep(2000);
  const bareWaiting = await shareOver(pidsOf(browser));
  await browser.closeAndClean();

  // The frames of the run, a frame for each 1/64 s of the recording, put again and again.
  const t0 = recorded.rects.length ? recorded.rects[0][0] : 0;
  const frames = [];
  for (const [t, x, y, w, h] of recorded.rects) {
    const i = Math.floor((t - t0) / 15.625);
    (frames[i] = frames[i] || []).push([x, y, w, h]);
  }
  const replay = `const c = document.getElementById("c").getContext("2d", { desynchronized: true });
    const img = c.createImageData(${recorded.width}, ${recorded.height});
    for (let i = 0; i < img.data.length; i += 4) img.data[i + 3] = 255;
    const frames = ${JSON.stringify(frames.map((f) => f || []))};
    let n = 0;
    setInterval(() => { const f = frames[n++ % frames.length]; img.data[(n * 4) % img.data.length] ^= 255;
      for (const r of f) c.putImageData(img, 0, 0, r[0], r[1], r[2], r[3]); }, 15.625);`;
  browser = await launch();
  page = await browser.newPage();
  await page.setViewport({ width: 1920, height: 1080 });
  await page.goto(bare(replay));
  await sleep(2000);
  const bareRunning = await shareOver(pidsOf(browser));
  await browser.closeAndClean();
  server.close();

  const d = await desktopFigures();
  const pixels = recorded.rects.reduce((s, r) => s + r[3] * r[4], 0) / 2;
  console.log(`title page: site ${siteTitle} ms, one-file page ${oneTitle} ms (${(oneTitle / siteTitle).toFixed(2)}x), ` +
    `median of ${Runs}`);
  console.log(`every process of the browser, 1920x1080 window (screen ${recorded.width}x${recorded.height}), ` +
    `over ${Seconds} s each:`);
  console.log(`  waiting in single step: ${pct(waiting)}; a bare page waiting for input: ${pct(bareWaiting)} ` +
    `(${(waiting / bareWaiting).toFixed(2)}x)`);
  console.log(`  64 days a second: ${pct(running)} (${Math.round(pixels)} pixels put a second); ` +
    `a bare page putting the same rectangles: ${pct(bareRunning)}`);
  if (d) {
    console.log(`desktop program in Xvfb 1920x1080: waiting ${pct(d.waiting)} (X server ${pct(d.waitingX)}), ` +
      `64 days a second ${pct(d.running)} (X server ${pct(d.runningX)})`);
    console.log(`  the page running against the desktop with its X server: ` +
      `${(running / (d.running + d.runningX)).toFixed(2)}x`);
  } else {
    console.log("desktop program: not measured (needs Xvfb, xdotool and " + desktop + ")");
  }
})();
