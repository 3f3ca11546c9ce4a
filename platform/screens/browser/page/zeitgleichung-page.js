// The page around the program: it starts the program (zeitgleichung.js, the module
// Zeitgleichung) on the screen's canvas, hands it the page's keys, mouse, touches and focus,
// offers the pictures and tables it writes as downloads (and says under which name),
// keeps its button bar in step with what the program does, and says when it has ended.
//
// The page's address may ask for:
//   ?format=png     pictures as PNG files instead of BMP
//   ?size=WxH       a screen of W x H pixels (at least 1024 x 768) instead of the area's
//   ?zoom=F|max     the screen enlarged F times (1 ... 4), or as far as it keeps 1024 x 768
//   ?lang=LL        the texts in language LL (one of po/LINGUAS) instead of the browser's
"use strict";
(function () {
  const params = new URLSearchParams(window.location.search);
  // The screen: one canvas, shown at the area's scale. It is desynchronized: the browser
  // takes what is put into it for its compositor without copying the whole canvas on its
  // main thread for every frame, which at 64 days a second cost more than the program.
  const screenBox = document.getElementById("screen");
  const canvas = document.createElement("canvas");
  screenBox.appendChild(canvas);
  const context = canvas.getContext("2d", { desynchronized: true });
  const area = document.getElementById("screen-area");
  const ended = document.getElementById("ended");
  const notice = document.getElementById("notice");
  const programPath = "/zeitgleichung/zeitgleichung";
  let program = null;
  let running = false;
  let answers = "jjn";
  let image = null;
  // What the program does now (its zgRunState): a question or the title page is open,
  // the run goes a day per key, the run is paused.
  const state = { question: true, singleStep: true, paused: false };
  // The page's texts in the program's language, looked up while the program runs.
  const texts = {};
  const text = (t) => texts[t] || t;
  // What the program wrote to its standard error, for the notice of its end.
  const errorLines = [];
  let refusal = "";

  // The key identifiers of the program (platform::Key).
  const namedKeys = {
    Backspace: 8, Tab: 9, Enter: 13, Escape: 27, " ": 32, ArrowLeft: 256, ArrowRight: 257, ArrowUp: 258,
    ArrowDown: 259, Home: 260, End: 261, PageUp: 262, PageDown: 263, Insert: 264, Delete: 265,
  };
  const Shift = 1, Ctrl = 2, Alt = 4, LeftButton = 8, RightButton = 16, MiddleButton = 32;

  function keyOf(e) {
    if (e.key in namedKeys) return namedKeys[e.key];
    let m = /^F([0-9]{1,2})$/.exec(e.key);
    if (m && +m[1] >= 1 && +m[1] <= 12) return 300 + (+m[1]) - 1;
    m = /^Key([A-Z])$/.exec(e.code) || /^Digit([0-9])$/.exec(e.code);
    if (m) return m[1].charCodeAt(0);
    if (e.key === "@" || e.key === "[" || e.key === "\\" || e.key === "]") return e.key.charCodeAt(0);
    if (["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "Dead"].includes(e.key)) return 0;
    return 400;  // a key without an identifier of its own
  }

  function modifiers(e) {
    return (e.shiftKey ? Shift : 0) | (e.ctrlKey ? Ctrl : 0) | (e.altKey ? Alt : 0);
  }

  function sendKey(key, shift, typed) {
    if (!running) return;
    program.ccall("zg_page_key", null, ["number", "number", "string"], [key, shift, typed]);
  }

  // The keys a button types, by name: "Return", "Escape", "space", "ctrl+c" or a letter.
  function sendNamedKey(name) {
    if (name === "Return") sendKey(13, 0, "");
    else if (name === "Escape") sendKey(27, 0, "");
    else if (name === "space") sendKey(32, 0, " ");
    else if (name === "ctrl+c") sendKey(67, Ctrl, "");
    else sendKey(name.toUpperCase().charCodeAt(0), 0, name);
  }

  // The largest screen the page's memory holds: the program keeps the screen's pixels
  // twice (its canvas and the frame for the page, 4 bytes each) and a saved picture once
  // more, in a memory of at most 2 GiB.
  const MaxScreenPixels = Math.floor((2048 - 256) * 1024 * 1024 / 12);

  // The screen: with ?size=WxH that size, written as the desktop's --size takes it
  // (both sides 1 ... 16384, no leading zeros; at least 1024 x 768 as the program makes
  // it); else the area above the buttons, and with the area's shape, at least the
  // layout's 1024 x 768 (an area smaller than that is shown reduced), as the desktop's
  // full screen takes the monitor's; with ?zoom=F the area shown F times enlarged
  // (1 ... 4), with ?zoom=max as far enlarged as the screen keeps 1024 x 768, as on a
  // projector. Null when the page refuses the size; refusal then says why.
  function screenSize() {
    const asked = params.get("size");
    if (asked !== null) {
      const m = /^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$/.exec(asked);
      if (!m || +m[1] > 16384 || +m[2] > 16384) {
        refusal = text("Die Gr\u00f6\u00dfe ?size=%s passt nicht: Breite x H\u00f6he, jede von 1 bis 16384, "
          + "ohne f\u00fchrende Nullen (etwa ?size=1280x800).").replace("%s", asked);
        return null;
      }
      const size = [Math.max(1024, +m[1]), Math.max(768, +m[2])];
      if (size[0] * size[1] > MaxScreenPixels) {
        refusal = text("F\u00fcr einen Bildschirm von %s Pixeln reicht der Speicher der Seite nicht.")
          .replace("%s", `${size[0]} x ${size[1]}`);
        return null;
      }
      return size;
    }
    const w = Math.max(1, area.clientWidth), h = Math.max(1, area.clientHeight);
    const zoom = params.get("zoom");
    let f = zoom === "max" ? Math.min(w / 1024, h / 768) : parseFloat(zoom || "1");
    if (!(f >= 1)) f = 1;
    f = Math.min(f, 4, Math.max(1, Math.min(w / 1024, h / 768)));
    // The area's shape, enlarged where a side is below the layout's.
    const up = Math.max(1, 1024 / (w / f), 768 / (h / f));
    return [Math.max(1024, Math.round(w / f * up)), Math.max(768, Math.round(h / f * up))];
  }

  // Says something for a moment below the screen (the name of a download).
  let noticeTimer = 0;
  function showNotice(message) {
    notice.textContent = message;
    notice.classList.add("shown");
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => notice.classList.remove("shown"), 4000);
  }

  // A file the program has written, offered as a download.
  function saveFile(name, bytes) {
    const type = name.endsWith(".png") ? "image/png" : name.endsWith(".bmp") ? "image/bmp"
      : name.endsWith(".csv") ? "text/csv" : "application/octet-stream";
    const url = URL.createObjectURL(new Blob([bytes], { type: type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    showNotice(text("Gespeichert als %s").replace("%s", name));
  }

  // A whole factor from the screen's pixels to the device's (a high-DPI display, a
  // zoom of 2) shows each pixel as a sharp block, as the desktop build's zoom does; any
  // other factor scales smoothly.
  function sharpness() {
    if (!screenBox.width) return;
    const f = fit() * (window.devicePixelRatio || 1);
    screenBox.style.imageRendering = Math.abs(f - Math.round(f)) < 0.01 && f >= 1.99 ? "pixelated" : "auto";
  }

  // Shows the screen as large as the area holds it, its shape kept, centred; returns the
  // scale.
  function fit() {
    if (!screenBox.width) return 1;
    const w = area.clientWidth, h = area.clientHeight;
    const scale = Math.min(w / screenBox.width, h / screenBox.height);
    const left = (w - screenBox.width * scale) / 2, top = (h - screenBox.height * scale) / 2;
    screenBox.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    return scale;
  }

  // The canvas for a screen of width x height pixels.
  function makeScreen(width, height) {
    canvas.width = screenBox.width = width;
    canvas.height = screenBox.height = height;
    screenBox.dataset.size = `${width}x${height}`;
    screenBox.style.width = width + "px";
    screenBox.style.height = height + "px";
    sharpness();
  }

  window.addEventListener("resize", sharpness);
  new ResizeObserver(sharpness).observe(area);

  // In portrait on a small screen: a hint that the screen shows larger across.
  const turn = document.getElementById("turn");
  let turnClosed = false;
  function turnHint() {
    const portrait = window.innerHeight > window.innerWidth && window.innerWidth < 700;
    turn.classList.toggle("shown", portrait && !turnClosed && running);
  }
  window.addEventListener("resize", turnHint);
  document.getElementById("turn-close").addEventListener("click", () => {
    turnClosed = true;
    turnHint();
  });

  // The end of the program, with why (null: as said before, by refused or noMemory).
  function showEnded(why) {
    running = false;
    if (why !== null) document.getElementById("why").textContent = why || "";
    ended.classList.add("shown");
    turnHint();
    updateButtons();
    document.getElementById("restart").focus();
  }

  // The languages with a catalogue, as the build writes them into the page (po/LINGUAS).
  const languages = document.querySelector('meta[name="zeitgleichung-languages"]').content.split(" ");

  // The texts' language: ?lang=LL when LL has a catalogue, else the first of the
  // browser's languages ("en-US", "de") whose first part has one; "" for none, which
  // leaves the program its own German texts.
  function pageLanguage() {
    for (const tag of [params.get("lang") || "", ...(navigator.languages || [navigator.language || ""])]) {
      const code = tag.split(/[-_]/)[0].toLowerCase();
      if (code && languages.includes(code)) return code;
    }
    return "";
  }
  const language = pageLanguage();
  // Both instances of the program speak it, the screen's and the table's.
  const languageArguments = language ? ["--lang", language] : [];
  if (language) document.documentElement.lang = language;

  // The texts the script writes itself (their msgids in PageTexts.cpp).
  const scriptTexts = [
    "Gespeichert als %s", "Weiter", "Pause", "Wirklich beenden?", "Beenden", "j",
    "Der Browser gibt den Standort nicht heraus.",
    "Die Gr\u00f6\u00dfe ?size=%s passt nicht: Breite x H\u00f6he, jede von 1 bis 16384, ohne f\u00fchrende Nullen "
      + "(etwa ?size=1280x800).",
    "F\u00fcr einen Bildschirm von %s Pixeln reicht der Speicher der Seite nicht.",
    "Eine neue Fassung ist geladen; sie gilt nach dem n\u00e4chsten Neuladen.",
  ];

  // The page's own texts in the program's language (platform/screens/browser/PageTexts.cpp).
  // The program calls this as it opens its screen, its language started; asked while the
  // program sleeps, ccall would give a promise instead of the text.
  function showTexts() {
    const tr = (t) => {
      if (!(t in texts)) texts[t] = program.ccall("zg_page_text", "string", ["string"], [t]);
      return texts[t];
    };
    for (const t of scriptTexts) tr(t);
    for (const e of document.querySelectorAll("[title]")) e.title = tr(e.title);
    for (const e of document.querySelectorAll("[aria-label]")) e.setAttribute("aria-label", tr(e.getAttribute("aria-label")));
    for (const e of document.querySelectorAll("[data-tr]")) e.textContent = tr(e.textContent);
    // The yes button types the language's yes letter, the program's msgid "j".
    document.getElementById("yes").dataset.keys = tr("j") + " Return";
    updateButtons();
    turnHint();
  }

  // The buttons as the program's state has them: the answers only in a question, the
  // day's step only in single step, the keys of the run only while it runs (in the
  // pause every key only ends the pause: the pause button then says so).
  function updateButtons() {
    const on = running;
    const inRun = on && !state.question;
    const set = (id, enabled) => { document.getElementById(id).disabled = !enabled; };
    set("yes", on && state.question);
    set("no", on && state.question);
    set("step", inRun && state.singleStep && !state.paused);
    set("single", inRun && !state.paused);
    set("pause", inRun);
    set("save", inRun && !state.paused);
    set("new", inRun && !state.paused);
    set("end", on);
    document.getElementById("single").setAttribute("aria-pressed", inRun && state.singleStep ? "true" : "false");
    document.getElementById("pause").textContent = state.paused ? text("Weiter") : text("Pause");
  }

  const arguments_ = [...languageArguments];
  if (params.get("format") === "png") arguments_.push("--format", "png");

  // The module's settings become the module itself: its heap, ccall and FS appear on it.
  let wake = null;
  program = {
    arguments: arguments_,
    thisProgram: programPath,
    zgSaveFile: saveFile,
    zgAnswers: (a) => { answers = a; },
    zgRunState: (question, singleStep, paused) => {
      state.question = question;
      state.singleStep = singleStep;
      state.paused = paused;
      updateButtons();
    },
    printErr: (line) => {
      console.warn(line);
      errorLines.push(line);
      if (errorLines.length > 8) errorLines.shift();
    },
    onAbort: () => showEnded(errorLines.join("\n")),
    onExit: (status) => showEnded(status ? errorLines.join("\n") : ""),
    zg: {
      // [width, height], or [0, 0] when the page refuses the size (refused() says why).
      screenSize: () => screenSize() || [0, 0],
      refused: () => showEnded(refusal),
      noMemory: (width, height) => showEnded(
        text("F\u00fcr einen Bildschirm von %s Pixeln reicht der Speicher der Seite nicht.")
          .replace("%s", `${width} x ${height}`)),
      present: (frame, width, height, x, y, w, h) => {
        if (screenBox.width !== width || screenBox.height !== height) {
          makeScreen(width, height);
          image = null;
        }
        const heap = program.HEAPU8;
        if (!image || image.data.buffer !== heap.buffer || image.zgFrame !== frame) {
          image = new ImageData(new Uint8ClampedArray(heap.buffer, frame, width * height * 4), width, height);
          image.zgFrame = frame;
        }
        context.putImageData(image, 0, 0, x, y, w, h);
      },
      // The program waits for the next event, at most ms milliseconds (none: until one
      // comes); wakeUp is called when it is over.
      wait: (ms, wakeUp) => {
        const timer = ms >= 0 ? setTimeout(() => { wake = null; wakeUp(); }, ms) : 0;
        wake = () => {
          clearTimeout(timer);
          wake = null;
          wakeUp();
        };
      },
      // An event has arrived: a waiting program goes on.
      wake: () => { if (wake) wake(); },
      setTitle: (title) => { document.title = title; },
      hasFocus: () => document.hasFocus(),
      showTexts: showTexts,
      ended: () => showEnded(null),
    },
    onRuntimeInitialized: () => {
      running = true;
      updateButtons();
      screenBox.focus();
    },
  };
  // The one-file page carries the WebAssembly code in itself, in base64: the program
  // gets it decoded, so that its loader fetches nothing.
  const embedded = document.getElementById("zeitgleichung-wasm");
  if (embedded) {
    const bytes = atob(embedded.textContent.trim());
    const code = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; ++i) code[i] = bytes.charCodeAt(i);
    program.wasmBinary = code;
    embedded.remove();
  }
  updateButtons();
  Zeitgleichung(program);

  document.addEventListener("keydown", (e) => {
    if (!running || e.target.tagName === "BUTTON") return;
    const key = keyOf(e);
    if (key === 0) return;
    // The browser keeps its own shortcuts (F5 to reload, F11 for full screen, F12, Ctrl
    // with any key but C); Ctrl+C ends the program here, as in its window.
    const ctrlOnly = e.ctrlKey || e.metaKey;
    if (key >= 300 && key <= 311) return;
    if (ctrlOnly && key !== "C".charCodeAt(0)) return;
    e.preventDefault();
    const typed = e.key.length === 1 && !e.ctrlKey && !e.metaKey && (!e.altKey || e.getModifierState("AltGraph"))
      ? e.key : "";
    sendKey(key, modifiers(e), typed);
  });

  // Mouse positions on the screen, whatever size it is shown at.
  function mouse(kind, e) {
    if (!running || !screenBox.width) return;
    const r = screenBox.getBoundingClientRect();
    const scale = r.width / screenBox.width;
    const x = Math.floor((e.clientX - r.left) / scale);
    const y = Math.floor((e.clientY - r.top) / scale);
    if (x < 0 || y < 0 || x >= screenBox.width || y >= screenBox.height) return;
    const held = (e.buttons & 1 ? LeftButton : 0) | (e.buttons & 2 ? RightButton : 0)
      | (e.buttons & 4 ? MiddleButton : 0) | modifiers(e);
    const button = e.button === 0 ? LeftButton : e.button === 2 ? RightButton : MiddleButton;
    program.ccall("zg_page_mouse", null, ["number", "number", "number", "number", "number"],
      [kind, x, y, kind === 0 ? 0 : button, held]);
  }
  // The mouse and the pen as a mouse; a finger on the screen steps a day in single step
  // (as a key would), and elsewhere touches as a click does (a tap ends the title page).
  const isTouch = (e) => e.pointerType === "touch";
  screenBox.addEventListener("pointermove", (e) => { if (!isTouch(e)) mouse(0, e); });
  screenBox.addEventListener("pointerdown", (e) => {
    screenBox.focus();
    e.preventDefault();
    if (isTouch(e) && !state.question && state.singleStep && !state.paused) sendNamedKey("space");
    else mouse(1, e);
  });
  screenBox.addEventListener("pointerup", (e) => {
    if (!(isTouch(e) && !state.question && state.singleStep && !state.paused)) mouse(2, e);
  });
  // No mouse events made up from touches, no scrolling or zooming of the page by them.
  screenBox.addEventListener("touchstart", (e) => e.preventDefault(), { passive: false });
  screenBox.addEventListener("contextmenu", (e) => e.preventDefault());
  window.addEventListener("focus", () => running && program.ccall("zg_page_focus", null, ["number"], [1]));
  window.addEventListener("blur", () => running && program.ccall("zg_page_focus", null, ["number"], [0]));
  document.addEventListener("visibilitychange", () => {
    if (running && !document.hidden) program.ccall("zg_page_expose", null, [], []);
  });

  // The buttons for touch screens: the same keys.
  for (const button of document.querySelectorAll("#keys button[data-keys]")) {
    button.addEventListener("click", () => {
      for (const name of button.dataset.keys.split(" ")) sendNamedKey(name);
    });
  }
  // The end, set apart: a first touch asks, a second one within a few seconds ends the
  // program (as Ctrl+C does), so that no touch by chance ends the lesson.
  const end = document.getElementById("end");
  let endTimer = 0;
  end.addEventListener("click", () => {
    if (end.classList.contains("confirm")) {
      clearTimeout(endTimer);
      sendNamedKey("ctrl+c");
      return;
    }
    end.classList.add("confirm");
    end.textContent = text("Wirklich beenden?");
    endTimer = setTimeout(() => {
      end.classList.remove("confirm");
      end.textContent = text("Beenden");
    }, 4000);
  });
  document.getElementById("fullscreen").addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen();
  });
  document.getElementById("restart").addEventListener("click", () => window.location.reload());

  // The table and the workbook of the run's answers: the program once more, on its own,
  // as on the command line (--table), so that the run on the screen goes on untouched.
  // The place of the tables: a field the browser remembers, filled by hand or from the
  // device's location, and the browser's standard time (the smaller offset of January
  // and July: summer time moves the clock ahead).
  const placeField = document.getElementById("place");
  const PlaceKey = "zeitgleichung.place";
  try {
    placeField.value = window.localStorage.getItem(PlaceKey) || "";
  } catch (e) {
    // A page from file:// may have no storage: the field starts empty.
  }
  placeField.addEventListener("change", () => {
    try {
      window.localStorage.setItem(PlaceKey, placeField.value.trim());
    } catch (e) {
      // Not remembered where the browser keeps nothing.
    }
  });
  // Keys typed into the field are the field's, not the program's.
  placeField.addEventListener("keydown", (event) => event.stopPropagation());
  const locate = document.getElementById("locate");
  if (!navigator.geolocation) locate.disabled = true;
  locate.addEventListener("click", () => {
    navigator.geolocation.getCurrentPosition((position) => {
      placeField.value = position.coords.latitude.toFixed(2) + "," + position.coords.longitude.toFixed(2);
      placeField.dispatchEvent(new Event("change"));
    }, () => showNotice(text("Der Browser gibt den Standort nicht heraus.")));
  });
  function browserZone() {
    const year = new Date().getFullYear();
    const east = Math.min(-new Date(year, 0, 1).getTimezoneOffset(), -new Date(year, 6, 1).getTimezoneOffset());
    const a = Math.abs(east);
    return (east < 0 ? "-" : "+") + Math.floor(a / 60) + ":" + String(a % 60).padStart(2, "0");
  }
  function placeArguments() {
    const place = placeField.value.trim();
    return place ? ["--place", place, "--zone", browserZone()] : [];
  }
  function table(name) {
    const tableErrors = [];
    Zeitgleichung({
      arguments: [...languageArguments, "--table", name, "--answers", answers, ...placeArguments()],
      printErr: (line) => tableErrors.push(line),
      onExit: (status) => {
        // A place the program does not take: its message, not a download.
        if (status) showNotice(tableErrors.find((l) => !l.startsWith(" ")) || tableErrors.join(" "));
      },
      thisProgram: programPath,
      zgSaveFile: saveFile,
      wasmBinary: program.wasmBinary,
      zg: { screenSize: () => [1024, 768], present: () => {}, setTitle: () => {}, hasFocus: () => false,
            showTexts: () => {}, wake: () => {} },
    });
  }
  // The file's name is the one its button shows, in the page's language: "Tabelle (jahr.csv)",
  // "Table (year.csv)".
  const shownName = (id, name) => (document.getElementById(id).textContent.match(/\(([^()]+)\)\s*$/) || [])[1] || name;
  document.getElementById("table").addEventListener("click", () => table(shownName("table", "jahr.csv")));
  document.getElementById("workbook").addEventListener("click", () => table(shownName("workbook", "jahr.xlsx")));
  // After a button the keys go to the program again.
  for (const button of document.querySelectorAll("#keys button")) {
    button.addEventListener("click", () => screenBox.focus());
  }

  // On a web server the site is an installable application that also opens offline: its
  // service worker (zeitgleichung-sw.js) keeps the program's files. A newer site is
  // taken at the next start; the page says when one has arrived.
  if (document.querySelector('link[rel="manifest"]') && "serviceWorker" in navigator
      && /^https?:$/.test(window.location.protocol)) {
    const hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (hadController) showNotice(text("Eine neue Fassung ist geladen; sie gilt nach dem n\u00e4chsten Neuladen."));
    });
    navigator.serviceWorker.register("zeitgleichung-sw.js").catch((e) => console.warn("service worker: " + e));
  }
})();
