// The comparison page in headless chromium, against the native searchcompare of the build.
// Run by tests/web/run.sh (VIEWERS_SITE: the site folder, VIEWERS_NATIVE_RUN: the native build's
// run folder; searchcompare is in its tools folder beside it).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import { serveSite, startBrowser } from './browser.mjs';

const siteFolder = process.env.VIEWERS_SITE;
const searchcompare = path.join(process.env.VIEWERS_NATIVE_RUN, '..', 'tools', 'searchcompare');

let site;
let browser;
before(async () => {
  site = await serveSite(siteFolder);
  browser = await startBrowser();
});
after(async () => {
  await browser.close();
  await site.close();
});

async function openCompare(query = '') {
  const page = await browser.context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  await page.goto(site.url + 'compare/' + query);
  await page.waitForFunction(() => window.comparePage && comparePage.ready, null, { timeout: 30000 });
  return page;
}

// The page's grid as a text grid ('#' walls, '.' free), its endpoints and chosen methods.
const setUp = (page) => page.evaluate(() => {
  const g = comparePage.grid;
  const rows = [];
  for (let y = 0; y < g.height; ++y) {
    let row = '';
    for (let x = 0; x < g.width; ++x) row += g.blocked[y * g.width + x] ? '#' : '.';
    rows.push(row);
  }
  return { text: rows.join('\n') + '\n', start: comparePage.start, goal: comparePage.goal,
           moves: comparePage.moves,
           methods: comparePage.methods.filter((m) => document.getElementById(`method-${m.moves}-${m.name}`).checked)
             .map((m) => m.label) };
});

// Runs the chosen methods to the end; the figures under each panel, by method label.
async function runToEnd(page) {
  const before = await page.evaluate(() => comparePage.rows.length);
  await page.locator('#run').click();
  await page.locator('#finish').click();
  await page.waitForFunction((n) => comparePage.rows.length > n, before);
  return page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#panels .panel')].map((p) => [
    p.querySelector('.method').textContent,
    { length: p.dataset.length, expansions: Number(p.dataset.expansions),
      lengthLine: p.querySelector('.length').textContent + '; ' + p.querySelector('.steps')?.textContent }])));
}

// searchcompare --moves 8 on a text grid: the length and expansions of every method, and the
// steps of the shortest way.
function nativeFigures(gridText, start, goal) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-compare-'));
  try {
    const file = path.join(folder, 'grid.txt');
    fs.writeFileSync(file, gridText);
    const out = execFileSync(searchcompare, ['--moves', '8', '--start', `${start.x},${start.y}`,
                                             '--goal', `${goal.x},${goal.y}`, file]).toString();
    const figures = {};
    let inTable = false;
    for (const line of out.split('\n')) {
      if (/^method\s+length\s+expansions/.test(line)) { inTable = true; continue; }
      const m = inTable && /^(.+?)\s+(\d+\.\d{8}|no path)\s+(\d+)\s+\d+\.\d{3}$/.exec(line);
      if (m) figures[m[1]] = { length: m[2], expansions: Number(m[3]) };
    }
    const way = /^shortest way: (\S+) \((\d+) straight and (\d+) diagonal steps\)$/m.exec(out);
    return { figures, way: way && `length: ${way[1]}; ${way[2]} straight, ${way[3]} diagonal steps` };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

function assertSameAsNative(shown, native, methods) {
  assert.deepEqual(Object.keys(shown), methods, 'a panel per chosen method, in the table\'s order');
  for (const label of methods) {
    assert.deepEqual({ length: shown[label].length, expansions: shown[label].expansions }, native.figures[label], label);
    if (native.way) assert.equal(shown[label].lengthLine, native.way, `${label}: the steps of the way`);
  }
}

// The centre of cell (x, y) of the editor on the screen.
async function cellPoint(page, x, y) {
  const box = await page.locator('#grid').boundingBox();
  const g = await page.evaluate(() => ({ width: comparePage.grid.width, height: comparePage.grid.height }));
  return { x: box.x + (x + 0.5) * box.width / g.width, y: box.y + (y + 0.5) * box.height / g.height };
}

async function drag(page, from, to, steps = 12) {
  const a = await cellPoint(page, from.x, from.y), b = await cellPoint(page, to.x, to.y);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps });
  await page.mouse.up();
}

const allMethods = ['Dijkstra', 'A* octile', 'Jump point', 'Jump point, pruned', 'Jump point, tables',
                    'Jump point, pruned, tables'];

test('a wall drawn with the mouse changes the result, and every figure is searchcompare\'s', async () => {
  const page = await openCompare();
  // The site's index leads here.
  await page.goto(site.url);
  await page.locator('a.compare-link').click();
  await page.waitForFunction(() => window.comparePage && comparePage.ready, null, { timeout: 30000 });
  assert.equal(new URL(page.url()).pathname, '/compare/index.html');
  const open = await setUp(page);
  assert.deepEqual(open.methods, allMethods, 'every eight-connected method by default');
  const openFigures = await runToEnd(page);
  assertSameAsNative(openFigures, nativeFigures(open.text, open.start, open.goal), allMethods);

  // A wall across the way, drawn in one stroke (the pointer skips cells between its events),
  // with a gap at the bottom; then a stroke that starts on a wall erases.
  await drag(page, { x: 24, y: 0 }, { x: 24, y: 28 });
  await drag(page, { x: 24, y: 3 }, { x: 24, y: 4 }, 2);
  const walled = await setUp(page);
  const expected = open.text.split('\n').map((row, y) =>
    (y <= 28 && y !== 3 && y !== 4 && row ? row.slice(0, 24) + '#' + row.slice(25) : row)).join('\n');
  assert.equal(walled.text, expected, 'the cells the pointer crossed are walls, the erased ones free');
  const walledFigures = await runToEnd(page);
  assertSameAsNative(walledFigures, nativeFigures(walled.text, walled.start, walled.goal), allMethods);
  for (const label of allMethods) {
    assert.notEqual(walledFigures[label].length, openFigures[label].length, `${label}: the wall changed the way`);
  }
  assert.deepEqual(page.errors, []);
  assert.deepEqual(page.requests.filter((url) => !url.startsWith(site.url)), [], 'nothing but the site\'s own files');
  await page.close();
});

// The colours of searchcompare's pictures: free, blocked, expanded, path, start, goal, jump point.
const shades = { free: [77, 77, 102], blocked: [51, 51, 77], reached: [89, 128, 26], start: [0, 255, 0],
                 goal: [255, 0, 0] };
const pathColour = [255, 255, 0], jumpColour = [0, 0, 0];

test('each panel marks the cells searchcompare\'s picture marks: expanded, jump points and the way', async () => {
  const page = await openCompare();
  await drag(page, { x: 24, y: 0 }, { x: 24, y: 24 });
  await drag(page, { x: 16, y: 8 }, { x: 16, y: 31 });
  await drag(page, { x: 30, y: 20 }, { x: 40, y: 20 });
  // Short walls about, for jump points off the way.
  await drag(page, { x: 5, y: 5 }, { x: 10, y: 5 });
  await drag(page, { x: 30, y: 5 }, { x: 30, y: 12 });
  await drag(page, { x: 34, y: 8 }, { x: 38, y: 12 });
  await drag(page, { x: 6, y: 20 }, { x: 10, y: 26 });
  const set = await setUp(page);
  await runToEnd(page);
  const panels = await page.evaluate(() => comparePage.panels.map((p) => ({
    label: p.method.label, expanded: [...p.expanded], generated: p.method.marksJumpPoints ? [...p.generated] : [],
    path: [...p.path] })));
  assert.deepEqual(panels.map((p) => p.label), allMethods);

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-compare-'));
  try {
    fs.writeFileSync(path.join(folder, 'grid.txt'), set.text);
    const out = execFileSync(searchcompare, ['--moves', '8', '--start', `${set.start.x},${set.start.y}`,
      '--goal', `${set.goal.x},${set.goal.y}`, '--picture', path.join(folder, 'p.png'),
      path.join(folder, 'grid.txt')]).toString();
    const px = Number(/(\d+) pixels per cell/.exec(out)[1]);
    assert.ok(px >= 9, 'cells large enough to be read without the ends\' rings');
    const png = fs.readFileSync(path.join(folder, 'p.png')).toString('base64');
    // The picture's pixels, read by the browser.
    const picture = await page.evaluate(async (data) => {
      const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(image, 0, 0);
      const bytes = ctx.getImageData(0, 0, image.width, image.height).data;
      let binary = '';
      for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
      return { width: image.width, rgba: btoa(binary) };
    }, png);
    const pixels = Buffer.from(picture.rgba, 'base64');
    const at = (x, y) => [...pixels.subarray((y * picture.width + x) * 4, (y * picture.width + x) * 4 + 3)];
    const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
    // The layout of searchcompare's eight-connected picture (octile_drawing.cpp).
    const rows = set.text.trimEnd().split('\n'), width = rows[0].length, height = rows.length;
    const boardWidth = width * px, cellWidth = Math.max(boardWidth, 220), boardY = 16 + 44 + 10;
    panels.forEach((panel, k) => {
      const boardX = 16 + k * (cellWidth + 24) + Math.floor((cellWidth - boardWidth) / 2);
      const expanded = new Set(panel.expanded), jumps = new Set(panel.generated), way = new Set(panel.path);
      const wrong = [];
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const c = y * width + x, x0 = boardX + x * px, y0 = boardY + y * px;
          const shade = x === set.start.x && y === set.start.y ? 'start' : x === set.goal.x && y === set.goal.y ? 'goal'
            : expanded.has(c) ? 'reached' : rows[y][x] === '#' ? 'blocked' : 'free';
          // The cell's colour where neither the way nor a dot covers it: one of its corners.
          const corners = [[1, 1], [px - 2, 1], [1, px - 2], [px - 2, px - 2]].map(([dx, dy]) => at(x0 + dx, y0 + dy));
          const shown = Object.keys(shades).find((name) => corners.some((p) => same(p, shades[name])));
          if (shown !== shade) wrong.push(`(${x}, ${y}) ${shade} in the page, ${shown} in the picture`);
          const centre = at(x0 + Math.floor(px / 2), y0 + Math.floor(px / 2));
          if (way.has(c) !== same(centre, pathColour)) wrong.push(`(${x}, ${y}): on the way ${way.has(c)}`);
          const dot = at(x0 + Math.floor((px - 1) / 2) - 1, y0 + Math.floor((px - 1) / 2) - 1);
          if (!way.has(c) && jumps.has(c) !== same(dot, jumpColour)) wrong.push(`(${x}, ${y}): a jump point ${jumps.has(c)}`);
        }
      }
      assert.deepEqual(wrong, [], panel.label);
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  await page.close();
});

test('the panels step in lock-step: pause and single steps', async () => {
  const page = await openCompare();
  await page.locator('#pace').fill('0');  // one expansion a second
  await page.locator('#run').click();
  await page.locator('#pause').click();
  const shown = await page.evaluate(() => comparePage.animation.shown);
  for (let k = 0; k < 3; ++k) await page.locator('#step').click();
  const { captions, totals } = await page.evaluate(() => ({
    captions: [...document.querySelectorAll('#panels .expansions')].map((e) => e.textContent),
    totals: comparePage.panels.map((p) => p.expanded.length) }));
  assert.equal(await page.evaluate(() => comparePage.animation.shown), shown + 3);
  assert.ok(Math.max(...totals) > shown + 3, 'the longest search is still going');
  // A search that has ended shows its whole count.
  assert.deepEqual(captions, totals.map((total) => `expansions: ${Math.min(total, shown + 3)}`));
  // Paused, nothing moves on its own.
  await new Promise((done) => setTimeout(done, 1500));
  assert.equal(await page.evaluate(() => comparePage.animation.shown), shown + 3);
  await page.close();
});

test('the link restores the set-up, and the panels and table download as PNG and CSV', async () => {
  const page = await openCompare();
  await drag(page, { x: 20, y: 5 }, { x: 20, y: 25 });
  await drag(page, { x: 37, y: 15 }, { x: 42, y: 22 });  // the goal
  await drag(page, { x: 10, y: 15 }, { x: 6, y: 9 });    // the start
  await page.locator('#method-8-jps-tables').uncheck();
  await page.locator('#method-8-dijkstra').uncheck();
  const chosen = await setUp(page);
  assert.deepEqual([chosen.start, chosen.goal], [{ x: 6, y: 9 }, { x: 42, y: 22 }]);
  const link = await page.locator('#link').getAttribute('href');
  const figures = await runToEnd(page);

  const again = await openCompare(new URL(link).search);
  assert.deepEqual(await setUp(again), chosen, 'the grid, the endpoints and the methods');
  const native = nativeFigures(chosen.text, chosen.start, chosen.goal);
  assertSameAsNative(await runToEnd(again), native, chosen.methods);
  assert.deepEqual(await runToEnd(again), figures);
  await again.close();

  const [png] = await Promise.all([page.waitForEvent('download'), page.locator('#png').click()]);
  const pngBytes = fs.readFileSync(await png.path());
  assert.equal(pngBytes.subarray(1, 4).toString(), 'PNG');
  const panels = await page.evaluate(() => comparePage.panels.length);
  assert.equal(panels, chosen.methods.length);
  assert.ok(pngBytes.readUInt32BE(16) >= panels * 220, 'every panel is in the picture');

  const [csv] = await Promise.all([page.waitForEvent('download'), page.locator('#csv').click()]);
  const lines = fs.readFileSync(await csv.path(), 'latin1').trimEnd().split('\n');
  assert.equal(lines[0], 'run,map,moves,start_x,start_y,goal_x,goal_y,method,found,length,straight,diagonal,' +
               'path_tiles,expansions,generated,frames,microseconds');
  assert.equal(lines.length, 1 + chosen.methods.length);
  // The table on the page holds the same rows under the same columns.
  const table = await page.evaluate(() => [...document.querySelectorAll('#runs tr')].map((row) =>
    [...row.cells].map((cell) => cell.textContent)));
  assert.deepEqual(table[0].map((name) => name.replace(/ /g, '_')), lines[0].split(','));
  table.slice(1).forEach((cells, k) => assert.equal(cells.length, table[0].length, `row ${k + 1}`));
  chosen.methods.forEach((label, k) => {
    const field = label.includes(',') ? `"${label}"` : label;
    const [, straight, diagonal] = /(\d+) straight, (\d+) diagonal/.exec(native.way);
    assert.match(lines[1 + k], new RegExp(`^1,drawn 48x32,8,6,9,42,22,${field.replace(/[*]/g, '\\*')},yes,` +
      `${native.figures[label].length},${straight},${diagonal},,${native.figures[label].expansions},\\d+,,\\d+\\.\\d{3}$`));
  });
  // A sample map goes into the link by name.
  await page.locator('#sample').selectOption('rooms');
  await page.locator('#seed').fill('7');
  await page.locator('#makesample').click();
  const rooms = await setUp(page);
  const roomsLink = await page.locator('#link').getAttribute('href');
  assert.match(roomsLink, /\?sample=rooms&size=96x64&seed=7&start=\d+,\d+&goal=\d+,\d+&methods=/);
  const roomsAgain = await openCompare(new URL(roomsLink).search);
  assert.deepEqual(await setUp(roomsAgain), rooms);
  await roomsAgain.close();

  assert.deepEqual(page.errors, []);
  await page.close();
});

// searchcompare (four-connected, gridroute's board) on a text grid: path tiles, expansions and
// frames of every method, and the shortest way's tiles.
function nativeGridroute(gridText, start, goal) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-compare-'));
  try {
    const file = path.join(folder, 'grid.txt');
    fs.writeFileSync(file, gridText);
    const out = execFileSync(searchcompare, ['--start', `${start.x},${start.y}`, '--goal', `${goal.x},${goal.y}`,
                                             file]).toString();
    const figures = {};
    for (const line of out.split('\n')) {
      const m = /^(Breadth first|Dijkstra|A\* Manhattan|A\* Breaking Ties)\s+(\d+|no path)\s+(\d+)\s+(\d+)\s+\d+\.\d{2}$/.exec(line);
      if (m) figures[m[1]] = { length: m[2], expansions: Number(m[3]), frames: Number(m[4]) };
    }
    return { figures, shortest: (/^shortest way: (\d+) tiles$/m.exec(out) || [])[1] };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

test('four-connected moves: gridroute\'s four methods give searchcompare\'s figures, frame by frame', async () => {
  const page = await openCompare();
  await page.locator('#moves4').check();
  await drag(page, { x: 24, y: 2 }, { x: 24, y: 31 });
  await drag(page, { x: 30, y: 0 }, { x: 30, y: 20 });
  const set = await setUp(page);
  const methods4 = ['Breadth first', 'Dijkstra', 'A* Manhattan', 'A* Breaking Ties'];
  assert.equal(set.moves, 4);
  assert.deepEqual(set.methods, methods4);
  const shown = await runToEnd(page);
  const native = nativeGridroute(set.text, set.start, set.goal);
  assert.deepEqual(Object.keys(shown), methods4);
  const frames = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#panels .panel')]
    .map((p) => [p.querySelector('.method').textContent, Number(p.dataset.frames)])));
  for (const label of methods4) {
    assert.deepEqual({ length: shown[label].length, expansions: shown[label].expansions, frames: frames[label] },
                     native.figures[label], label);
  }
  // The animation has a step per frame, and the cells reached by the end are the board's.
  const steps = await page.evaluate(() => comparePage.panels.map((p) => p.frameEnds.length));
  assert.deepEqual(steps, methods4.map((label) => native.figures[label].frames));

  // The link keeps the move set; the table's rows say which.
  const link = await page.locator('#link').getAttribute('href');
  assert.match(link, /&moves=4&methods=breadth,dijkstra,manhattan,ties$/);
  const again = await openCompare(new URL(link).search);
  assert.deepEqual(await setUp(again), set);
  await again.close();
  const rows = await page.evaluate(() => comparePage.rows);
  assert.equal(rows.length, 4);
  assert.match(rows[0], new RegExp(`^1,drawn 48x32,4,10,15,37,15,Breadth first,yes,,,,${native.figures['Breadth first'].length},` +
                                   `${native.figures['Breadth first'].expansions},,${native.figures['Breadth first'].frames},\\d+\\.\\d{3}$`));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a goal walled in: no path for every method of both move sets, as searchcompare says', async () => {
  const page = await openCompare();
  // A ring of walls round the goal, (37, 15), drawn in four strokes that each start on a free cell.
  await drag(page, { x: 35, y: 13 }, { x: 39, y: 13 });
  await drag(page, { x: 39, y: 14 }, { x: 39, y: 17 });
  await drag(page, { x: 38, y: 17 }, { x: 35, y: 17 });
  await drag(page, { x: 35, y: 16 }, { x: 35, y: 14 });
  const set = await setUp(page);
  assert.equal(set.text.split('\n').slice(13, 18).map((row) => row.slice(35, 40)).join('|'),
               '#####|#...#|#...#|#...#|#####');
  const eight = await runToEnd(page);
  const native8 = nativeFigures(set.text, set.start, set.goal);
  for (const label of allMethods) {
    assert.equal(eight[label].length, 'no path', label);
    assert.deepEqual({ length: eight[label].length, expansions: eight[label].expansions }, native8.figures[label], label);
  }
  await page.locator('#moves4').check();
  const four = await runToEnd(page);
  const native4 = nativeGridroute(set.text, set.start, set.goal);
  assert.equal(native4.shortest, undefined, 'searchcompare finds no way either');
  for (const [label, figures] of Object.entries(four)) {
    assert.deepEqual({ length: figures.length, expansions: figures.expansions },
                     { length: 'no path', expansions: native4.figures[label].expansions }, label);
    assert.equal(native4.figures[label].length, 'no path', label);
  }
  const rows = await page.evaluate(() => comparePage.rows);
  assert.equal(rows.length, 10);
  assert.ok(rows.every((row) => row.split(',').includes('no')), 'every row says not found');
  await page.close();
});

test('a benchmark map loaded from a file is searched as searchcompare searches it; a file the reader refuses is not used', async () => {
  const page = await openCompare();
  // 30 x 20 cells: trees, water and walls the reader blocks, swamp it lets through.
  const rows = [];
  for (let y = 0; y < 20; ++y) {
    let row = '';
    for (let x = 0; x < 30; ++x) {
      row += (x === 10 && y < 15) ? 'T' : (x === 20 && y > 4) ? 'W' : (y === 10 && x > 22) ? '@' : (x + y) % 7 === 0 ? 'S' : '.';
    }
    rows.push(row);
  }
  const mapText = `type octile\nheight 20\nwidth 30\nmap\n${rows.join('\n')}\n`;
  await page.locator('#mapfile').setInputFiles({ name: 'forest.map', mimeType: 'text/plain', buffer: Buffer.from(mapText) });
  await page.waitForFunction(() => comparePage.grid.width === 30);
  const set = await setUp(page);
  assert.equal(set.text, rows.map((row) => row.replace(/[TW@]/g, '#').replace(/S/g, '.')).join('\n') + '\n');
  assert.deepEqual([set.start, set.goal], [{ x: 0, y: 0 }, { x: 29, y: 19 }], 'the ends of the largest free patch');
  // A small map goes into the link as its walls.
  const link = await page.locator('#link').getAttribute('href');
  assert.match(link, /\?grid=30x20\./);
  const again = await openCompare(new URL(link).search);
  assert.deepEqual(await setUp(again), set);
  await again.close();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-compare-'));
  try {
    fs.writeFileSync(path.join(folder, 'forest.map'), mapText);
    const out = execFileSync(searchcompare, ['--moves', '8', '--start', '0,0', '--goal', '29,19',
                                             path.join(folder, 'forest.map')]).toString();
    const shown = await runToEnd(page);
    for (const label of allMethods) {
      const line = out.split('\n').find((l) => l.startsWith(label + ' '));
      const [, length, expansions] = /\s(\d+\.\d{8})\s+(\d+)\s/.exec(line);
      assert.deepEqual([shown[label].length, shown[label].expansions], [length, Number(expansions)], label);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  // A picture given as a map: the reader's message, and the grid stays.
  await page.locator('#mapfile').setInputFiles({ name: 'photo.map', mimeType: 'image/png',
    buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]) });
  await page.waitForFunction(() => document.getElementById('fileline').textContent !== '');
  assert.match(await page.locator('#fileline').textContent(), /^\/?photo\.map: .*PNG picture/);
  assert.deepEqual(await setUp(page), set);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a finger draws walls and drags the goal as the mouse does', async () => {
  const page = await openCompare();
  await page.setViewportSize({ width: 400, height: 800 });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  // One finger from cell `from` to cell `to`, in a few moves.
  const stroke = async (from, to) => {
    const a = await cellPoint(page, from.x, from.y), b = await cellPoint(page, to.x, to.y);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: a.x, y: a.y }] });
    for (let k = 1; k <= 4; ++k) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
        touchPoints: [{ x: a.x + (b.x - a.x) * k / 4, y: a.y + (b.y - a.y) * k / 4 }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const before = await setUp(page);
  await stroke({ x: 20, y: 4 }, { x: 20, y: 27 });
  await stroke({ x: 37, y: 15 }, { x: 40, y: 25 });
  const after = await setUp(page);
  const expected = before.text.split('\n').map((row, y) =>
    (row && y >= 4 && y <= 27 ? row.slice(0, 20) + '#' + row.slice(21) : row)).join('\n');
  assert.equal(after.text, expected, 'the cells the finger crossed are walls');
  assert.deepEqual(after.goal, { x: 40, y: 25 });
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the strokes did not scroll the page');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The screenshots go to VIEWERS_WEB_SCREENS (default: a folder in the temporary folder).
test('the comparison page fits common screens', async () => {
  const folder = process.env.VIEWERS_WEB_SCREENS || fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-screens-'));
  fs.mkdirSync(folder, { recursive: true });
  for (const [width, height] of [[1366, 768], [1920, 1080], [400, 800]]) {
    const page = await openCompare();
    await page.setViewportSize({ width, height });
    await drag(page, { x: 24, y: 0 }, { x: 24, y: 26 });
    await runToEnd(page);
    const inView = async (selector) => {
      const box = await page.locator(selector).first().boundingBox();
      return box.x >= 0 && box.x + box.width <= width + 1 && box.y >= 0 && box.y + box.height <= height + 1;
    };
    const wanted = width > 720 ? ['#grid', '#run', '#methods', '#status', '#panels .panel'] : ['#grid', '#status'];
    for (const selector of wanted) assert.ok(await inView(selector), `${selector} in view at ${width} x ${height}`);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
              `nothing wider than the screen at ${width} x ${height}`);
    await page.screenshot({ path: path.join(folder, `compare-${width}x${height}.png`) });
    await page.screenshot({ path: path.join(folder, `compare-${width}x${height}-full.png`), fullPage: true });
    await page.close();
  }
  console.log(`# screenshots in ${folder}`);
});

// ---- the batch: a map and its scenario file in a Web Worker --------------------------------

// samplemaps' map and scenario file in `folder` (NAME and NAME.scen).
function sampleFiles(folder, kind, width, height, count, seed, name) {
  const samplemaps = path.join(path.dirname(searchcompare), 'samplemaps');
  execFileSync(samplemaps, [kind, String(width), String(height), String(count), String(seed), path.join(folder, name)]);
}

// searchcompare --moves 8 --scen on files in `folder` (named as they stand there): its summary
// rows by label, the match line, the means per bucket, the CSV's lines and its messages.
function nativeBatch(folder, map, scenarios, methods) {
  const run = spawnSync(searchcompare, ['--moves', '8', '--methods', methods.join(','), '--by-bucket',
                                        '--scen', scenarios, map, '--csv', 'native.csv'], { cwd: folder });
  const out = run.stdout.toString(), summary = {}, buckets = [];
  let table = '';
  for (const line of out.split('\n')) {
    if (/^method\s+solved\s+mean expansions/.test(line)) { table = 'summary'; continue; }
    if (/^bucket\s+method/.test(line.trim())) { table = 'buckets'; continue; }
    const s = table === 'summary' && /^(.+?)\s+(\d+\/\d+)\s+([\d.]+|-)\s+([\d.]+)$/.exec(line);
    if (s) summary[s[1]] = { solved: s[2], meanExpansions: s[3] };
    const b = table === 'buckets' && /^\s*(\d+)  (.+?)\s+(\d+)\s+(\d+)\/(\d+)\s+([\d.]+|-)\s+([\d.]+|-)$/.exec(line);
    if (b) {
      buckets.push({ bucket: Number(b[1]), label: b[2], scenarios: Number(b[3]), solved: Number(b[4]),
                     searched: Number(b[5]), meanExpansions: b[6] });
    }
  }
  const csvPath = path.join(folder, 'native.csv');
  return { status: run.status, stderr: run.stderr.toString(), summary, buckets,
           matchLine: (/^optimal length: .*$/m.exec(out) || [''])[0],
           csv: fs.existsSync(csvPath) ? fs.readFileSync(csvPath, 'latin1').trimEnd().split('\n') : [] };
}

// Loads the two files into the batch's inputs, runs it and waits for its report.
async function runBatch(page, folder, map, scenarios) {
  await page.locator('#batchmap').setInputFiles(path.join(folder, map));
  await page.locator('#batchscen').setInputFiles(path.join(folder, scenarios));
  await page.locator('#batchrun').click();
  await page.waitForFunction(() => comparePage.batch.report || (!comparePage.batch.worker &&
    document.getElementById('batchline').textContent !== ''), null, { timeout: 120000 });
  return page.evaluate(() => comparePage.batch.report);
}

// The CSV's lines without the time column (searches' times differ from run to run).
const withoutTimes = (lines) => lines.map((line) => {
  const fields = line.match(/("[^"]*"|[^,]*)(,|$)/g).map((f) => f.replace(/,$/, ''));
  fields.splice(11, 1);
  return fields.join(',');
});

test('a batch: the match line, the summary, the means per bucket and the CSV are searchcompare\'s', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-batch-'));
  try {
    sampleFiles(folder, 'lakes', 64, 48, 60, 3, 'lakes.map');
    // One length off by more than the printed precision (no match), and one start on a wall
    // (not searched): the rule and the counts are the tool's.
    const map = fs.readFileSync(path.join(folder, 'lakes.map'), 'latin1').split('\n').slice(4);
    const wallY = map.findIndex((row) => /[@T]/.test(row)), wallX = map[wallY].search(/[@T]/);
    const lines = fs.readFileSync(path.join(folder, 'lakes.map.scen'), 'latin1').split('\n');
    const off = lines[5].split('\t');
    off[8] = (Number(off[8]) + 0.00000002).toFixed(8);
    lines[5] = off.join('\t');
    const walled = lines[9].split('\t');
    walled[4] = String(wallX);
    walled[5] = String(wallY);
    lines[9] = walled.join('\t');
    fs.writeFileSync(path.join(folder, 'lakes.map.scen'), lines.join('\n'));

    const page = await openCompare();
    await page.locator('#method-8-jps-tables').uncheck();
    const methods = await page.evaluate(() => comparePage.moveSets[8]
      .filter((m) => document.getElementById(`method-8-${m.name}`).checked).map((m) => ({ name: m.name, label: m.label })));
    const native = nativeBatch(folder, 'lakes.map', 'lakes.map.scen', methods.map((m) => m.name));
    assert.equal(native.status, 1, 'searchcompare fails a run whose lengths disagree with the file');
    assert.equal(native.matchLine,
                 'optimal length: 58 of 59 searched scenarios match the file (to its printed precision); 1 not searched');

    const report = await runBatch(page, folder, 'lakes.map', 'lakes.map.scen');
    assert.ok(report, await page.locator('#batchline').textContent());
    assert.equal(await page.locator('#batchmatch').textContent(), native.matchLine);
    assert.match(await page.locator('#batchline').textContent(),
                 new RegExp(`^lakes\\.map\\.scen:10: scenario 8: start \\(${wallX}, ${wallY}\\) is blocked; its rows say found = no`));
    // The summary on the page: solved and mean expansions as searchcompare prints them.
    const rows = await page.evaluate(() => [...document.querySelectorAll('#batchsummary tbody tr')]
      .map((tr) => [...tr.cells].map((c) => c.textContent)));
    assert.deepEqual(rows.map(([label, solved, meanExpansions]) => [label, { solved, meanExpansions }]),
                     methods.map((m) => [m.label, native.summary[m.label]]));
    assert.ok(rows.every((row) => /^\d+\.\d\d$/.test(row[3])), 'a search time in seconds');
    // The means per bucket the plot draws: searchcompare's --by-bucket figures.
    const shown = report.buckets.flatMap((m) => m.buckets.map((b) => ({
      bucket: b.bucket, label: m.label, scenarios: b.scenarios, solved: b.solved, searched: b.searched,
      meanExpansions: b.searched ? b.meanExpansions.toFixed(1) : '-' })));
    shown.sort((a, b) => a.bucket - b.bucket);
    assert.deepEqual(shown, native.buckets);
    // The CSV: every row and field searchcompare writes, but for the times.
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#batchcsv').click()]);
    const csv = fs.readFileSync(await download.path(), 'latin1').trimEnd().split('\n');
    assert.equal(csv[0], native.csv[0]);
    assert.equal(csv.length, 1 + 60 * methods.length);
    assert.deepEqual(withoutTimes(csv), withoutTimes(native.csv));
    assert.ok(csv.slice(1).every((line) => /^([^"]|"[^"]*")*,\d+\.\d{3},lakes\.map,/.test(line)), 'a time in every row');

    // The plot: a line per method in the colour of searchcompare's plot. Lines of equal figures
    // lie on one another (the jump searches with and without tables expand the same nodes, and the
    // browser's clock gives many a time of 0), so a method's colour may show only in its legend
    // line, 24 pixels long and two wide: more than 10 pixels of it means it is drawn.
    const colours = { dijkstra: [0, 114, 178], astar: [230, 159, 0], jps: [0, 158, 115], 'jps-pruned': [213, 94, 0],
                      'jps-tables': [204, 121, 167], 'jps-pruned-tables': [86, 180, 233] };
    const counts = await page.evaluate((wanted) => {
      const canvas = document.getElementById('batchplot');
      if (canvas.hidden) return null;
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return wanted.map((c) => {
        let n = 0;
        for (let i = 0; i < data.length; i += 4) n += data[i] === c[0] && data[i + 1] === c[1] && data[i + 2] === c[2] ? 1 : 0;
        return n;
      });
    }, Object.values(colours));
    assert.ok(counts, 'the plot is shown');
    Object.keys(colours).forEach((name, k) => {
      const drawn = methods.some((m) => m.name === name);
      assert.equal(counts[k] > 10, drawn, `${name}: its colour ${drawn ? 'drawn' : 'not drawn'}`);
    });
    assert.deepEqual(page.errors, []);
    assert.deepEqual(page.requests.filter((url) => !url.startsWith(site.url)), [], 'nothing but the site\'s own files');
    await page.close();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('Stop ends a long batch in its worker, and the page stays usable; files that do not belong together are refused', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-batch-'));
  try {
    // An open 512 x 512 map, corner to corner thousands of times: Dijkstra takes minutes.
    const side = 512;
    fs.writeFileSync(path.join(folder, 'open.map'),
                     `type octile\nheight ${side}\nwidth ${side}\nmap\n` + `${'.'.repeat(side)}\n`.repeat(side));
    const scenario = `0\topen.map\t${side}\t${side}\t0\t0\t${side - 1}\t${side - 1}\t722.66399692\n`;
    fs.writeFileSync(path.join(folder, 'open.map.scen'), 'version 1\n' + scenario.repeat(5000));
    sampleFiles(folder, 'rooms', 40, 30, 20, 2, 'rooms.map');

    const page = await openCompare();
    for (const name of ['astar', 'jps', 'jps-pruned', 'jps-tables', 'jps-pruned-tables']) {
      await page.locator(`#method-8-${name}`).uncheck();
    }
    const workers = [];
    page.on('worker', (worker) => {
      const entry = { closed: false };
      worker.on('close', () => { entry.closed = true; });
      workers.push(entry);
    });
    await page.locator('#batchmap').setInputFiles(path.join(folder, 'open.map'));
    await page.locator('#batchscen').setInputFiles(path.join(folder, 'open.map.scen'));
    await page.locator('#batchrun').click();
    await page.waitForFunction(() => comparePage.batch.done > 0, null, { timeout: 60000 });
    const progress = await page.locator('#batchprogress').textContent();
    assert.match(progress, /^Searches: \d+ of 5000 \(\d+%\)/);
    await page.waitForFunction(() => /left$/.test(document.getElementById('batchprogress').textContent),
                               null, { timeout: 60000 });
    assert.equal(await page.locator('#batchrun').isDisabled(), true, 'one batch at a time');
    await page.locator('#batchstop').click();
    const stopped = await page.locator('#batchprogress').textContent();
    assert.match(stopped, /^Stopped after \d+ of 5000 searches\.$/);
    for (let waited = 0; !workers.every((w) => w.closed) && waited < 5000; waited += 100) {
      await new Promise((done) => setTimeout(done, 100));
    }
    assert.equal(workers.length, 1);
    assert.ok(workers[0].closed, 'the worker is ended');
    await new Promise((done) => setTimeout(done, 1000));
    assert.equal(await page.locator('#batchprogress').textContent(), stopped, 'nothing more is heard from it');
    assert.equal(await page.evaluate(() => comparePage.batch.report), null);
    assert.equal(await page.locator('#batchcsv').isDisabled(), true);

    // A scenario file for a map of another size: searchcompare's message, and nothing runs.
    const native = nativeBatch(folder, 'open.map', 'rooms.map.scen', ['dijkstra']);
    assert.equal(native.status, 1);
    const message = native.stderr.trim().replace(/^searchcompare: /, '');
    assert.equal(message, 'rooms.map.scen:2: the scenarios are for a 40 x 30 map; open.map is 512 x 512 cells');
    assert.equal(await runBatch(page, folder, 'open.map', 'rooms.map.scen'), null);
    assert.equal(await page.locator('#batchline').textContent(), message);
    assert.equal(await page.locator('#batchmatch').textContent(), '');
    assert.equal(await page.locator('#batchrun').isDisabled(), false);

    // The page goes on: the files that belong together run, and so does a search on the grid.
    await page.locator('#method-8-astar').check();
    const report = await runBatch(page, folder, 'rooms.map', 'rooms.map.scen');
    assert.ok(report);
    assert.equal(report.matchLine, nativeBatch(folder, 'rooms.map', 'rooms.map.scen', ['dijkstra', 'astar']).matchLine);
    const set = await setUp(page);
    assertSameAsNative(await runToEnd(page), nativeFigures(set.text, set.start, set.goal), ['Dijkstra', 'A* octile']);
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a batch on samplemaps\' map and scenarios, made in the page, is the one the tools make and run', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-batch-'));
  try {
    const page = await openCompare();
    await page.locator('#method-8-dijkstra').uncheck();
    await page.locator('#batchsample').selectOption('maze');
    await page.locator('#batchside').selectOption('64');
    await page.locator('#batchcount').fill('80');
    await page.locator('#batchseed').fill('5');
    await page.locator('#batchseed').press('Enter');  // runs the sample, as its button does
    await page.waitForFunction(() => comparePage.batch.report || document.getElementById('batchline').textContent,
                               null, { timeout: 120000 });
    assert.equal(await page.locator('#batchline').textContent(), '');
    sampleFiles(folder, 'maze', 64, 64, 80, 5, 'maze-64x64-5.map');
    const names = ['astar', 'jps', 'jps-pruned', 'jps-tables', 'jps-pruned-tables'];
    const native = nativeBatch(folder, 'maze-64x64-5.map', 'maze-64x64-5.map.scen', names);
    assert.equal(native.status, 0, native.stderr);
    assert.equal(await page.locator('#batchmatch').textContent(), native.matchLine);
    assert.equal(native.matchLine, 'optimal length: 80 of 80 scenarios match the file (to its printed precision)');
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#batchcsv').click()]);
    const csv = fs.readFileSync(await download.path(), 'latin1').trimEnd().split('\n');
    assert.equal(csv.length, 1 + 80 * names.length);
    assert.deepEqual(withoutTimes(csv), withoutTimes(native.csv));
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
