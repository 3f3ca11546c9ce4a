// The page around the program: it starts the program (zeitgleichung.js, the module
// Zeitgleichung) on the canvas, hands it the page's keys, mouse and focus, offers the
// pictures and tables it writes as downloads, and says when it has ended.
//
// The page's address may ask for:
//   ?format=png     pictures as PNG files instead of BMP
//   ?size=WxH       a screen of W x H pixels (at least 1024 x 768) instead of the window's
//   ?zoom=F|max     the screen enlarged F times (1 ... 4), or as far as it keeps 1024 x 768
//   ?lang=LL        the texts in language LL (de, en) instead of the browser's
"use strict";
(function () {
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const area = document.getElementById("screen-area");
  const ended = document.getElementById("ended");
  const programPath = "/zeitgleichung/zeitgleichung";
  let program = null;
  let running = false;
  let answers = "jjn";
  let image = null;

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

  function sendKey(key, shift, text) {
    if (!running) return;
    program.ccall("zg_page_key", null, ["number", "number", "string"], [key, shift, text]);
  }

  // The screen: the area above the buttons, at least the layout's 1024 x 768 (the
  // program makes it so); with ?zoom=F the area shown F times enlarged (1 ... 4), with
  // ?zoom=max as far enlarged as the screen keeps 1024 x 768, as on a projector.
  function screenSize() {
    const m = /^([0-9]+)x([0-9]+)$/.exec(params.get("size") || "");
    if (m) return [+m[1], +m[2]];
    const w = area.clientWidth, h = area.clientHeight;
    const zoom = params.get("zoom");
    let f = zoom === "max" ? Math.min(w / 1024, h / 768) : parseFloat(zoom || "1");
    if (!(f >= 1)) f = 1;
    f = Math.min(f, 4, Math.max(1, Math.min(w / 1024, h / 768)));
    return [Math.floor(w / f), Math.floor(h / f)];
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
  }

  // A whole factor from the screen's pixels to the device's (a high-DPI display, a
  // zoom of 2) shows each pixel as a sharp block, as the desktop build's zoom does; any
  // other factor scales smoothly.
  function sharpness() {
    const r = canvas.getBoundingClientRect();
    if (!canvas.width || !r.width) return;
    const f = Math.min(r.width / canvas.width, r.height / canvas.height) * (window.devicePixelRatio || 1);
    canvas.style.imageRendering = Math.abs(f - Math.round(f)) < 0.01 && f >= 1.99 ? "pixelated" : "auto";
  }
  window.addEventListener("resize", sharpness);

  function showEnded() {
    running = false;
    ended.classList.add("shown");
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

  // The page's own texts in the program's language (platform/screens/web/PageTexts.cpp).
  // The program calls this as it opens its screen, its language started; asked while the
  // program sleeps, ccall would give a promise instead of the text.
  function showTexts() {
    const tr = (text) => program.ccall("zg_page_text", "string", ["string"], [text]);
    for (const e of document.querySelectorAll("[title]")) e.title = tr(e.title);
    for (const e of document.querySelectorAll("[data-tr]")) e.textContent = tr(e.textContent);
    // The yes button types the language's yes letter, the program's msgid "j".
    const yes = document.getElementById("yes");
    yes.textContent = tr("j");
    yes.dataset.keys = yes.textContent + " Return";
  }

  const arguments_ = [...languageArguments];
  if (params.get("format") === "png") arguments_.push("--format", "png");

  // The module's settings become the module itself: its heap, ccall and FS appear on it.
  program = {
    arguments: arguments_,
    thisProgram: programPath,
    zgSaveFile: saveFile,
    zgAnswers: (a) => { answers = a; },
    onAbort: showEnded,
    zg: {
      screenWidth: () => screenSize()[0],
      screenHeight: () => screenSize()[1],
      present: (frame, width, height, x, y, w, h) => {
        if (canvas.width !== width || canvas.height !== height) {
          canvas.width = width;
          canvas.height = height;
          image = null;
          sharpness();
        }
        const heap = program.HEAPU8;
        if (!image || image.data.buffer !== heap.buffer || image.zgFrame !== frame) {
          image = new ImageData(new Uint8ClampedArray(heap.buffer, frame, width * height * 4), width, height);
          image.zgFrame = frame;
        }
        context.putImageData(image, 0, 0, x, y, w, h);
      },
      setTitle: (title) => { document.title = title; },
      hasFocus: () => document.hasFocus(),
      showTexts: showTexts,
      ended: showEnded,
    },
    onRuntimeInitialized: () => {
      running = true;
      canvas.focus();
    },
  };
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
    const text = e.key.length === 1 && !e.ctrlKey && !e.metaKey && (!e.altKey || e.getModifierState("AltGraph"))
      ? e.key : "";
    sendKey(key, modifiers(e), text);
  });

  // Mouse positions on the screen, whatever size the canvas is shown at: it fills the
  // area with its shape kept, centred (object-fit: contain).
  function mouse(kind, e) {
    if (!running) return;
    const r = canvas.getBoundingClientRect();
    const scale = Math.min(r.width / canvas.width, r.height / canvas.height);
    const left = r.left + (r.width - canvas.width * scale) / 2, top = r.top + (r.height - canvas.height * scale) / 2;
    const x = Math.floor((e.clientX - left) / scale);
    const y = Math.floor((e.clientY - top) / scale);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    const held = (e.buttons & 1 ? LeftButton : 0) | (e.buttons & 2 ? RightButton : 0)
      | (e.buttons & 4 ? MiddleButton : 0) | modifiers(e);
    const button = e.button === 0 ? LeftButton : e.button === 2 ? RightButton : MiddleButton;
    program.ccall("zg_page_mouse", null, ["number", "number", "number", "number", "number"],
      [kind, x, y, kind === 0 ? 0 : button, held]);
  }
  canvas.addEventListener("mousemove", (e) => mouse(0, e));
  canvas.addEventListener("mousedown", (e) => { canvas.focus(); mouse(1, e); e.preventDefault(); });
  canvas.addEventListener("mouseup", (e) => mouse(2, e));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  window.addEventListener("focus", () => running && program.ccall("zg_page_focus", null, ["number"], [1]));
  window.addEventListener("blur", () => running && program.ccall("zg_page_focus", null, ["number"], [0]));
  document.addEventListener("visibilitychange", () => {
    if (running && !document.hidden) program.ccall("zg_page_expose", null, [], []);
  });

  // The buttons for touch screens: the same keys.
  const keyNames = { Return: 13, Escape: 27 };
  for (const button of document.querySelectorAll("#keys button[data-keys]")) {
    button.addEventListener("click", () => {
      for (const name of button.dataset.keys.split(" ")) {
        if (name in keyNames) sendKey(keyNames[name], 0, "");
        else sendKey(name.toUpperCase().charCodeAt(0), 0, name);
      }
    });
  }
  document.getElementById("fullscreen").addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen();
  });
  document.getElementById("restart").addEventListener("click", () => window.location.reload());

  // The table and the workbook of the run's answers: the program once more, on its own,
  // as on the command line (--table), so that the run on the screen goes on untouched.
  function table(name) {
    Zeitgleichung({
      arguments: [...languageArguments, "--table", name, "--answers", answers],
      thisProgram: programPath,
      zgSaveFile: saveFile,
      zg: { screenWidth: () => 1024, screenHeight: () => 768, present: () => {}, setTitle: () => {},
            hasFocus: () => false, showTexts: () => {} },
    });
  }
  // The file's name is the one its button shows, in the page's language: "Tabelle (jahr.csv)",
  // "Table (year.csv)".
  const shownName = (id, name) => (document.getElementById(id).textContent.match(/\(([^()]+)\)\s*$/) || [])[1] || name;
  document.getElementById("table").addEventListener("click", () => table(shownName("table", "jahr.csv")));
  document.getElementById("workbook").addEventListener("click", () => table(shownName("workbook", "jahr.xlsx")));
  // After a button the keys go to the program again.
  for (const button of document.querySelectorAll("#keys button")) {
    button.addEventListener("click", () => canvas.focus());
  }
})();
