// One program's page: sets up its files and answers, starts the program's module on the canvas,
// shows its console, passes keys to it while the canvas has focus, and offers a new start when
// it ends. The page's settings come from window.VIEWER (written by web/make_site.py).
'use strict';

(function () {
  const cfg = window.VIEWER;
  const $ = (id) => document.getElementById(id);

  // Keys the programs read (browser key code -> GLUT special-key code).
  const programKeys = {
    112: 1, 113: 2, 114: 3, 115: 4, 116: 5, 117: 6, 118: 7, 119: 8, 120: 9, 121: 10, 122: 11,
    123: 12, 37: 100, 38: 101, 39: 102, 40: 103, 33: 104, 34: 105, 36: 106, 35: 107, 45: 108,
  };

  const page = {
    module: null,
    consoleBytes: [],
    ended: null,          // exit status once the program has ended
    startTime: 0,
    firstFrameMs: null,
    files: {},            // name -> Uint8Array, the shipped files
    chosen: {},           // name -> Uint8Array, files the user picked (or the page made)
  };
  window.viewerPage = page;

  function status(text) { $('status').textContent = text; }

  function showConsole() {
    const text = new TextDecoder('latin1').decode(new Uint8Array(page.consoleBytes));
    const panel = $('console');
    panel.textContent = text;
    panel.scrollTop = panel.scrollHeight;
  }
  let consoleTimer = null;
  function consoleByte(byte) {
    page.consoleBytes.push(byte);
    if (!consoleTimer) {
      consoleTimer = setTimeout(() => { consoleTimer = null; showConsole(); }, 50);
    }
  }
  page.consoleText = () => new TextDecoder('latin1').decode(new Uint8Array(page.consoleBytes));

  // Keys: while the canvas has focus they go to the program and the browser does nothing with
  // them (no reload on F5, no help on F1, no scrolling on arrows); elsewhere on the page they
  // keep their usual meaning and the program does not see them.
  function filterKey(event) {
    if (!(event.keyCode in programKeys)) return;
    if (document.activeElement === page.canvas && page.module && page.ended === null) {
      event.preventDefault();
    } else {
      event.stopImmediatePropagation();
    }
  }
  window.addEventListener('keydown', filterKey, true);
  window.addEventListener('keyup', filterKey, true);

  // The on-screen key row: a key acts while it is pressed, as a held key does.
  function buildKeyRow() {
    const row = $('keyrow');
    for (const [label, code] of cfg.keys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.dataset.key = code;
      let held = false;
      const press = (event) => {
        event.preventDefault();
        if (held || !page.module || !page.module.specialKey) return;
        held = true;
        button.classList.add('held');
        page.module.specialKey(code, true);
      };
      const release = () => {
        if (!held) return;
        held = false;
        button.classList.remove('held');
        if (page.module && page.module.specialKey) page.module.specialKey(code, false);
      };
      button.addEventListener('pointerdown', press);
      button.addEventListener('pointerup', release);
      button.addEventListener('pointerleave', release);
      button.addEventListener('pointercancel', release);
      row.appendChild(button);
    }
  }

  async function fetchShipped() {
    await Promise.all(cfg.files.map(async (name) => {
      const response = await fetch(name);
      if (response.ok) page.files[name] = new Uint8Array(await response.arrayBuffer());
    }));
  }

  // The user's own files: each replaces one of the program's files at the next start.
  function buildFileChoices() {
    const box = $('files');
    if (!box) return;
    for (const name of cfg.replaceable) {
      const label = document.createElement('label');
      label.textContent = name + ': ';
      const input = document.createElement('input');
      input.type = 'file';
      input.dataset.file = name;
      input.addEventListener('change', async () => {
        if (input.files.length) {
          page.chosen[name] = new Uint8Array(await input.files[0].arrayBuffer());
        } else {
          delete page.chosen[name];
        }
      });
      label.appendChild(input);
      box.appendChild(label);
    }
  }

  function freshCanvas() {
    const old = $('canvas');
    const canvas = document.createElement('canvas');
    canvas.id = 'canvas';
    canvas.width = 800;
    canvas.height = 800;
    canvas.tabIndex = 0;
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('mousedown', () => canvas.focus());
    old.replaceWith(canvas);
    return canvas;
  }

  function ended(code) {
    page.ended = code;
    // The ended program leaves its canvas at 1 x 1: an empty one of the usual size stands in.
    page.canvas = freshCanvas();
    showConsole();
    status(cfg.name + ' has ended (exit status ' + code + '). Press "Start" to run it again.');
    $('start').textContent = 'Start again';
  }

  // Starts the program, the one before stopped first. input: the bytes of standard input.
  page.start = async function (input) {
    if (page.module && page.module.stopProgram) page.module.stopProgram();
    if (!Object.keys(page.files).length) await fetchShipped();
    if (page.beforeStart) await page.beforeStart();
    page.consoleBytes = [];
    page.ended = null;
    page.firstFrameMs = null;
    const canvas = freshCanvas();
    page.canvas = canvas;
    const stdin = new TextEncoder().encode(input || '');
    let stdinAt = 0;
    const files = Object.assign({}, page.files, page.chosen);
    const module = {
      canvas: canvas,
      pointerLockOnClick: cfg.pointerLock,
      locateFile: (path) => path,
      preRun: [function () {
        module.FS.init(() => (stdinAt < stdin.length ? stdin[stdinAt++] : null),
                       consoleByte, consoleByte);
        for (const [name, bytes] of Object.entries(files)) module.FS.writeFile(name, bytes);
      }],
      onFirstFrame: () => {
        page.firstFrameMs = performance.now() - page.startTime;
        page.firstFrameSinceLoadMs = performance.now();  // from the start of the page's load
      },
      // A program stopped for a new start ends quietly once its last frame is done.
      onExit: (code) => { if (page.module === module) ended(code); },
      onAbort: (what) => {
        if (page.module !== module) return;
        page.ended = -1;
        status(cfg.name + ' stopped: ' + what);
      },
    };
    page.module = module;
    page.startTime = performance.now();
    status(cfg.name + ' is running. Click the picture to give it the keys.');
    $('start').textContent = 'Start again';
    await window['start_' + cfg.name](module);
    canvas.focus();
  };

  buildKeyRow();
  buildFileChoices();
  $('start').addEventListener('click', () => page.start(page.input ? page.input() : ''));
  window.addEventListener('load', () => {
    if (page.setUp) page.setUp();
    if (page.autoStart ? page.autoStart() : true) {
      page.start(page.input ? page.input() : '');
    } else {
      status('Answer the questions above and press "Start".');
    }
  });
})();
