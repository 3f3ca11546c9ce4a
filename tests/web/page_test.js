// The web build in Debian's Chromium, driven through puppeteer-core: the site over a
// loopback server and the one-file page from file://, in a German and in an English
// browser, the keys typed as a teacher types them (on a touch-emulated page the answers,
// the days and the picture by tapping the buttons and the screen), the pictures and
// tables the page downloads kept for the comparison with the Linux build's files
// (run_page_test.sh compares them).
//
//   node page_test.js SITE_DIR ONE_FILE_PAGE OUT_DIR
//
// For each case it writes OUT_DIR/CASE/ with the downloaded files; it fails when a page
// reports an error, when its texts or the program's caption are not those of the
// language that ?lang or the browser's languages choose, when the buttons do not follow
// the program's state, when a download does not arrive or the page does not name it,
// when the page does not say that the program has ended after Esc in a question, after
// Ctrl+C or after the end button touched twice (and not after once), when a refused
// ?size is not named on the page, or when the site, changed and then without its server,
// does not start again from its service worker.
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launch } = require("./chromium");

const [siteDir, onePage, outDir] = process.argv.slice(2);
if (!siteDir || !onePage || !outDir) {
  console.error("usage: node page_test.js SITE_DIR ONE_FILE_PAGE OUT_DIR");
  process.exit(2);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The days each case steps through before its picture (run_page_test.sh knows it too).
const Days = 90;

// The page in each language: <html lang>, the caption of the program's first question,
// each button's title, label and keys, the notice of the end.
const Texts = {
  de: {
    lang: "de", caption: "Eingabe der Parameter",
    buttons: [["Antwort ja", "Ja", "j Return"], ["Antwort nein", "Nein", "n Return"],
      ["Einen Tag weiter (Leertaste)", "N\u00e4chster Tag", "space"], ["Taste e", "Einzelschritt an/aus", "e"],
      ["Taste p", "Pause", "p"], ["Taste s", "Bild speichern", "s"], ["Taste Esc", "Neue Eingabe", "Escape"],
      ["Vollbild (F11)", "Vollbild", ""],
      ["Den Ort des Ger\u00e4ts eintragen (der Browser fragt)", "Mein Standort", ""],
      ["Die Werte des Jahres f\u00fcr die letzten Antworten", "Tabelle (jahr.csv)", ""],
      ["Die Werte und Kurven des Jahres als Arbeitsmappe", "Arbeitsmappe (jahr.xlsx)", ""],
      ["Das Programm beenden (Strg+C)", "Beenden", ""]],
    ended: ["", "Das Programm ist beendet.", "Zum Neustart die Seite neu laden.", "Neu starten"],
    saved: "Gespeichert als ",
  },
  en: {
    lang: "en", caption: "Parameter input",
    buttons: [["Answer yes", "Yes", "y Return"], ["Answer no", "No", "n Return"],
      ["One day on (space bar)", "Next day", "space"], ["Key e", "Single step on/off", "e"], ["Key p", "Pause", "p"],
      ["Key s", "Save picture", "s"], ["Key Esc", "New input", "Escape"],
      ["Full screen (F11)", "Full screen", ""],
      ["Enter the device's location (the browser asks)", "My location", ""],
      ["The year's values for the last answers", "Table (year.csv)", ""],
      ["The year's values and curves as a workbook", "Workbook (year.xlsx)", ""],
      ["End the program (Ctrl+C)", "Quit", ""]],
    ended: ["", "The program has ended.", "To start it again, reload the page.", "Start again"],
    saved: "Saved as ",
  },
};

// Waits for the program's first question, then compares the page's texts with those of
// the language.
async function expectLanguage(page, language) {
  const expected = Texts[language];
  await page.waitForFunction((caption) => document.title.includes(caption), { timeout: 30000 }, expected.caption);
  const shown = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    buttons: [...document.querySelectorAll("#keys button")].map((b) => [b.title, b.textContent, b.dataset.keys || ""]),
    ended: [...document.querySelectorAll("#ended div div, #ended button")].map((e) => e.textContent),
  }));
  const want = JSON.stringify({ lang: expected.lang, buttons: expected.buttons, ended: expected.ended });
  if (JSON.stringify(shown) !== want) throw new Error(`the page's texts are ${JSON.stringify(shown)}, not ${want}`);
}

// Waits until the file name appears complete in folder.
async function download(folder, name, seconds = 20) {
  const file = path.join(folder, name);
  for (let i = 0; i < seconds * 10; ++i) {
    if (fs.existsSync(file) && !fs.existsSync(file + ".crdownload")) return file;
    await sleep(100);
  }
  throw new Error(`no download ${name} in ${folder}`);
}

// Whether the button is disabled.
const disabled = (page, selector) => page.$eval(selector, (b) => b.disabled);

// The screen's pixels (its canvases'), to see when it has come to rest.
const canvasPixels = (page) => page.evaluate(() =>
  [...document.querySelectorAll("#screen canvas")].map((c) => c.toDataURL()).join(" "));

async function settle(page, ms = 30000) {
  let last = await canvasPixels(page);
  for (let waited = 0; waited < ms; waited += 700) {
    await sleep(700);
    const now = await canvasPixels(page);
    if (now === last) return;
    last = now;
  }
  throw new Error("the screen did not come to rest");
}

// Types the keys, pause ms after each: a question's dialog opens only on the timer tick
// after the one before closed, and a key typed between them goes to the main window.
async function type(page, keys, pause = 25) {
  for (const k of keys) {
    await page.keyboard.press(k);
    await sleep(pause);
  }
}

async function runCase(browser, c) {
  const folder = path.join(outDir, c.name);
  fs.mkdirSync(folder, { recursive: true });
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(`page error: ${e.message || e}`));
  page.on("console", (m) => { if (process.env.ZG_WEB_CONSOLE) console.log(`${c.name} console: ${m.text()}`); });
  page.on("requestfailed", (r) => errors.push("request failed: " + r.url()));
  await page.setViewport({ width: c.viewport[0], height: c.viewport[1], hasTouch: !!c.touch, isMobile: !!c.touch });
  const cdp = await page.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  try {
    await (c.steps || runSteps)(page, c, folder);
  } catch (e) {
    // What the page showed when the case failed, for the reader of the failure.
    await page.screenshot({ path: path.join(outDir, `${c.name}-failed.png`) }).catch(() => {});
    throw new Error(`${c.name}: ${e.message}${errors.length ? " (" + errors.join("; ") + ")" : ""}`);
  }
  await page.close();
  if (errors.length) throw new Error(`${c.name}: ${errors.join("; ")}`);
}

// The table and the workbook of the page's answers (the program once more, on its own),
// named in the page's language.
async function downloadTables(page, folder, language) {
  const name = language === "en" ? "year" : "jahr";
  await page.click("#table");
  await download(folder, `${name}.csv`);
  await page.click("#workbook");
  await download(folder, `${name}.xlsx`);
  // A place the program does not take: the table's instance says why, on the page, and
  // no file comes; the field keeps what was typed (the browser remembers it).
  await page.$eval("#place", (field) => {
    field.value = "Karlsruhe";
    field.dispatchEvent(new Event("change"));
  });
  await page.click("#table");
  await page.waitForFunction(() => document.getElementById("notice").textContent.includes("--place"),
    { timeout: 10000 });
  if (fs.readdirSync(folder).some((f) => f.includes("(1)"))) throw new Error("a table for a wrong place was written");
  await page.$eval("#place", (field) => {
    field.value = "";
    field.dispatchEvent(new Event("change"));
  });
}

// The site from a server of its own (a copy of it), once; then the site changes (a new
// page and so a new service worker): the next load brings the new worker, which takes
// over, says so on the page and leaves only its own cache; then the server is stopped
// and the page reloaded: the service worker has kept the new program, which starts from
// it and steps a day.
async function offline(page, c) {
  const copy = fs.mkdtempSync(path.join(outDir, "site-"));
  fs.cpSync(siteDir, copy, { recursive: true });
  const server = await serve(copy, "/offline/");
  const url = `http://127.0.0.1:${server.address().port}/offline/index.html?size=1024x768`;
  const caches = () => page.evaluate(() => caches.keys());
  try {
    await page.goto(url);
    await expectLanguage(page, c.language);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 10000 });
    const first = await caches();
    // The site changes: a page with a mark of its own, and the worker's version with it.
    const html = path.join(copy, "index.html"), worker = path.join(copy, "zeitgleichung-sw.js");
    fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace("<title>", "<!-- zg-changed --><title>"));
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/const Version = "([^"]*)"/, 'const Version = "$1-2"'));
    await page.reload();
    await expectLanguage(page, c.language);
    await page.waitForFunction(() => document.getElementById("notice").classList.contains("shown"), { timeout: 20000 });
    // The new worker removes the old cache as it takes over.
    let second = await caches();
    for (let waited = 0; second.length !== 1 && waited < 10000; waited += 100) {
      await sleep(100);
      second = await caches();
    }
    if (second.length !== 1 || first.length !== 1 || second[0] === first[0]) {
      throw new Error(`the caches were ${JSON.stringify(first)}, then ${JSON.stringify(second)}`);
    }
  } finally {
    server.closeAllConnections();
    server.close();
  }
  await sleep(500);
  await page.reload();
  await expectLanguage(page, c.language);
  const fromWorker = await page.evaluate(() => performance.getEntriesByType("navigation")[0].workerStart > 0);
  if (!fromWorker) throw new Error("the reloaded page did not come from the service worker");
  if (!(await page.content()).includes("zg-changed")) throw new Error("the page offline is not the changed site's");
  // It runs: three answers and a day.
  await sleep(1500);
  await type(page, ["j", "Enter", "j", "Enter", "n", "Enter"], 300);
  await page.waitForFunction(() => !document.getElementById("step").disabled, { timeout: 10000 });
  const before = await canvasPixels(page);
  await type(page, ["Space"]);
  for (let waited = 0; (await canvasPixels(page)) === before; waited += 100) {
    if (waited > 5000) throw new Error("the day did not step");
    await sleep(100);
  }
  console.log(`${c.name}: the changed site taken over by its new worker; reloaded with the server stopped, ` +
    "from the service worker, and stepped a day");
}

// A page asked for a screen it refuses: it says why, on the page.
async function refused(page, c) {
  await page.goto(c.url);
  await page.waitForFunction(() => document.getElementById("ended").classList.contains("shown"), { timeout: 30000 });
  const why = await page.$eval("#why", (e) => e.textContent);
  if (!why.startsWith(c.why)) throw new Error(`the page says "${why}", not "${c.why}..."`);
  console.log(`${c.name}: ${why}`);
}

// A page that only starts, for the language that its address or the browser chooses;
// with table, its tables of the answers it starts with (jjn).
async function startOnly(page, c, folder) {
  await page.goto(c.url);
  await expectLanguage(page, c.language);
  if (c.table) await downloadTables(page, folder, c.language);
  console.log(`${c.name}: the page and the program in ${c.language}` +
    (c.table ? `, downloads ${fs.readdirSync(folder).join(" ")}` : ""));
}

async function runSteps(page, c, folder) {
  const started = Date.now();
  await page.goto(c.url);
  // The title page and the first question, the page's texts in the case's language.
  await expectLanguage(page, c.language);
  const toTitle = Date.now() - started;
  // The title page, then the question dialog (whose caret blinks: the screen never rests).
  await sleep(1500);
  if (c.touch) {
    // The answers with the buttons below the canvas, as on a tablet; while a question is
    // open the day's step cannot be touched.
    if (!(await disabled(page, "#step")) || (await disabled(page, "#yes"))) {
      throw new Error("in a question the answers are not the buttons to touch");
    }
    for (const answer of c.answers) {
      await page.tap(`#keys button[data-keys="${answer} Return"]`);
      await sleep(300);
    }
    await page.waitForFunction(() => !document.getElementById("step").disabled, { timeout: 10000 });
    if (!(await disabled(page, "#yes"))) throw new Error("the answer buttons stay on in the run");
    // The run begins in single steps: half the days by the button, half by a touch on
    // the screen.
    const box = await (await page.$("#screen")).boundingBox();
    for (let day = 0; day < Days; ++day) {
      if (day % 2 === 0) await page.tap("#step");
      else await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await sleep(25);
    }
  } else {
    await type(page, [...c.answers].flatMap((a) => [a, "Enter"]), 300);
    // The run begins in single steps: each key is one day.
    await type(page, Array(Days).fill("Space"));
  }
  await settle(page);
  if (c.touch) await page.tap("#save");
  else await type(page, ["s"]);
  await download(folder, c.picture);
  // The page says under which name the picture went.
  const saved = Texts[c.language].saved + c.picture;
  await page.waitForFunction((t) => document.getElementById("notice").textContent === t
    && document.getElementById("notice").classList.contains("shown"), { timeout: 5000 }, saved);
  if (c.table) await downloadTables(page, folder, c.language);
  // The program ends, by Ctrl+C or by Esc in a question of a new input (Esc, then Esc
  // for the question): the page says so.
  if (c.end === "button") {
    // The end button asks first: one touch alone ends nothing.
    await page.tap("#end");
    await sleep(1500);
    if (await page.evaluate(() => document.getElementById("ended").classList.contains("shown"))) {
      throw new Error("one touch on the end button ended the program");
    }
    await page.tap("#end");
  } else if (c.end === "ctrl+c") {
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyC");
    await page.keyboard.up("Control");
  } else {
    await type(page, ["Escape"]);
    await sleep(1500);
    await type(page, ["Escape"]);
  }
  await page.waitForFunction(() => document.getElementById("ended").classList.contains("shown"), {
    timeout: 10000,
  });
  const size = await page.$eval("#screen", (e) => e.dataset.size);
  console.log(`${c.name}: screen ${size}, title page after ${toTitle} ms, ` +
    `downloads ${fs.readdirSync(folder).join(" ")}`);
}

(async () => {
  const server = await serve(path.resolve(siteDir), "/schule/zeitgleichung/");
  const site = `http://127.0.0.1:${server.address().port}/schule/zeitgleichung/index.html`;
  const onePageUrl = "file://" + path.resolve(onePage);
  // The browsers' languages, each browser with its cases.
  const browsers = [
    { languages: "de-DE,de", cases: [
      { name: "jjn-1024", url: `${site}?size=1024x768`, viewport: [1100, 900], answers: "jjn", language: "de",
        picture: "zeitgleichung01.bmp", table: true, end: "ctrl+c" },
      { name: "jnn-1024-png", url: `${site}?size=1024x768&format=png`, viewport: [1100, 900], answers: "jnn",
        language: "de", picture: "zeitgleichung01.png", end: "ctrl+c" },
      { name: "one-file-njn-1280", url: `${onePageUrl}?size=1280x800`, viewport: [1400, 900], answers: "njn",
        language: "de", picture: "zeitgleichung01.bmp", table: true },
      // ?lang before the browser's languages, for the table's instance too; the one file
      // carries the catalogues as well.
      { name: "one-file-lang-en", url: `${onePageUrl}?lang=en`, viewport: [1100, 900], language: "en", table: true,
        steps: startOnly },
      { name: "offline", viewport: [1100, 900], language: "de", steps: offline },
      // Sizes the desktop's --size refuses, and one whose screen the page's memory cannot hold.
      ...[["99999x99999", "Die Gr\u00f6\u00dfe ?size=99999x99999 passt nicht"],
        ["99999999999999999999x768", "Die Gr\u00f6\u00dfe ?size=99999999999999999999x768 passt nicht"],
        ["0800x600", "Die Gr\u00f6\u00dfe ?size=0800x600 passt nicht"],
        ["16384x16384", "F\u00fcr einen Bildschirm von 16384 x 16384 Pixeln reicht der Speicher der Seite nicht."]]
        .map(([size, why], i) => ({ name: `refused-${i}`, url: `${site}?size=${size}`, viewport: [1100, 900], why: why,
          steps: refused })),
    ] },
    // en-US: the first part of the tag has a catalogue; the buttons answer with y.
    { languages: "en-US,en", cases: [
      { name: "en-nyy-1280", url: `${site}?size=1280x800`, viewport: [1400, 900], answers: "nyy", language: "en",
        picture: "zeitgleichung01.bmp", touch: true, table: true, end: "button" },
    ] },
    // No language with a catalogue ("xx", which no language's code is): the program's own German texts.
    { languages: "xx-XX,xx", cases: [
      { name: "xx-site", url: site, viewport: [1100, 900], language: "de", steps: startOnly },
    ] },
  ];
  let failed = false;
  try {
    for (const b of browsers) {
      const browser = await launch(b.languages);
      try {
        for (const c of b.cases) await runCase(browser, c);
      } finally {
        await browser.closeAndClean();
      }
    }
  } catch (e) {
    console.error("FAIL " + e.message);
    failed = true;
  } finally {
    server.close();
  }
  process.exit(failed ? 1 : 0);
})();
