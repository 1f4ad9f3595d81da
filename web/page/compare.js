// The comparison page: searchcompare's searches (the module comparetool, built from octile/,
// gridroute's engine and the tools' map readers) on a grid the user draws, loads or picks, the
// chosen methods animated side by side in lock-step, their figures in a table that grows run by
// run. Eight-connected moves: every expansion is a step. Four-connected moves (gridroute's four
// methods on its board over the grid, two expansions a frame, as searchcompare runs them): every
// frame is a step.
//
// The address keeps the set-up: ?grid=WxH.BITS (a drawn grid, its walls as bits, row by row,
// first bit lowest, base64url) or ?sample=KIND&size=WxH&seed=N, then &start=X,Y&goal=X,Y and
// &methods=NAME,NAME (searchcompare's short names), with &moves=4 for the four-connected set. A
// loaded file is not in the address.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  // The colours of searchcompare's pictures (gridroute's tile colours as bytes).
  const colour = {
    free: 'rgb(77,77,102)', blocked: 'rgb(51,51,77)', reached: 'rgb(89,128,26)',
    path: 'rgb(255,255,0)', start: 'rgb(0,255,0)', goal: 'rgb(255,0,0)', jump: 'rgb(0,0,0)',
  };
  const rgb = { free: [77, 77, 102], blocked: [51, 51, 77] };
  const kDefaultWidth = 48, kDefaultHeight = 32;
  const kSampleWidth = 96, kSampleHeight = 64;
  const kMaxSide = 1024;          // larger maps are refused: six panels of them would not fit memory
  const kMaxLinkedCells = 128 * 128;  // larger drawn grids are not put in the address

  const page = {
    tool: null, methods: [], moveSets: { 4: [], 8: [] }, moves: 8, grid: null, source: null, start: null, goal: null,
    runs: [], panels: [], animation: null, rows: [], runCount: 0, ready: false,
  };
  window.comparePage = page;

  function setStatus(text) { $('status').textContent = text; }

  // ---- the grid -------------------------------------------------------------------------

  function blankGrid(width, height) {
    return { width, height, blocked: new Uint8Array(width * height) };
  }

  const free = (x, y) => x >= 0 && y >= 0 && x < page.grid.width && y < page.grid.height &&
    !page.grid.blocked[y * page.grid.width + x];

  // The default endpoints: the first and the last cell, in reading order, of the largest patch of
  // free cells joined side to side (so that both move sets can go from one to the other); none
  // when every cell is a wall.
  function defaultEnds() {
    const g = page.grid, n = g.width * g.height;
    const patch = new Int32Array(n).fill(-1);
    let best = -1, bestSize = 0, bestFirst = -1, bestLast = -1;
    const queue = new Int32Array(n);
    for (let c = 0, id = 0; c < n; ++c) {
      if (g.blocked[c] || patch[c] >= 0) continue;
      let head = 0, tail = 0, last = c;
      queue[tail++] = c;
      patch[c] = id;
      while (head < tail) {
        const at = queue[head++], x = at % g.width;
        if (at > last) last = at;
        for (const next of [x > 0 ? at - 1 : -1, x < g.width - 1 ? at + 1 : -1, at - g.width, at + g.width]) {
          if (next >= 0 && next < n && !g.blocked[next] && patch[next] < 0) { patch[next] = id; queue[tail++] = next; }
        }
      }
      if (tail > bestSize) { best = id; bestSize = tail; bestFirst = c; bestLast = last; }
      ++id;
    }
    if (best < 0) return [null, null];
    const cell = (c) => ({ x: c % g.width, y: Math.floor(c / g.width) });
    return [cell(bestFirst), cell(bestLast)];
  }

  // Keeps the endpoints where they are when they are free cells of the grid, else the defaults.
  function placeEnds(start, goal) {
    const [first, last] = defaultEnds();
    page.start = start && free(start.x, start.y) ? start : first;
    page.goal = goal && free(goal.x, goal.y) &&
      !(page.start && goal.x === page.start.x && goal.y === page.start.y) ? goal
      : last && !(page.start && last.x === page.start.x && last.y === page.start.y) ? last : null;
  }

  // The module's grid, read back after it made or read one.
  function gridFromTool() {
    const t = page.tool;
    const width = t.ccall('web_compare_width', 'number', [], []);
    const height = t.ccall('web_compare_height', 'number', [], []);
    const at = t.ccall('web_compare_blocked', 'number', [], []);
    return { width, height, blocked: t.HEAPU8.slice(at, at + width * height) };
  }

  function useGrid(grid, source, start, goal) {
    page.grid = grid;
    page.source = source;
    placeEnds(start, goal);
    gridChanged();
  }

  function gridChanged() {
    page.toolGridStale = true;
    drawEditor();
    clearPanels();
    updateLink();
  }

  function sourceName() {
    const s = page.source, g = page.grid;
    if (s.kind === 'sample') return `${s.name} ${g.width}x${g.height} seed ${s.seed}${s.edited ? ', edited' : ''}`;
    if (s.kind === 'file') return s.name + (s.edited ? ', edited' : '');
    return `drawn ${g.width}x${g.height}`;
  }

  // ---- the address ----------------------------------------------------------------------

  function bitsText(blocked) {
    const bytes = new Uint8Array(Math.ceil(blocked.length / 8));
    blocked.forEach((b, i) => { if (b) bytes[i >> 3] |= 1 << (i & 7); });
    let binary = '';
    bytes.forEach((b) => { binary += String.fromCharCode(b); });
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function bitsOf(text, count) {
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    if (binary.length !== Math.ceil(count / 8)) return null;
    const blocked = new Uint8Array(count);
    for (let i = 0; i < count; ++i) blocked[i] = (binary.charCodeAt(i >> 3) >> (i & 7)) & 1;
    return blocked;
  }

  const boxOf = (m) => $(`method-${m.moves}-${m.name}`);
  const chosenMethods = () => page.moveSets[page.moves].filter((m) => boxOf(m).checked);
  function chosenNames() { return chosenMethods().map((m) => m.name); }

  function updateLink() {
    const s = page.source, g = page.grid, parts = [];
    let note = '';
    if (s.kind === 'sample' && !s.edited) {
      parts.push(`sample=${s.name}`, `size=${g.width}x${g.height}`, `seed=${s.seed}`);
    } else if (g.width * g.height <= kMaxLinkedCells) {
      parts.push(`grid=${g.width}x${g.height}.${bitsText(g.blocked)}`);
    } else {
      note = s.kind === 'file' ? 'The link does not hold a loaded map: load it again after opening the link.'
        : 'The link does not hold the walls of a grid this large.';
    }
    if (page.start) parts.push(`start=${page.start.x},${page.start.y}`);
    if (page.goal) parts.push(`goal=${page.goal.x},${page.goal.y}`);
    if (page.moves === 4) parts.push('moves=4');
    parts.push(`methods=${chosenNames().join(',')}`);
    const query = '?' + parts.join('&');
    history.replaceState(null, '', location.pathname + query);
    $('link').href = location.href;
    $('linknote').textContent = note;
  }

  const cellParam = (text) => {
    const m = /^(\d+),(\d+)$/.exec(text || '');
    return m ? { x: Number(m[1]), y: Number(m[2]) } : null;
  };

  // The set-up the address names, or the default: a blank grid.
  function restoreFromAddress() {
    const params = new URLSearchParams(location.search);
    const start = cellParam(params.get('start')), goal = cellParam(params.get('goal'));
    setMoves(params.get('moves') === '4' ? 4 : 8);
    if (params.has('methods')) {
      const names = params.get('methods').split(',');
      for (const m of page.moveSets[page.moves]) boxOf(m).checked = names.includes(m.name);
    }
    const gridText = /^(\d+)x(\d+)\.([A-Za-z0-9_-]*)$/.exec(params.get('grid') || '');
    if (gridText) {
      const width = Number(gridText[1]), height = Number(gridText[2]);
      let blocked = null;
      try { blocked = width * height <= kMaxLinkedCells ? bitsOf(gridText[3], width * height) : null; } catch (e) { /* bad text */ }
      if (width >= 1 && height >= 1 && blocked) {
        useGrid({ width, height, blocked }, { kind: 'drawn' }, start, goal);
        return;
      }
      setStatus('The grid in the address cannot be read: a blank grid instead.');
    } else if (params.has('sample')) {
      const size = /^(\d+)x(\d+)$/.exec(params.get('size') || '') || [0, kSampleWidth, kSampleHeight];
      const seed = Number(params.get('seed') || 1);
      $('sample').value = params.get('sample');
      $('seed').value = String(seed);
      if (makeSample(params.get('sample'), Number(size[1]), Number(size[2]), seed, start, goal)) return;
    }
    const g = blankGrid(kDefaultWidth, kDefaultHeight);
    useGrid(g, { kind: 'drawn' }, start || { x: 10, y: 15 }, goal || { x: 37, y: 15 });
  }

  function makeSample(kind, width, height, seed, start, goal) {
    if (Math.max(width, height) > kMaxSide) {
      setStatus(`The page shows maps of up to ${kMaxSide} cells a side.`);
      return false;
    }
    const error = page.tool.ccall('web_compare_sample', 'string', ['string', 'number', 'number', 'number'],
                                  [kind, width, height, seed]);
    if (error) {
      setStatus(error);
      return false;
    }
    page.toolGridStale = false;
    useGrid(gridFromTool(), { kind: 'sample', name: kind, seed }, start, goal);
    page.toolGridStale = false;
    return true;
  }

  // ---- the editor -----------------------------------------------------------------------

  function cellPixels(width, height, most) {
    return Math.max(1, Math.floor(Math.min(most / width, most / height)));
  }

  // The grid's walls at `px` pixels a cell.
  function groundImage(ctx, grid, px) {
    const image = ctx.createImageData(grid.width * px, grid.height * px);
    const data = image.data, rowBytes = grid.width * px * 4;
    for (let y = 0; y < grid.height; ++y) {
      for (let x = 0; x < grid.width; ++x) {
        const c = grid.blocked[y * grid.width + x] ? rgb.blocked : rgb.free;
        for (let dy = 0; dy < px; ++dy) {
          let at = (y * px + dy) * rowBytes + x * px * 4;
          for (let dx = 0; dx < px; ++dx, at += 4) {
            data[at] = c[0]; data[at + 1] = c[1]; data[at + 2] = c[2]; data[at + 3] = 255;
          }
        }
      }
    }
    return image;
  }

  function drawEditor() {
    const canvas = $('grid'), g = page.grid;
    const px = cellPixels(g.width, g.height, 720);
    canvas.width = g.width * px;
    canvas.height = g.height * px;
    const ctx = canvas.getContext('2d');
    ctx.putImageData(groundImage(ctx, g, px), 0, 0);
    if (px >= 6) {  // grid lines where cells are large enough to show them
      ctx.strokeStyle = 'rgba(0,0,0,0.15)';
      ctx.lineWidth = 1;
      ctx.beginPath();
      for (let x = 1; x < g.width; ++x) { ctx.moveTo(x * px + 0.5, 0); ctx.lineTo(x * px + 0.5, canvas.height); }
      for (let y = 1; y < g.height; ++y) { ctx.moveTo(0, y * px + 0.5); ctx.lineTo(canvas.width, y * px + 0.5); }
      ctx.stroke();
    }
    drawEnds(ctx, px);
    $('gridfacts').textContent = `${sourceName()}: ${g.width} × ${g.height} cells; start ` +
      (page.start ? `(${page.start.x}, ${page.start.y})` : 'none') + ', goal ' +
      (page.goal ? `(${page.goal.x}, ${page.goal.y})` : 'none');
  }

  // The start and the goal, ringed where cells are small, as in searchcompare's pictures.
  function drawEnds(ctx, px) {
    for (const [end, c] of [[page.start, colour.start], [page.goal, colour.goal]]) {
      if (!end) continue;
      ctx.fillStyle = c;
      ctx.fillRect(end.x * px, end.y * px, px, px);
      if (px < 9) {
        ctx.strokeStyle = c;
        ctx.lineWidth = 2.5;
        ctx.beginPath();
        ctx.arc(end.x * px + px / 2, end.y * px + px / 2, 4.25, 0, 2 * Math.PI);
        ctx.stroke();
      }
    }
  }

  function cellAt(canvas, event) {
    const rect = canvas.getBoundingClientRect(), g = page.grid;
    const x = Math.floor((event.clientX - rect.left) / rect.width * g.width);
    const y = Math.floor((event.clientY - rect.top) / rect.height * g.height);
    return { x: Math.min(g.width - 1, Math.max(0, x)), y: Math.min(g.height - 1, Math.max(0, y)) };
  }

  const same = (a, b) => a && b && a.x === b.x && a.y === b.y;

  // Walls drawn or erased along the way the pointer went (every cell between two events), the
  // endpoints dragged; a finger does the same as the mouse.
  function setUpEditor() {
    const canvas = $('grid');
    let drag = null;
    canvas.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* a pointer no longer down */ }
      const cell = cellAt(canvas, event);
      if (same(cell, page.start)) drag = { what: 'start' };
      else if (same(cell, page.goal)) drag = { what: 'goal' };
      else drag = { what: 'wall', wall: page.grid.blocked[cell.y * page.grid.width + cell.x] ? 0 : 1 };
      drag.last = cell;
      drag.changed = false;
      paint(cell);
    });
    const paint = (cell) => {
      const g = page.grid;
      if (drag.what === 'wall') {
        const at = cell.y * g.width + cell.x;
        if (same(cell, page.start) || same(cell, page.goal) || g.blocked[at] === drag.wall) return;
        g.blocked[at] = drag.wall;
        drag.changed = true;
      } else {
        const other = drag.what === 'start' ? page.goal : page.start;
        if (!free(cell.x, cell.y) || same(cell, other) || same(cell, page[drag.what])) return;
        page[drag.what] = cell;
        drag.changed = true;
      }
      drawEditor();
    };
    canvas.addEventListener('pointermove', (event) => {
      if (!drag) return;
      const to = cellAt(canvas, event);
      let { x, y } = drag.last;
      // Every cell on the line from the last cell to this one, so a fast stroke leaves no gaps.
      const dx = Math.abs(to.x - x), dy = -Math.abs(to.y - y);
      const sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
      let err = dx + dy;
      while (x !== to.x || y !== to.y) {
        const e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
        paint({ x, y });
        if (drag.what !== 'wall' && !same(page[drag.what], { x, y })) break;  // an endpoint stops at a wall
      }
      drag.last = to;
    });
    const end = () => {
      if (!drag) return;
      if (drag.changed) {
        if (drag.what === 'wall') page.source.edited = true;
        if (drag.what === 'wall') gridChanged(); else { clearPanels(); updateLink(); drawEditor(); }
      }
      drag = null;
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
  }

  // ---- runs and panels ------------------------------------------------------------------

  function clearPanels() {
    stopAnimation();
    page.panels = [];
    $('panels').textContent = '';
    setButtons();
  }

  function pushGrid() {
    if (!page.toolGridStale) return;
    const g = page.grid;
    page.tool.ccall('web_compare_set_grid', 'number', ['number', 'number', 'array'], [g.width, g.height, g.blocked]);
    page.toolGridStale = false;
  }

  function traceList(list) {
    const t = page.tool;
    const at = t.ccall('web_compare_trace', 'number', ['number'], [list]);
    const size = t.ccall('web_compare_trace_size', 'number', ['number'], [list]);
    return t.HEAP32.slice(at >> 2, (at >> 2) + size);
  }

  function run() {
    const chosen = chosenMethods();
    if (!chosen.length) { setStatus('Choose at least one method.'); return; }
    if (!page.start || !page.goal) { setStatus('The grid has no free cell for the start or the goal.'); return; }
    clearPanels();
    pushGrid();
    const { start, goal } = page;
    const results = [];
    for (const m of chosen) {
      const figures = JSON.parse(m.moves === 8
        ? page.tool.ccall('web_compare_run', 'string', ['number', 'number', 'number', 'number', 'number'],
                          [m.index, start.x, start.y, goal.x, goal.y])
        : page.tool.ccall('web_compare_run4', 'string', ['number', 'number', 'number', 'number', 'number', 'number'],
                          [m.index, start.x, start.y, goal.x, goal.y, 2]));
      if (figures.error) { setStatus(figures.error); return; }
      results.push({ method: m, figures, expanded: traceList(0), generated: traceList(1),
                     generatedBefore: traceList(2), path: traceList(3), frameEnds: traceList(4) });
    }
    page.runCount += 1;
    const set = { run: page.runCount, map: sourceName(), moves: page.moves, start, goal, grid: page.grid };
    const px = cellPixels(page.grid.width, page.grid.height, 420);
    for (const r of results) page.panels.push(makePanel(r, set, px));
    page.animation = { shown: 0, owed: 0, last: null, paused: false, set,
                       total: Math.max(1, ...results.map((r) => steps(r))), logged: false };
    setStatus(`Run ${set.run}: ${results.length} ${results.length === 1 ? 'method' : 'methods'} from ` +
              `(${start.x}, ${start.y}) to (${goal.x}, ${goal.y}).`);
    setButtons();
    requestAnimationFrame(frame);
  }

  // A search's steps: its expansions (eight-connected), or its frames (four-connected).
  const steps = (r) => (r.method.moves === 8 ? r.expanded.length : r.frameEnds.length);
  // The cells reached after `n` steps.
  const reachedAfter = (r, n) => (r.method.moves === 8 ? Math.min(n, r.expanded.length)
    : n === 0 ? 0 : r.frameEnds[Math.min(n, r.frameEnds.length) - 1]);

  function makePanel(result, set, px) {
    const figure = document.createElement('figure');
    figure.className = 'panel';
    figure.dataset.method = result.method.name;
    const canvas = document.createElement('canvas');
    canvas.width = set.grid.width * px;
    canvas.height = set.grid.height * px;
    const caption = document.createElement('figcaption');
    figure.append(canvas, caption);
    $('panels').append(figure);
    const ctx = canvas.getContext('2d');
    ctx.putImageData(groundImage(ctx, set.grid, px), 0, 0);
    const panel = { ...result, figure, canvas, caption, ctx, px, set, drawn: 0, finished: false };
    drawPanel(panel, 0);
    return panel;
  }

  // The panel after `shown` expansions: the cells expanded so far, the jump points found so far
  // (a dark dot), and once finished the path through the cells' centres.
  function drawPanel(p, shown) {
    const { ctx, px, set } = p, w = set.grid.width;
    const n = Math.min(shown, steps(p)), reached = reachedAfter(p, n);
    ctx.fillStyle = colour.reached;
    for (let k = p.drawn; k < reached; ++k) {
      const c = p.expanded[k];
      ctx.fillRect((c % w) * px, Math.floor(c / w) * px, px, px);
    }
    p.drawn = reached;
    p.finished = n === steps(p);
    if (p.method.marksJumpPoints) {
      const dot = Math.max(1, Math.floor(px / 3)), off = Math.floor((px - dot) / 2);
      const count = p.finished ? p.generated.length : p.generatedBefore[n];
      ctx.fillStyle = colour.jump;
      for (let k = 0; k < count; ++k) {
        const c = p.generated[k];
        ctx.fillRect((c % w) * px + off, Math.floor(c / w) * px + off, dot, dot);
      }
    }
    const ends = (withRings) => {
      for (const [end, c] of [[set.start, colour.start], [set.goal, colour.goal]]) {
        ctx.fillStyle = c;
        ctx.fillRect(end.x * px, end.y * px, px, px);
        if (withRings && px < 9) {
          ctx.strokeStyle = c;
          ctx.lineWidth = 2.5;
          ctx.beginPath();
          ctx.arc(end.x * px + px / 2, end.y * px + px / 2, 4.25, 0, 2 * Math.PI);
          ctx.stroke();
        }
      }
    };
    if (p.finished && p.method.moves === 4) {  // gridroute paints the path's tiles
      ctx.fillStyle = colour.path;
      for (const c of p.path) ctx.fillRect((c % w) * px, Math.floor(c / w) * px, px, px);
    }
    ends(false);
    if (p.finished && p.path.length && p.method.moves === 8) {
      ctx.strokeStyle = colour.path;
      ctx.lineWidth = Math.max(1.5, px / 3);
      ctx.lineJoin = 'round';
      ctx.lineCap = 'round';
      ctx.beginPath();
      p.path.forEach((c, i) => {
        const x = (c % w + 0.5) * px, y = (Math.floor(c / w) + 0.5) * px;
        if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
      });
      ctx.stroke();
    }
    if (p.finished) ends(true);
    caption(p, n);
  }

  function caption(p, n) {
    const f = p.figures;
    const lines = [[p.method.label, 'method']];
    if (p.method.moves === 4) {
      if (!p.finished) {
        lines.push(['searching', 'length'], [`frames: ${n}`, 'frames']);
      } else {
        lines.push([f.found ? `path tiles: ${f.pathTiles}` : 'no path', 'length'],
                   [`expansions: ${f.expansions}`, 'expansions'], [`frames: ${f.frames}`, 'frames'],
                   [`time: ${f.milliseconds.toFixed(2)} ms`, 'time']);
        Object.assign(p.figure.dataset, {
          found: f.found ? 'yes' : 'no', length: f.found ? String(f.pathTiles) : 'no path',
          expansions: String(f.expansions), frames: String(f.frames), ms: f.milliseconds.toFixed(2),
        });
      }
    } else if (!p.finished) {
      lines.push(['searching', 'length'], [`expansions: ${n}`, 'expansions']);
    } else {
      lines.push([f.found ? `length: ${f.length}` : 'no path', 'length']);
      if (f.found) lines.push([`${f.straight} straight, ${f.diagonal} diagonal steps`, 'steps']);
      lines.push([`expansions: ${f.expansions}`, 'expansions'],
                 [`time: ${(f.microseconds / 1000).toFixed(3)} ms`, 'time']);
      Object.assign(p.figure.dataset, {
        found: f.found ? 'yes' : 'no', length: f.found ? f.length : 'no path',
        expansions: String(f.expansions), ms: (f.microseconds / 1000).toFixed(3),
      });
    }
    p.caption.textContent = '';
    for (const [text, kind] of lines) {
      const line = document.createElement('span');
      line.className = kind;
      line.textContent = text;
      p.caption.append(line);
    }
  }

  function rate() { return 2 ** Number($('pace').value); }

  function showPace() {
    $('pacetext').textContent = `${rate()} ${page.moves === 8 ? 'expansions' : 'frames'} a second`;
  }

  // Lock-step: every panel shows its search after the same number of expansions.
  function advance(steps) {
    const a = page.animation;
    a.shown = Math.min(a.total, a.shown + steps);
    for (const p of page.panels) drawPanel(p, a.shown);
    if (a.shown >= a.total && !a.logged) {
      a.logged = true;
      logRows(a.set);
      setStatus(`Run ${a.set.run} finished.`);
    }
    setButtons();
  }

  function frame(now) {
    const a = page.animation;
    if (!a || a.shown >= a.total) return;
    if (a.paused) { a.last = null; return; }
    if (a.last !== null) a.owed += (now - a.last) / 1000 * rate();
    a.last = now;
    const steps = Math.floor(a.owed);
    a.owed -= steps;
    if (steps > 0) advance(steps);
    if (a.shown < a.total) requestAnimationFrame(frame);
  }

  function stopAnimation() { page.animation = null; }

  function setButtons() {
    const a = page.animation, going = a && a.shown < a.total;
    $('pause').disabled = !going;
    $('pause').textContent = a && a.paused ? 'Resume' : 'Pause';
    $('step').disabled = !going;
    $('finish').disabled = !going;
    $('png').disabled = !page.panels.length;
    $('csv').disabled = !page.rows.length;
  }

  // ---- the table and the downloads ------------------------------------------------------

  const csvField = (text) => (/[,"]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text);
  const kCsvHeader = 'run,map,moves,start_x,start_y,goal_x,goal_y,method,found,length,straight,diagonal,' +
    'path_tiles,expansions,generated,frames,microseconds';

  function logRows(set) {
    const head = $('runs').tHead;
    if (!head.rows.length) {  // the CSV's columns
      const row = head.insertRow();
      for (const name of kCsvHeader.split(',')) {
        const cell = document.createElement('th');
        cell.textContent = name.replace(/_/g, ' ');
        row.append(cell);
      }
    }
    const body = $('runs').tBodies[0];
    for (const p of page.panels) {
      const f = p.figures, eight = set.moves === 8;
      const cells = [set.run, set.map, set.moves, set.start.x, set.start.y, set.goal.x, set.goal.y, p.method.label,
                     f.found ? 'yes' : 'no', eight && f.found ? f.length : '', eight ? f.straight : '',
                     eight ? f.diagonal : '', !eight && f.found ? f.pathTiles : '', f.expansions,
                     eight ? f.generated : '', eight ? '' : f.frames,
                     (eight ? f.microseconds : f.milliseconds * 1000).toFixed(3)].map(String);
      page.rows.push(cells.map(csvField).join(','));
      const row = body.insertRow();
      for (const text of cells) row.insertCell().textContent = text;
    }
    $('runs').hidden = false;
  }

  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // The panels side by side on white, each with its caption, under a title, over a legend of the
  // colours, as one picture.
  function panelsPicture() {
    const margin = 16, gap = 24, titleHeight = 30, legendHeight = 24, lineHeight = 17;
    const lines = Math.max(...page.panels.map((p) => p.caption.children.length));
    const captionHeight = 12 + lines * lineHeight;
    const first = page.panels[0].canvas;
    const cellWidth = Math.max(first.width, 220);
    const out = document.createElement('canvas');
    out.width = 2 * margin + page.panels.length * cellWidth + (page.panels.length - 1) * gap;
    out.height = margin + titleHeight + first.height + captionHeight + legendHeight + margin;
    const ctx = out.getContext('2d');
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, out.width, out.height);
    ctx.fillStyle = '#000';
    ctx.font = 'bold 16px sans-serif';
    const set = page.panels[0].set;
    ctx.fillText(`${set.map}: start (${set.start.x}, ${set.start.y}), goal (${set.goal.x}, ${set.goal.y}); ` +
                 (set.moves === 8 ? 'eight-connected moves, no corner cutting'
                   : "four-connected moves on gridroute's board, 2 expansions a frame"), margin, margin + 16);
    page.panels.forEach((p, k) => {
      const x = margin + k * (cellWidth + gap), y = margin + titleHeight;
      ctx.drawImage(p.canvas, x + Math.floor((cellWidth - p.canvas.width) / 2), y);
      ctx.fillStyle = '#000';
      [...p.caption.children].forEach((line, i) => {
        ctx.font = i === 0 ? 'bold 14px sans-serif' : '13px sans-serif';
        ctx.fillText(line.textContent, x, y + p.canvas.height + 18 + lineHeight * i, cellWidth);
      });
    });
    const legend = [['free', colour.free], ['blocked', colour.blocked],
                    [set.moves === 8 ? 'expanded' : 'reached', colour.reached], ['path', colour.path],
                    ['start', colour.start], ['goal', colour.goal]];
    if (set.moves === 8) legend.push(['jump point', null]);
    let at = margin;
    const top = out.height - margin - legendHeight + 4;
    ctx.font = '12px sans-serif';
    for (const [name, swatch] of legend) {
      ctx.strokeStyle = 'rgb(136,136,136)';
      if (swatch) {
        ctx.fillStyle = swatch;
        ctx.fillRect(at, top, 14, 14);
        ctx.strokeRect(at + 0.5, top + 0.5, 13, 13);
      } else {
        ctx.fillStyle = colour.jump;
        ctx.fillRect(at + 4, top + 4, 6, 6);
      }
      ctx.fillStyle = '#000';
      ctx.fillText(name, at + 20, top + 12);
      at += 20 + ctx.measureText(name).width + 18;
    }
    return out;
  }

  // ---- the batch ------------------------------------------------------------------------
  // A map and its scenario file, every scenario searched with the chosen eight-connected methods
  // in a Web Worker (batch.js, a module of its own); Stop ends the worker. What the page shows
  // comes from the module's report: the match line, the summary, the means per bucket, the CSV.

  // The colours of searchcompare's plot, by method (its pictures' palette).
  const methodColours = ['rgb(0,114,178)', 'rgb(230,159,0)', 'rgb(0,158,115)', 'rgb(213,94,0)',
                         'rgb(204,121,167)', 'rgb(86,180,233)', 'rgb(0,0,0)'];
  const batch = { worker: null, report: null, began: 0, mapName: '' };
  page.batch = batch;

  function batchButtons() {
    $('batchrun').disabled = !!batch.worker;
    $('batchsamplerun').disabled = !!batch.worker;
    $('batchstop').disabled = !batch.worker;
    $('batchcsv').disabled = !batch.report;
  }

  function endWorker() {
    if (batch.worker) batch.worker.terminate();
    batch.worker = null;
    batchButtons();
  }

  function duration(seconds) {
    if (seconds < 60) return `${Math.max(1, Math.round(seconds))} s`;
    const minutes = Math.round(seconds / 60);
    return minutes < 60 ? `${minutes} min` : `${Math.floor(minutes / 60)} h ${minutes % 60} min`;
  }

  function clearBatch() {
    batch.report = null;
    $('batchline').textContent = '';
    $('batchmatch').textContent = '';
    $('batchsummary').hidden = true;
    $('batchsummary').tBodies[0].textContent = '';
    $('batchplot').hidden = true;
  }

  // The batch of the two files chosen, or (`sample` true) of samplemaps' map and scenarios as
  // the form sets them.
  async function startBatch(sample) {
    const mapFile = $('batchmap').files[0], scenarioFile = $('batchscen').files[0];
    const methods = page.moveSets[8].filter((m) => boxOf(m).checked).map((m) => m.index);
    endWorker();
    clearBatch();
    $('batchprogress').textContent = '';
    if (!sample && (!mapFile || !scenarioFile)) {
      $('batchline').textContent = 'Choose a map and its scenario file.';
      return;
    }
    if (!methods.length) { $('batchline').textContent = 'Choose at least one eight-connected method above.'; return; }
    let message, transfer = [];
    if (sample) {
      const side = Number($('batchside').value), count = Math.max(0, parseInt($('batchcount').value, 10) || 0);
      const seed = Math.max(0, parseInt($('batchseed').value, 10) || 0), kind = $('batchsample').value;
      const name = `${kind}-${side}x${side}-${seed}.map`;
      message = { sample: { kind, width: side, height: side, count, seed, name }, methods };
      batch.mapName = name;
    } else {
      const [mapBytes, scenarioBytes] = await Promise.all([mapFile.arrayBuffer(), scenarioFile.arrayBuffer()]);
      message = { map: { name: mapFile.name, bytes: mapBytes },
                  scenarios: { name: scenarioFile.name, bytes: scenarioBytes }, methods };
      transfer = [mapBytes, scenarioBytes];
      batch.mapName = mapFile.name;
    }
    const worker = new Worker('batch.js');
    batch.worker = worker;
    batch.methods = methods;
    batch.began = performance.now();
    batchButtons();
    $('batchprogress').textContent = 'Reading the files…';
    worker.onmessage = (event) => {
      if (worker !== batch.worker) return;  // a worker ended since
      const m = event.data;
      if (m.error) {
        $('batchline').textContent = m.error;
        $('batchprogress').textContent = 'The batch did not run.';
        endWorker();
      } else if (m.making) {
        $('batchprogress').textContent = `Making ${batch.mapName} and its scenarios…`;
      } else if (m.loaded) {
        const notes = [...m.loaded.problems];
        if (m.loaded.notSearched > 5) {
          notes.push(`${m.loaded.notSearched - 5} more scenarios with an end off the map or blocked`);
        }
        if (m.loaded.note) notes.push('warning: ' + m.loaded.note);
        $('batchline').textContent = notes.join('\n');
        batch.began = performance.now();
        showProgress(0, m.loaded.scenarios * methods.length);
      } else if (m.report) {
        endWorker();
        showReport(m.report, performance.now() - batch.began);
      } else {
        showProgress(m.done, m.total);
      }
    };
    worker.onerror = (event) => {
      if (worker !== batch.worker) return;
      event.preventDefault();
      $('batchline').textContent = `The batch stopped: ${event.message || 'the worker failed'}`;
      endWorker();
    };
    worker.postMessage(message, transfer);
  }

  // "Searches: 1200 of 6000 (20%), about 12 s left"
  function showProgress(done, total) {
    batch.done = done;
    batch.total = total;
    const seconds = (performance.now() - batch.began) / 1000;
    let left = '';
    if (done > 0 && done < total && seconds > 0.5) left = `, about ${duration(seconds * (total - done) / done)} left`;
    $('batchprogress').textContent = `Searches: ${done} of ${total} (${Math.floor(100 * done / Math.max(1, total))}%)` +
      left;
  }

  function stopBatch() {
    if (!batch.worker) return;
    endWorker();
    $('batchprogress').textContent = `Stopped after ${batch.done || 0} of ${batch.total || 0} searches.`;
  }

  function showReport(report, ms) {
    batch.report = report;
    $('batchprogress').textContent = `Searches: ${batch.total} of ${batch.total}, in ${(ms / 1000).toFixed(2)} s.`;
    $('batchmatch').textContent = report.matchLine;
    const body = $('batchsummary').tBodies[0];
    body.textContent = '';
    for (const row of report.summary) {
      const tr = body.insertRow();
      tr.dataset.method = String(row.method);
      for (const text of [row.label, row.solved, row.meanExpansions, row.seconds]) tr.insertCell().textContent = text;
    }
    $('batchsummary').hidden = false;
    drawBatchPlot(report.buckets, batch.mapName);
    batchButtons();
  }

  // Mean expansions per bucket on a log scale, and mean search time per bucket beside it, a line
  // per method in its colour, as searchcompare's plot draws them.
  function drawBatchPlot(methods, title) {
    const canvas = $('batchplot');
    const buckets = [...new Set(methods.flatMap((m) => m.buckets.map((b) => b.bucket)))].sort((a, b) => a - b);
    const margin = 16, plotWidth = 380, plotHeight = 260, left = 64, gap = 84, top = 58;
    const legendRows = Math.ceil(methods.length / 3);
    canvas.width = left + plotWidth + gap + plotWidth + margin;
    canvas.height = top + plotHeight + 44 + legendRows * 20 + margin;
    canvas.hidden = false;
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = '#000';
    ctx.font = 'bold 15px sans-serif';
    ctx.fillText(`${title}: per bucket`, margin, margin + 12);
    const value = (m, bucket, key) => {
      const b = m.buckets.find((x) => x.bucket === bucket);
      return b && b.searched > 0 ? b[key] : null;
    };
    const xOf = (x0, i) => (buckets.length <= 1 ? x0 + plotWidth / 2
      : x0 + 12 + i * (plotWidth - 24) / (buckets.length - 1));
    const panel = (x0, key, axis) => {
      ctx.strokeStyle = 'rgb(224,224,224)';
      ctx.fillStyle = '#000';
      ctx.font = '11px sans-serif';
      ctx.lineWidth = 1;
      for (const t of axis.ticks) {
        const y = Math.round(axis.y(t.value)) + 0.5;
        ctx.strokeStyle = t.label ? 'rgb(224,224,224)' : 'rgb(240,240,240)';
        ctx.beginPath(); ctx.moveTo(x0, y); ctx.lineTo(x0 + plotWidth, y); ctx.stroke();
        if (t.label) ctx.fillText(t.label, x0 - 6 - ctx.measureText(t.label).width, y + 4);
      }
      ctx.strokeStyle = 'rgb(136,136,136)';
      ctx.strokeRect(x0 + 0.5, top + 0.5, plotWidth - 1, plotHeight - 1);
      const step = Math.max(1, Math.ceil(buckets.length / 12));
      buckets.forEach((bucket, i) => {
        if (i % step) return;
        const text = String(bucket);
        ctx.fillText(text, xOf(x0, i) - ctx.measureText(text).width / 2, top + plotHeight + 14);
      });
      ctx.font = '12px sans-serif';
      ctx.fillText('bucket', x0 + plotWidth / 2 - 18, top + plotHeight + 30);
      ctx.fillText(axis.title, x0, top - 8);
      methods.forEach((m) => {
        ctx.strokeStyle = ctx.fillStyle = methodColours[m.method % methodColours.length];
        ctx.lineWidth = 2.5;
        ctx.beginPath();
        let drawing = false;
        buckets.forEach((bucket, i) => {
          const v = value(m, bucket, key);
          if (v === null || !(axis.shows(v))) { drawing = false; return; }
          const x = xOf(x0, i), y = axis.y(v);
          if (drawing) ctx.lineTo(x, y); else ctx.moveTo(x, y);
          drawing = true;
        });
        ctx.stroke();
        buckets.forEach((bucket, i) => {
          const v = value(m, bucket, key);
          if (v === null || !axis.shows(v)) return;
          ctx.beginPath();
          ctx.arc(xOf(x0, i), axis.y(v), 3.5, 0, 2 * Math.PI);
          ctx.fill();
        });
      });
    };
    // Expansions: whole decades on a log scale, minor ticks where there are few of them.
    const expansions = methods.flatMap((m) => buckets.map((b) => value(m, b, 'meanExpansions')))
      .filter((v) => v !== null && v > 0);
    let first = 0, last = 1;
    if (expansions.length) {
      first = Math.floor(Math.log10(Math.min(...expansions)));
      last = Math.max(first + 1, Math.ceil(Math.log10(Math.max(...expansions))));
    }
    const logTicks = [];
    for (let k = first; k <= last; ++k) {
      logTicks.push({ value: 10 ** k, label: k >= 0 && k <= 5 ? String(10 ** k) : `1e${k}` });
      for (let m = 2; last - first <= 6 && k < last && m <= 9; ++m) logTicks.push({ value: m * 10 ** k, label: '' });
    }
    panel(left, 'meanExpansions', {
      title: 'mean expansions (nodes, log scale)', ticks: logTicks, shows: (v) => v > 0,
      y: (v) => top + plotHeight - (Math.log10(v) - first) / (last - first) * plotHeight,
    });
    // Time: from 0, in steps of 1, 2 or 5 times a power of ten.
    const high = Math.max(0, ...methods.flatMap((m) => buckets.map((b) => value(m, b, 'meanMicroseconds') || 0)));
    const [divisor, unit] = high >= 1e7 ? [1e6, 's'] : high >= 1e4 ? [1e3, 'ms'] : [1, 'µs'];
    const shown = high / divisor;
    let step = 1;
    if (shown > 0) {
      const raw = shown / 5, power = 10 ** Math.floor(Math.log10(raw));
      step = raw / power <= 1 ? power : raw / power <= 2 ? 2 * power : raw / power <= 5 ? 5 * power : 10 * power;
    }
    const steps = Math.max(1, Math.ceil(shown * 1.04 / step)), topValue = steps * step * divisor;
    const timeTicks = [];
    for (let k = 0; k <= steps; ++k) timeTicks.push({ value: k * step * divisor, label: String(+(k * step).toPrecision(6)) });
    panel(left + plotWidth + gap, 'meanMicroseconds', {
      title: `mean search time (${unit})`, ticks: timeTicks, shows: () => true,
      y: (v) => top + plotHeight - v / topValue * plotHeight,
    });
    // The legend: a line of each method's colour and its label.
    ctx.font = '12px sans-serif';
    methods.forEach((m, k) => {
      const x = left + (k % 3) * 270, y = top + plotHeight + 48 + Math.floor(k / 3) * 20;
      ctx.strokeStyle = ctx.fillStyle = methodColours[m.method % methodColours.length];
      ctx.lineWidth = 2.5;
      ctx.beginPath(); ctx.moveTo(x, y); ctx.lineTo(x + 24, y); ctx.stroke();
      ctx.fillStyle = '#000';
      ctx.fillText(m.label, x + 30, y + 4);
    });
  }

  function setUpBatch() {
    $('batchform').addEventListener('submit', (event) => { event.preventDefault(); startBatch(false); });
    $('batchsamplerun').addEventListener('click', () => startBatch(true));
    // Enter in the sample's fields runs the sample, not the files.
    for (const id of ['batchcount', 'batchseed']) {
      $(id).addEventListener('keydown', (event) => {
        if (event.key !== 'Enter') return;
        event.preventDefault();
        if (!batch.worker) startBatch(true);
      });
    }
    $('batchstop').addEventListener('click', stopBatch);
    $('batchcsv').addEventListener('click', () => {
      if (!batch.report) return;
      const base = batch.mapName.replace(/\.[^.]*$/, '') || 'batch';
      download(new Blob([batch.report.csv], { type: 'text/csv' }), `${base}-batch.csv`);
    });
    batchButtons();
  }

  // ---- the form -------------------------------------------------------------------------

  async function loadFile() {
    const input = $('mapfile');
    $('fileline').textContent = '';
    if (!input.files.length) return;
    const file = input.files[0];
    const name = file.name.replace(/[\/]/g, '_');
    const path = '/' + name;
    page.tool.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    const error = page.tool.ccall('web_compare_read_map', 'string', ['string'], [path]);
    page.tool.FS.unlink(path);
    if (error) { $('fileline').textContent = error; return; }
    const grid = gridFromTool();
    if (Math.max(grid.width, grid.height) > kMaxSide) {
      $('fileline').textContent = `${name}: ${grid.width} × ${grid.height} cells; the page shows maps of up to ${kMaxSide} cells a side`;
      page.toolGridStale = true;
      return;
    }
    useGrid(grid, { kind: 'file', name }, null, null);
    page.toolGridStale = false;
  }

  // The move set: its methods shown, the other set's hidden.
  function setMoves(moves) {
    page.moves = moves;
    page.methods = page.moveSets[moves];
    $('moves' + moves).checked = true;
    $('methods8').hidden = moves !== 8;
    $('methods4').hidden = moves !== 4;
    showPace();
  }

  function setUpForm() {
    for (const moves of [8, 4]) {
      const list = $('methods' + moves);
      const lines = page.tool.ccall('web_compare_methods', 'string', ['number'], [moves]).trimEnd().split('\n');
      lines.forEach((line, index) => {
        const [label, name] = line.split('\t');
        const m = {
          index, label, name, moves,
          marksJumpPoints: moves === 8 &&
            page.tool.ccall('web_compare_method_marks_jump_points', 'number', ['number'], [index]) === 1,
        };
        page.moveSets[moves].push(m);
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.id = `method-${moves}-${name}`;
        box.checked = true;
        box.addEventListener('change', () => { updateLink(); });
        const labelElement = document.createElement('label');
        labelElement.append(box, ' ' + label);
        list.append(labelElement);
      });
    }
    page.methods = page.moveSets[8];
    for (const moves of [8, 4]) {
      $('moves' + moves).addEventListener('change', () => { setMoves(moves); clearPanels(); updateLink(); });
    }
    $('controls').addEventListener('submit', (event) => { event.preventDefault(); run(); });
    $('pause').addEventListener('click', () => {
      const a = page.animation;
      if (!a) return;
      a.paused = !a.paused;
      setButtons();
      if (!a.paused) requestAnimationFrame(frame);
    });
    $('step').addEventListener('click', () => {
      const a = page.animation;
      if (!a) return;
      a.paused = true;
      advance(1);
    });
    $('finish').addEventListener('click', () => { if (page.animation) advance(page.animation.total); });
    $('pace').addEventListener('input', showPace);
    $('clear').addEventListener('click', () => {
      useGrid(blankGrid(page.grid.width, page.grid.height), { kind: 'drawn' }, page.start, page.goal);
    });
    $('blank').addEventListener('click', () => {
      useGrid(blankGrid(kDefaultWidth, kDefaultHeight), { kind: 'drawn' }, { x: 10, y: 15 }, { x: 37, y: 15 });
    });
    $('makesample').addEventListener('click', () => {
      makeSample($('sample').value, kSampleWidth, kSampleHeight, Math.max(0, parseInt($('seed').value, 10) || 0),
                 null, null);
    });
    $('mapfile').addEventListener('change', loadFile);
    $('png').addEventListener('click', () => {
      panelsPicture().toBlob((blob) => download(blob, `compare-run${page.panels[0].set.run}.png`), 'image/png');
    });
    $('csv').addEventListener('click', () => {
      download(new Blob([kCsvHeader + '\n' + page.rows.join('\n') + '\n'], { type: 'text/csv' }), 'compare-runs.csv');
    });
    showPace();
  }

  async function main() {
    try {
      page.tool = await window.start_comparetool({ locateFile: (p) => p });
    } catch (error) {
      setStatus(`The search module did not load: ${error}`);
      return;
    }
    setUpForm();
    setUpEditor();
    setUpBatch();
    restoreFromAddress();
    setButtons();
    if (!$('status').textContent || $('status').textContent.startsWith('Loading')) {
      setStatus('Draw walls, drag the start (green) and the goal (red), then Run.');
    }
    page.ready = true;
  }

  main();
})();
