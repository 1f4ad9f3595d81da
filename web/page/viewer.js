// One program's page: sets up its files and answers, starts the program's module on the canvas,
// shows its console, passes keys to it while the canvas has focus, and offers a new start when
// it ends or dies. The page's settings come from window.VIEWER (written by web/make_site.py).
'use strict';

(function () {
  const cfg = window.VIEWER;
  const $ = (id) => document.getElementById(id);

  // Keys the programs read (browser key code -> GLUT special-key code).
  const programKeys = {
    112: 1, 113: 2, 114: 3, 115: 4, 116: 5, 117: 6, 118: 7, 119: 8, 120: 9, 121: 10, 122: 11,
    123: 12, 37: 100, 38: 101, 39: 102, 40: 103, 33: 104, 34: 105, 36: 106, 35: 107, 45: 108,
  };
  // Keys that scroll the page when nothing takes them.
  const scrollKeys = new Set([32, 33, 34, 35, 36, 37, 38, 39, 40]);

  const page = {
    module: null,
    consoleBytes: [],
    ended: null,          // exit status once the program has ended, -1 when it died
    death: null,          // what stopped it, when it died
    startTime: 0,
    firstFrameMs: null,
    files: {},            // name -> Uint8Array, the shipped files
    chosen: {},           // name -> Uint8Array, the files this start uses instead (the form's)
    heldKeys: new Set(),  // GLUT codes of keys the program saw go down and not yet up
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

  const running = () => page.module !== null && page.ended === null;

  // Keys: while the canvas has focus they go to the program and the browser does nothing with
  // them (no reload on F5, no help on F1, no scrolling on arrows), before a start too; elsewhere
  // on the page they keep their usual meaning and the program does not see them.
  function filterKey(event) {
    const onCanvas = document.activeElement === page.canvas;
    if (onCanvas && !running() && scrollKeys.has(event.keyCode)) event.preventDefault();
    if (!(event.keyCode in programKeys)) return;
    if (onCanvas && running()) {
      event.preventDefault();
      const code = programKeys[event.keyCode];
      if (event.type === 'keydown') page.heldKeys.add(code); else page.heldKeys.delete(code);
    } else {
      event.stopImmediatePropagation();
    }
  }
  window.addEventListener('keydown', filterKey, true);
  window.addEventListener('keyup', filterKey, true);

  // A key the program saw go down is let go when the picture loses the focus: its release
  // happens elsewhere, where the program does not see keys.
  function releaseHeldKeys() {
    for (const code of page.heldKeys) {
      if (running() && page.module.specialKey) page.module.specialKey(code, false);
    }
    page.heldKeys.clear();
  }
  window.addEventListener('blur', releaseHeldKeys);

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
        if (held || !running() || !page.module.specialKey) return;
        held = true;
        button.classList.add('held');
        page.module.specialKey(code, true);
      };
      const release = () => {
        if (!held) return;
        held = false;
        button.classList.remove('held');
        if (running() && page.module.specialKey) page.module.specialKey(code, false);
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
    for (const name of cfg.replaceable) {
      const label = document.createElement('label');
      label.textContent = name + ': ';
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = '.' + name.split('.').pop();
      input.dataset.file = name;
      label.appendChild(input);
      box.appendChild(label);
    }
    if (!cfg.replaceable.length) box.remove();
    if (!$('own').querySelector('fieldset')) $('own').remove();
  }

  // The files as the form shows them now: a cleared input puts the shipped file back.
  async function readFileChoices() {
    page.chosen = {};
    for (const input of document.querySelectorAll('#files input[type=file]')) {
      if (input.files.length) {
        page.chosen[input.dataset.file] = new Uint8Array(await input.files[0].arrayBuffer());
      }
    }
  }

  // The form's set-up in the address (controls with a name that are shown), so that a reload
  // or a link keeps it; and back from the address into the form.
  function setupControls() {
    return Array.from(document.querySelectorAll('#setup [name]'))
      .filter((control) => control.type !== 'file' && !control.closest('[hidden]'));
  }
  function setUpFromAddress() {
    const params = new URLSearchParams(location.search);
    for (const control of document.querySelectorAll('#setup [name]')) {
      if (control.type !== 'file' && params.has(control.name)) control.value = params.get(control.name);
    }
  }
  function putSetUpInAddress() {
    const controls = setupControls();
    if (!controls.length) return;
    const params = new URLSearchParams();
    for (const control of controls) params.set(control.name, control.value.trim());
    history.replaceState(null, '', '?' + params.toString());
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
    canvas.addEventListener('blur', releaseHeldKeys);
    old.replaceWith(canvas);
    return canvas;
  }

  // The status names the button as it reads.
  function offerStart(text) {
    $('start').textContent = 'Start again';
    status(text + ' Press "Start again" to run it again.');
  }

  function ended(code) {
    page.ended = code;
    releaseProgram();
    // The ended program leaves its canvas at 1 x 1: an empty one of the usual size stands in.
    page.canvas = freshCanvas();
    showConsole();
    offerStart(cfg.name + ' has ended (exit status ' + code + ').');
  }

  // The program died (an error in its module, or an abort): it is stopped where it stands, its
  // last picture stays, and the page says what stopped it.
  function died(what) {
    if (!running()) return;
    page.ended = -1;
    page.death = String(what);
    // Its last picture stays, copied before the GL context goes.
    const last = page.canvas;
    page.canvas = freshCanvas();
    page.canvas.getContext('2d').drawImage(last, 0, 0);
    releaseProgram();
    showConsole();
    offerStart(cfg.name + ' stopped: ' + page.death + '.');
  }
  window.addEventListener('error', (event) => {
    // Errors of the program's module, not of the page's own scripts.
    if (event.filename && event.filename.endsWith('/' + cfg.name + '.js')) {
      died(event.error ? (event.error.name + ': ' + event.error.message) : event.message);
    }
  });

  // Listeners the program's module adds to the window and the document stay there after it
  // stops, and keep the module and its memory alive: the page notes them while a module is
  // running and takes them away when it is released.
  let added = null;
  for (const target of [window, document]) {
    const add = target.addEventListener.bind(target);
    target.addEventListener = function (type, listener, options) {
      if (added) added.push([target, type, listener, options]);
      return add(type, listener, options);
    };
  }

  // Stops the program and lets its GL context and memory go.
  function releaseProgram() {
    const module = page.module;
    if (!module || module.released) return;
    module.released = true;
    releaseHeldKeys();
    if (module.stopProgram) module.stopProgram();
    for (const [target, type, listener, options] of module.listeners || []) {
      target.removeEventListener(type, listener, options);
    }
    module.listeners = [];
    if (document.pointerLockElement === module.canvas) document.exitPointerLock();
  }

  // Starts the program, the one before stopped first. input: the bytes of standard input.
  page.start = async function (input) {
    releaseProgram();
    putSetUpInAddress();
    if (!Object.keys(page.files).length) await fetchShipped();
    await readFileChoices();
    if (page.beforeStart) await page.beforeStart();
    page.consoleBytes = [];
    page.ended = null;
    page.death = null;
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
      listeners: [],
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
      onExit: (code) => { if (page.module === module && page.ended === null) ended(code); },
      onAbort: (what) => { if (page.module === module) died('aborted: ' + what); },
    };
    page.module = module;
    page.startTime = performance.now();
    status(cfg.name + ' is running. Click the picture to give it the keys.');
    $('start').textContent = 'Start again';
    added = module.listeners;
    try {
      await window['start_' + cfg.name](module);
    } catch (error) {
      if (page.module === module) died(error && error.message ? error.message : error);
      return;
    }
    if (page.module === module && running()) canvas.focus();
  };

  // The set-up form: folded on narrow screens, open beside the picture on wide ones.
  function foldSetUp() {
    const box = $('setup-box');
    if (box) box.open = !window.matchMedia('(max-width: 720px)').matches;
  }

  buildKeyRow();
  buildFileChoices();
  foldSetUp();
  // A start the user asks for (the button, Enter in the form, the address); the page may ask
  // first (page.mayStart).
  function requestStart() {
    if (page.mayStart && !page.mayStart()) {
      status('Not started: the set-up was not confirmed.' +
             (running() ? ' ' + cfg.name + ' runs on as it was.' : ''));
      return;
    }
    page.start(page.input ? page.input() : '');
  }
  $('setup').addEventListener('submit', (event) => {
    event.preventDefault();
    requestStart();
  });
  window.addEventListener('load', () => {
    setUpFromAddress();
    if (page.setUp) page.setUp();
    if (page.autoStart ? page.autoStart() : true) {
      requestStart();
    } else {
      status('Answer the program\'s questions and press "Start".');
    }
  });
})();
