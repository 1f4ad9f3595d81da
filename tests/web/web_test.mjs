// The four programs' pages in headless chromium, against the native programs under the same X
// display. Run by tests/web/run.sh (VIEWERS_SITE: the site folder, VIEWERS_NATIVE_RUN: the native
// build's run folder with the programs and data files).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { serveSite, startBrowser } from './browser.mjs';
import { NativeRun } from './native.mjs';
import { canvasPixels, differingShare, drawnShare, isParticle } from './pictures.mjs';
import fs from 'node:fs';
import os from 'node:os';
import { execFileSync } from 'node:child_process';

const siteFolder = process.env.VIEWERS_SITE;
const nativeRun = process.env.VIEWERS_NATIVE_RUN;
const native = (name) => path.join(nativeRun, name);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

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

// Opens a program's page and waits until it has drawn a frame.
async function openPage(pathAndQuery) {
  const page = await browser.context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.failed = [];
  page.responses = [];
  page.on('response', (response) => {
    page.responses.push(response.url());
    if (response.status() >= 400) page.failed.push(`${response.status()} ${response.url()}`);
  });
  page.on('requestfailed', (request) => page.failed.push(`failed ${request.url()}`));
  page.warnings = [];
  page.on('console', (message) => page.warnings.push(message.text()));
  await page.goto(site.url + pathAndQuery);
  await page.waitForFunction(() => window.viewerPage && viewerPage.firstFrameMs !== null,
                             null, { timeout: 30000 });
  return page;
}

const consoleText = (page) => page.evaluate(() => viewerPage.consoleText());

test('each page starts its program and draws, and asks for no file the site lacks', async () => {
  for (const name of ['gridroute/?maze=3&detail=1', 'tilewalk/', 'streamview/', 'lookaround/']) {
    const page = await openPage(name);
    const frames = await page.evaluate(() => viewerPage.module.framesDrawn);
    await page.waitForFunction((n) => viewerPage.module.framesDrawn > n + 5, frames);
    // Every request answered, the page's icon among them.
    assert.deepEqual(page.failed, [], name);
    assert.equal(await page.evaluate(async () => (await fetch(document.querySelector('link[rel=icon]').href)).status),
                 200, `${name}: its icon`);
    assert.deepEqual(page.errors, [], name);
    await page.close();
  }
});

test('gridroute reads its answers from the page and prints what the native program prints', async () => {
  const page = await openPage('gridroute/?maze=4&detail=0.7');
  const run = new NativeRun(native('gridroute'), Object.fromEntries(
    ['maze4.obj', 'file.tga'].map((f) => [f, native(f)])), '4\n0.7\n');
  try {
    await run.waitForText('initialising lighting lighting\n');
    assert.equal(await consoleText(page), run.text());
  } finally {
    await run.stop();
    await page.close();
  }
});

// Gives the canvas the keyboard focus the way a user does: a click on it.
async function focusCanvas(page) {
  await page.locator('#canvas').click({ position: { x: 400, y: 400 } });
}

async function waitForConsole(page, piece, from = 0) {
  await page.waitForFunction(([p, f]) => viewerPage.consoleText().indexOf(p, f) >= 0,
                             [piece, from], { timeout: 30000 });
}

test('keys reach gridroute while the canvas has focus, and not the browser', async () => {
  const page = await openPage('gridroute/?maze=2&detail=1');
  await page.evaluate(() => { window.sameDocument = true; });
  // Elsewhere on the page the program does not see its keys.
  await page.locator('#maze').focus();
  await page.keyboard.press('F12');
  await sleep(300);
  assert.ok(!(await consoleText(page)).includes('got key'));

  await focusCanvas(page);
  await page.keyboard.down('F5');
  await sleep(300);
  await page.keyboard.up('F5');
  await waitForConsole(page, 'Breadth first\n');
  const before = (await consoleText(page)).length;
  await page.keyboard.down('F1');
  await sleep(200);
  await page.keyboard.up('F1');
  await waitForConsole(page, 'total tiles covered on path: ', before);
  for (const key of ['ArrowDown', 'PageDown', 'End']) await page.keyboard.press(key);
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'arrows and page keys do not scroll');
  assert.equal(await page.evaluate(() => window.sameDocument), true, 'F5 did not reload the page');

  // The on-screen key acts while pressed.
  await page.locator('#keyrow button[data-key="12"]').dispatchEvent('pointerdown');
  await sleep(200);
  await page.locator('#keyrow button[data-key="12"]').dispatchEvent('pointerup');
  await waitForConsole(page, 'got key\n');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('lookaround ends on End, the page says so, and starts it again', async () => {
  const page = await openPage('lookaround/');
  for (let round = 0; round < 2; round++) {
    await focusCanvas(page);
    await page.keyboard.down('End');
    await page.waitForFunction(() => viewerPage.ended === 0, null, { timeout: 10000 });
    await page.keyboard.up('End');
    // The status names the button as it reads.
    assert.equal(await page.locator('#start').textContent(), 'Start again');
    assert.match(await page.locator('#status').textContent(),
                 /^lookaround has ended \(exit status 0\)\. Press "Start again"/);
    await page.locator('#start').click();
    await page.waitForFunction(() => viewerPage.ended === null && viewerPage.module.framesDrawn > 10,
                               null, { timeout: 10000 });
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Presses Start and waits for `frames` frames of the new run. A page may already be running the
// program (the address or the page itself started it), and a new start first reads what was
// picked: frames of the run before must not count.
async function startAgain(page, frames = 2) {
  await page.evaluate(() => { window.runBefore = viewerPage.module; });
  await page.locator('#start').click();
  await page.waitForFunction((n) => viewerPage.module !== window.runBefore &&
                             (viewerPage.module.framesDrawn > n || viewerPage.ended !== null),
                             frames, { timeout: 20000 });
  assert.equal(await page.evaluate(() => viewerPage.ended), null, await page.locator('#status').textContent());
}

// Chooses a file for one of the program's files on the page (read at the next start).
async function chooseFile(page, name, bytes) {
  await page.locator(`#files input[data-file="${name}"]`).setInputFiles(
    { name, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) });
}

test('a bad file of the user\'s gives the program\'s own message, and the page stays usable', async () => {
  const cases = [
    // page, file, bytes, native program, its input, the native run's other files
    ['tilewalk/', 'file.tga', Buffer.from([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 32]),
     'tilewalk', '', ['maze1.obj']],
    ['gridroute/?maze=3&detail=1', 'maze3.obj', Buffer.from('\x89PNG\r\n\x1a\nnot a maze at all\n'),
     'gridroute', '3\n1\n', ['file.tga']],
  ];
  for (const [where, name, bytes, program, input, others] of cases) {
    const page = await openPage(where);
    await chooseFile(page, name, bytes);
    await startAgain(page, 5);
    assert.ok(await page.evaluate((n) => n in viewerPage.chosen, name));
    const files = Object.fromEntries(others.map((f) => [f, native(f)]));
    files[name] = bytes;
    const run = new NativeRun(native(program), files, input);
    try {
      await run.findWindow();
      await sleep(300);
      assert.equal(await consoleText(page), run.text(), `${program} with a bad ${name}`);
    } finally {
      await run.stop();
    }
    // Still usable: it draws and its keys act.
    const frames = await page.evaluate(() => viewerPage.module.framesDrawn);
    await sleep(300);
    assert.ok(await page.evaluate((n) => viewerPage.module.framesDrawn > n, frames));
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// The same input to the page and to the native program: a key held for a while.
const xdotoolKeys = { ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right' };
// Both hold it for at least as many frames as 60 frames a second give in that time, however
// slowly a loaded machine draws them.
async function holdKey(page, run, key, ms = 200) {
  const frames = await page.evaluate(() => viewerPage.module.framesDrawn);
  const nativeFrames = run.framesDrawn();
  const held = Math.max(3, Math.ceil(ms * 60 / 1000));
  await page.keyboard.down(key);
  run.xdotool('keydown', xdotoolKeys[key] || key);
  await sleep(ms);
  await page.waitForFunction((n) => viewerPage.module.framesDrawn >= n, frames + held, { timeout: 60000 });
  if (nativeFrames !== null) await run.waitFrames(nativeFrames + held);
  await page.keyboard.up(key);
  run.xdotool('keyup', xdotoolKeys[key] || key);
}

const count = (text, piece) => text.split(piece).length - 1;
const searchesEnded = (text) => count(text, 'cycles_taken: ') + count(text, 'no path found');

// Compares the page's picture with the native window's; keeps both in VIEWERS_WEB_PICTURES when
// that names a folder (raw RGB, 800 x 800).
async function comparePictures(page, run, label, skip = null, limit = 0.01) {
  const web = await canvasPixels(page);
  const desktop = run.capture();
  if (process.env.VIEWERS_WEB_PICTURES) {
    const file = (side) => path.join(process.env.VIEWERS_WEB_PICTURES, `${label}-${side}.rgb`);
    fs.writeFileSync(file('web'), web);
    fs.writeFileSync(file('native'), desktop);
  }
  const share = differingShare(web, desktop, 24, skip);
  console.log(`# pixels differing, ${label}: ${(share * 100).toFixed(3)} %`);
  assert.ok(drawnShare(desktop) > 0.01, `${label}: the native window shows a picture`);
  assert.ok(share <= limit, `${label}: ${(share * 100).toFixed(2)} % of the pixels differ`);
  return share;
}

// A small maze of the user's, made by mazegen from a text grid: the cursor has room to move.
const userGrid = [
  '..........#...', '.########.#.#.', '.#......#...#.', '.#.####.####.#', '.#.#..#.......',
  '.#.#.###.####.', '...#.....#....', '####.###.#.##.', '...#...#.#..#.', '.#.###.#.##.#.',
  '.#.....#....#.', '.#######.####.', '........#.....', '###.#.........'].join('\n') + '\n';

function mazegenFromMap(gridText) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-grid-'));
  try {
    fs.writeFileSync(path.join(folder, 'grid.txt'), gridText);
    const report = execFileSync(path.join(nativeRun, '..', 'tools', 'mazegen'),
      ['--from-map', path.join(folder, 'grid.txt'), '--tile-size', '1', path.join(folder, 'grid.obj')]).toString();
    return { obj: fs.readFileSync(path.join(folder, 'grid.obj')), report };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

test('gridroute\'s finished searches look as in the native program, for each method', async () => {
  const userMaze = mazegenFromMap(userGrid).obj;
  for (const [maze, own] of [[2, null], [4, null], [2, userMaze]]) {
    const label = own ? 'gridroute-user-maze' : `gridroute-maze${maze}`;
    let page = await openPage(`gridroute/?maze=${maze}&detail=1`);
    const files = Object.fromEntries([`maze${maze}.obj`, 'file.tga'].map((f) => [f, native(f)]));
    if (own) {
      await chooseFile(page, `maze${maze}.obj`, own);
      await startAgain(page);
      files[`maze${maze}.obj`] = own;
    }
    const run = new NativeRun(native('gridroute'), files, `${maze}\n1\n`);
    try {
      await run.findWindow();
      await focusCanvas(page);
      // From above; the goal where the cursor stops, the search from where it stops on its way
      // back.
      await holdKey(page, run, 'F10');
      await holdKey(page, run, 'ArrowDown', 2500);
      await holdKey(page, run, 'ArrowRight', 2500);
      await holdKey(page, run, 'F2');
      await holdKey(page, run, 'ArrowUp', 1500);
      await holdKey(page, run, 'ArrowRight', 2500);
      for (const method of ['F5', 'F6', 'F7', 'F8']) {
        await holdKey(page, run, method);
        const webDone = searchesEnded(await consoleText(page));
        const nativeDone = searchesEnded(run.text());
        await holdKey(page, run, 'F1');
        await page.waitForFunction((n) => viewerPage.consoleText().split(/cycles_taken: |no path found/).length - 1 > n,
                                   webDone, { timeout: 30000 });
        while (searchesEnded(run.text()) <= nativeDone) await sleep(50);
        await sleep(200);
        await comparePictures(page, run, `${label}-${method}`);
        const pathLine = (text) => text.slice(text.lastIndexOf('total tiles covered on path: ')).split('\n')[0];
        assert.equal(pathLine(await consoleText(page)), pathLine(run.text()));
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await run.stop();
      await page.close();
    }
  }
});

test('lookaround after mouse moves looks as in the native program', async () => {
  const page = await openPage('lookaround/');
  const run = new NativeRun(native('lookaround'), {});
  try {
    await run.findWindow();
    const box = await page.locator('#canvas').boundingBox();
    let x = box.x + 400, y = box.y + 400;
    await page.mouse.move(x, y);
    // Each move is measured from the window's centre, where the program puts the pointer back.
    for (const [dx, dy] of [[30, -20], [-50, 10], [15, 25], [-120, -40]]) {
      x += dx;
      y += dy;
      await page.mouse.move(x, y);
      run.move(400 + dx, 400 + dy);
      await sleep(250);
    }
    await sleep(300);
    await comparePictures(page, run, 'lookaround-mouse');
    assert.equal(await consoleText(page), run.text());
    assert.deepEqual(page.errors, []);
  } finally {
    await run.stop();
    await page.close();
  }
});

test('streamview draws the same ground as the native program, and its particles move', async () => {
  const page = await openPage('streamview/');
  const run = new NativeRun(native('streamview'), { '32_sample4.tga': native('32_sample4.tga') });
  try {
    await run.findWindow();
    await sleep(1000);
    const first = await canvasPixels(page);
    await sleep(500);
    const later = await canvasPixels(page);
    const moved = differingShare(first, later, 0);
    assert.ok(moved > 0.0001, `the particles moved: ${(moved * 100).toFixed(3)} % of the pixels changed`);
    // The particles stand at other places in the two pictures; the ground is the same.
    await comparePictures(page, run, 'streamview-ground', isParticle);
    assert.equal(await consoleText(page), run.text());
    assert.deepEqual(page.errors, []);
  } finally {
    await run.stop();
    await page.close();
  }
});

// tilewalk's search takes 4601 frames: over a minute in a page and minutes in the native program
// under Xvfb, too long for every run; VIEWERS_WEB_LONG=1 runs it.
test('tilewalk\'s finished search looks as in the native program', {
  skip: !process.env.VIEWERS_WEB_LONG && 'takes minutes; set VIEWERS_WEB_LONG=1', timeout: 900000,
}, async () => {
  const page = await openPage('tilewalk/');
  const run = new NativeRun(native('tilewalk'), Object.fromEntries(
    ['maze1.obj', 'file.tga'].map((f) => [f, native(f)])));
  try {
    await run.findWindow();
    await page.waitForFunction(() => viewerPage.consoleText().includes('cycles_taken: '), null,
                               { timeout: 600000, polling: 1000 });
    await run.waitForText('cycles_taken: ', 600000);
    await sleep(300);
    await comparePictures(page, run, 'tilewalk-search');
    assert.equal(await consoleText(page), run.text());
    assert.deepEqual(page.errors, []);
  } finally {
    await run.stop();
    await page.close();
  }
});

test('a text grid picked on gridroute\'s page gives the maze and board of mazegen --from-map', async () => {
  const made = mazegenFromMap(userGrid);
  const page = await openPage('gridroute/?maze=3&detail=1');
  await page.locator('#gridmap').setInputFiles(
    { name: 'grid.txt', mimeType: 'text/plain', buffer: Buffer.from(userGrid) });
  await startAgain(page);
  assert.ok(await page.evaluate(() => 'maze3.obj' in viewerPage.chosen));
  const madeInPage = Buffer.from(await page.evaluate(() => Array.from(viewerPage.chosen['maze3.obj'])));
  assert.ok(madeInPage.equals(made.obj), 'the page wrote the OBJ mazegen writes');
  const wayIn = made.report.split('\n').find((line) => line.startsWith('way in: '));
  assert.ok((await page.locator('#mapline').textContent()).endsWith(wayIn), 'the way-in line is shown');

  const run = new NativeRun(native('gridroute'), { 'maze3.obj': made.obj, 'file.tga': native('file.tga') }, '3\n1\n');
  try {
    await run.findWindow();
    await focusCanvas(page);
    await holdKey(page, run, 'F10');
    await sleep(300);
    await comparePictures(page, run, 'gridroute-text-grid');
    assert.equal(await consoleText(page), run.text());
  } finally {
    await run.stop();
    await page.close();
  }

  // A map the reader refuses: its one-line message, and the shipped maze stays.
  const bad = await openPage('gridroute/?maze=3&detail=1');
  await bad.locator('#gridmap').setInputFiles(
    { name: 'bad.txt', mimeType: 'text/plain', buffer: Buffer.from('..x\n') });
  await startAgain(bad);
  assert.match(await bad.locator('#mapline').textContent(), /^bad\.txt:1: /);
  assert.ok(!('maze3.obj' in await bad.evaluate(() => viewerPage.chosen)));
  assert.deepEqual(bad.errors, []);
  await bad.close();
});

test('fields made on streamview\'s page equal flowgen\'s files, and streamview runs on them', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-field-'));
  try {
    const page = await openPage('streamview/');
    for (const [field, side] of [['vortex', '64'], ['uniform', '32']]) {
      execFileSync(path.join(nativeRun, '..', 'tools', 'flowgen'),
                   ['--field', field === 'uniform' ? 'uniform:30' : field, '--size', side,
                    path.join(folder, 'field.tga')]);
      await page.locator('#field').selectOption(field);
      if (field === 'uniform') await page.locator('#degrees').fill('30');
      await page.locator('#side').fill(side);
      await startAgain(page, 5);
      assert.ok(await page.evaluate(() => '32_sample4.tga' in viewerPage.chosen));
      const made = Buffer.from(await page.evaluate(() => Array.from(viewerPage.chosen['32_sample4.tga'])));
      assert.ok(made.equals(fs.readFileSync(path.join(folder, 'field.tga'))), `${field}: the page's file is flowgen's`);
    }
    // The way through a text grid to a goal, and to a goal on a wall.
    fs.writeFileSync(path.join(folder, 'grid.txt'), userGrid);
    execFileSync(path.join(nativeRun, '..', 'tools', 'flowgen'),
                 ['--goal', '2,6', path.join(folder, 'grid.txt'), path.join(folder, 'field.tga')]);
    await page.locator('#field').selectOption('maze');
    await page.locator('#mazefile').setInputFiles(
      { name: 'grid.txt', mimeType: 'text/plain', buffer: Buffer.from(userGrid) });
    await page.locator('#goal').fill('2,6');
    await startAgain(page, 5);
    assert.match(await page.locator('#fieldline').textContent(), /grid.txt/);
    const way = Buffer.from(await page.evaluate(() => Array.from(viewerPage.chosen['32_sample4.tga'])));
    assert.ok(way.equals(fs.readFileSync(path.join(folder, 'field.tga'))), 'the way to the goal is flowgen\'s');
    await page.locator('#goal').fill('1,1');
    await startAgain(page, 5);
    assert.equal(await page.locator('#fieldline').textContent(), 'goal cell (1, 1) is blocked; the shipped field is used');

    // A size flowgen refuses: the page says why and starts on the shipped field, not the last.
    await page.locator('#field').selectOption('vortex');
    await page.locator('#side').fill('20');
    await startAgain(page, 5);
    assert.match(await page.locator('#fieldline').textContent(), /32 to 1024 cells.*the shipped field is used/);
    assert.ok(!(await page.evaluate(() => '32_sample4.tga' in viewerPage.chosen)));
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// A text grid of width x height cells with walls in a fixed pattern of blobs and lines.
function patternGrid(width, height) {
  const rows = [];
  for (let y = 0; y < height; y++) {
    let row = '';
    for (let x = 0; x < width; x++) {
      const blob = ((x >> 3) * 7 + (y >> 3) * 5) % 11 === 0 && (x & 7) > 1 && (y & 7) > 2;
      const line = (x % 37 === 5 && y % 23 > 3) || (y % 41 === 9 && x % 19 > 2);
      row += (x > 1 || y > 1) && (blob || line) ? '@' : '.';
    }
    rows.push(row);
  }
  return rows.join('\n') + '\n';
}

// Picks a grid map on gridroute's page and starts it; resolves to the board's grid size line.
async function startWithMap(page, name, text, frames = 3) {
  await page.locator('#gridmap').setInputFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(text) });
  await startAgain(page, frames);
  return gridSize(page);
}
const gridSize = async (page) => (await consoleText(page)).match(/grid size::(\d+)/)[1];

test('gridroute draws boards of every size the native program takes, up to 512 x 512', { timeout: 600000 }, async () => {
  // Over 26,214 tiles the emulation's vertex buffer overflowed: a board of 38,800 from above, as
  // the native window shows it.
  const page = await openPage('gridroute/?maze=3&detail=1');
  for (const [width, height] of [[200, 194]]) {
    const grid = patternGrid(width, height);
    assert.equal(await startWithMap(page, 'lake.txt', grid), String((width + 2) * (height + 2)));
    const run = new NativeRun(native('gridroute'), { 'maze3.obj': mazegenFromMap(grid).obj, 'file.tga': native('file.tga') }, '3\n1\n');
    try {
      await run.findWindow();
      await focusCanvas(page);
      await holdKey(page, run, 'F10');
      const frames = await page.evaluate(() => viewerPage.module.framesDrawn);
      await page.waitForFunction((n) => viewerPage.module.framesDrawn > n + 3, frames);
      await sleep(300);
      await comparePictures(page, run, `gridroute-${width}x${height}`);
      assert.equal(await consoleText(page), run.text());
    } finally {
      await run.stop();
    }
  }
  // A 512 x 512 map: it draws, frame after frame, and the page says it runs.
  assert.equal(await startWithMap(page, 'big.map', 'type octile\nheight 512\nwidth 512\nmap\n' + patternGrid(512, 512), 2),
               String(514 * 514));
  const [frames, ms] = await page.evaluate(() => [viewerPage.module.framesDrawn, performance.now()]);
  await page.waitForFunction((n) => viewerPage.module.framesDrawn >= n + 10, frames, { timeout: 120000, polling: 100 });
  const [frames2, ms2] = await page.evaluate(() => [viewerPage.module.framesDrawn, performance.now()]);
  console.log(`# gridroute on a 512 x 512 map: ${((frames2 - frames) / ((ms2 - ms) / 1000)).toFixed(1)} frames a second`);
  assert.match(await page.locator('#status').textContent(), /gridroute is running/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a program that dies: the page says it stopped and why, keeps its picture, and starts it again', async () => {
  const page = await openPage('gridroute/?maze=2&detail=1');
  // The next draw call fails inside the program's frame, as the emulation's own errors do.
  await page.evaluate(() => {
    const gl = viewerPage.canvas.getContext('webgl');
    const draw = gl.drawElements.bind(gl);
    let calls = 0;
    gl.drawElements = (...args) => {
      if (++calls > 3) throw new TypeError('no room for the vertices');
      draw(...args);
    };
  });
  await page.waitForFunction(() => viewerPage.ended === -1);
  assert.equal(await page.locator('#status').textContent(),
               'gridroute stopped: TypeError: no room for the vertices. Press "Start again" to run it again.');
  assert.equal(await page.locator('#start').textContent(), 'Start again');
  assert.ok(drawnShare(await canvasPixels(page)) > 0.01, 'its last picture stays');
  assert.ok(await page.evaluate(() => viewerPage.module.released), 'the program is stopped');
  await startAgain(page, 5);
  assert.match(await page.locator('#status').textContent(), /gridroute is running/);
  await page.close();
});

test('a start uses exactly the files the form shows: a cleared or refused one is not used', async () => {
  const page = await openPage('gridroute/?maze=3&detail=1');
  const shipped = await gridSize(page);
  const grid = patternGrid(51, 51);
  // A map gets a frame of one cell around it.
  assert.equal(await startWithMap(page, 'grid.txt', grid), String(53 * 53));
  // Cleared: the shipped maze again.
  await page.locator('#gridmap').setInputFiles([]);
  await startAgain(page);
  assert.equal(await gridSize(page), shipped);
  assert.equal(await page.locator('#mapline').textContent(), '');
  // A map after it, then a file the reader refuses: the shipped maze, and the reason.
  await startWithMap(page, 'grid.txt', grid);
  assert.equal(await startWithMap(page, 'picture.png', '\x89PNG\r\n\x1a\n'), shipped);
  assert.match(await page.locator('#mapline').textContent(), /^picture\.png/);
  // One of the program's own files, chosen and then cleared.
  await page.locator('#own summary').click();
  await page.locator('#gridmap').setInputFiles([]);
  await chooseFile(page, 'maze3.obj', mazegenFromMap(grid).obj);
  await startAgain(page);
  assert.equal(await gridSize(page), String(53 * 53));
  await page.locator('#files input[data-file="maze3.obj"]').setInputFiles([]);
  await startAgain(page);
  assert.equal(await gridSize(page), shipped);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('keys held on the picture are let go when the focus leaves it', async () => {
  const page = await openPage('gridroute/?maze=2&detail=1');
  await focusCanvas(page);
  await page.keyboard.down('F5');
  await waitForConsole(page, 'Breadth first\n');
  await page.locator('#maze').click();
  await page.keyboard.up('F5');
  const framesNow = () => page.evaluate(() => viewerPage.module.framesDrawn);
  const printed = async () => count(await consoleText(page), 'Breadth first\n');
  // A frame or two may still be drawn before the focus change is seen; after that, no more.
  let frames = await framesNow();
  await page.waitForFunction((n) => viewerPage.module.framesDrawn > n + 2, frames);
  const after = await printed();
  frames = await framesNow();
  await page.waitForFunction((n) => viewerPage.module.framesDrawn > n + 20, frames);
  assert.equal(await printed(), after, 'F5 was let go');
  // Back on the picture, its keys act again.
  await focusCanvas(page);
  await page.keyboard.down('F12');
  await waitForConsole(page, 'got key\n');
  await page.keyboard.up('F12');
  await page.close();
});

test('restarts release the GL context and the module\'s memory', async () => {
  const page = await openPage('lookaround/');
  // A weak reference to each run's memory: after a garbage collection none but the running
  // program's is left.
  for (let round = 0; round < 20; round++) {
    await page.evaluate(() => { (window.memories ||= []).push(new WeakRef(viewerPage.module.HEAP8.buffer)); });
    await startAgain(page, 2);
  }
  await page.evaluate(() => { window.runBefore = null; });
  assert.deepEqual(page.warnings.filter((text) => /Too many active WebGL contexts/.test(text)), []);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  assert.equal(await page.evaluate(() => window.memories.filter((memory) => memory.deref()).length), 0,
               'the memories of the runs before are free');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('streamview asks before starting a field too large to run smoothly', async () => {
  const page = await openPage('streamview/');
  await page.locator('#field').selectOption('vortex');
  await page.locator('#side').fill('64');
  assert.ok(await page.locator('#sidewarning').isHidden());
  await page.locator('#side').fill('512');
  assert.ok(await page.locator('#sidewarning').isVisible());
  // Declined: nothing starts, the running field goes on.
  const running = await page.evaluate(() => { window.runBefore = viewerPage.module; return viewerPage.module.framesDrawn; });
  page.once('dialog', (dialog) => dialog.dismiss());
  await page.locator('#start').click();
  await page.waitForFunction(() => /^Not started/.test(document.getElementById('status').textContent));
  await page.waitForFunction((n) => viewerPage.module.framesDrawn > n + 3, running);
  assert.ok(await page.evaluate(() => viewerPage.module === window.runBefore));
  // Accepted: it starts.
  page.once('dialog', (dialog) => dialog.accept());
  await page.locator('#side').fill('96');
  await startAgain(page, 1);
  assert.match(await page.locator('#fieldline').textContent(), /96 x 96 cells/);
  await page.close();
});

test('the form: only what applies, files of their kind, Enter starts, the address keeps the set-up', async () => {
  // streamview shows the settings of the field chosen only.
  const stream = await openPage('streamview/');
  const shownSettings = () => stream.evaluate(() => Array.from(document.querySelectorAll('#field-box [data-setting]'))
    .filter((label) => !label.hidden).map((label) => label.dataset.setting));
  for (const [field, settings] of [['shipped', []], ['vortex', ['side']], ['uniform', ['degrees', 'side']],
                                   ['maze', ['mazefile', 'goal', 'tilesize']], ['own', ['ownfile']]]) {
    await stream.locator('#field').selectOption(field);
    assert.deepEqual(await shownSettings(), settings, field);
  }
  // Its set-up in the address, and back from it on a reload.
  await stream.locator('#field').selectOption('uniform');
  await stream.locator('#degrees').fill('30');
  await startAgain(stream, 2);
  assert.equal(new URL(stream.url()).search, '?field=uniform&degrees=30&side=32');
  await stream.reload();
  await stream.waitForFunction(() => window.viewerPage && viewerPage.firstFrameMs !== null);
  assert.equal(await stream.locator('#field').inputValue(), 'uniform');
  assert.match(await stream.locator('#fieldline').textContent(), /uniform:30, 32 x 32/);
  await stream.close();

  // File inputs take their kind of file.
  const accepts = async (page) => page.evaluate(() => Object.fromEntries(
    Array.from(document.querySelectorAll('input[type=file]')).map((input) => [input.dataset.file || input.id, input.accept])));
  const grid = await openPage('gridroute/?maze=2&detail=1');
  assert.deepEqual(await accepts(grid), { 'maze2.obj': '.obj', 'maze3.obj': '.obj', 'maze4.obj': '.obj',
    'maze5.obj': '.obj', 'maze6.obj': '.obj', 'file.tga': '.tga', gridmap: '.map,.txt' });
  await grid.close();
  const stream2 = await openPage('streamview/');
  assert.deepEqual(await accepts(stream2), { mazefile: '.obj,.map,.txt', ownfile: '.tga' });
  await stream2.close();

  // lookaround has no files of its own to replace: no box for them; tilewalk has.
  const look = await openPage('lookaround/');
  assert.equal(await look.locator('#own').count(), 0);
  await look.close();
  const walk = await openPage('tilewalk/');
  assert.equal(await walk.locator('#own input[data-file="file.tga"]').count(), 1);
  await walk.close();

  // gridroute before a start: the arrows do not scroll the page from the picture, Enter in a
  // field starts, and the answers go into the address.
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 400, height: 800 });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(site.url + 'gridroute/');
  await page.waitForFunction(() => /press "Start"/.test(document.getElementById('status').textContent));
  await page.locator('#canvas').focus();
  for (const key of ['ArrowDown', 'PageDown', 'End', 'Space']) await page.keyboard.press(key);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'nothing scrolled');
  await page.locator('#setup-box summary').click();
  await page.locator('#maze').fill('4');
  await page.locator('#detail').fill('1');
  await page.locator('#detail').press('Enter');
  await page.waitForFunction(() => viewerPage.firstFrameMs !== null);
  assert.match(await consoleText(page), /grid size::/);
  assert.equal(new URL(page.url()).search, '?maze=4&detail=1');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The pages on a laptop, a desktop and a phone screen: the picture square, whole and never blown
// up, the controls, the status and the console in view beside or under it; on a phone the
// picture on top, the key row under it and the set-up folded. The screenshots go to
// VIEWERS_WEB_SCREENS (default: a folder in the temporary folder).
test('the pages fit common screens', async () => {
  const folder = process.env.VIEWERS_WEB_SCREENS || fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-screens-'));
  fs.mkdirSync(folder, { recursive: true });
  for (const [width, height] of [[1366, 768], [1920, 1080], [400, 800]]) {
    for (const name of ['gridroute/?maze=3&detail=1', 'streamview/', 'tilewalk/', 'lookaround/']) {
      const page = await browser.context.newPage();
      await page.setViewportSize({ width, height });
      await page.goto(site.url + name);
      await page.waitForFunction(() => window.viewerPage && viewerPage.module && viewerPage.module.framesDrawn > 3);
      const label = `${name.split('/')[0]} at ${width} x ${height}`;
      const box = (id) => page.evaluate((i) => {
        const r = document.getElementById(i).getBoundingClientRect();
        return { x: r.x, y: r.y, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
      }, id);
      const canvas = await box('canvas');
      assert.equal(canvas.width, canvas.height, `${label}: the picture is square`);
      assert.ok(canvas.width <= 800, `${label}: never blown up`);
      assert.deepEqual(await page.evaluate(() => [viewerPage.canvas.width, viewerPage.canvas.height]), [800, 800],
                       `${label}: the program draws at its own size`);
      assert.ok(canvas.right <= width && canvas.bottom <= height, `${label}: the whole picture in view`);
      for (const id of ['status', 'start', 'keyrow']) {
        const b = await box(id);
        assert.ok(b.bottom <= height && b.right <= width, `${label}: ${id} in view`);
      }
      const console_ = await box('console');
      assert.ok(console_.y + 80 <= height, `${label}: the console in view`);
      if (width < 720) {
        assert.ok(canvas.width >= width - 40, `${label}: the picture across the screen`);
        const keys = await box('keyrow');
        assert.ok(keys.y >= canvas.bottom && keys.y <= canvas.bottom + 20, `${label}: the keys under the picture`);
        if (await page.locator('#setup-box').count()) {
          assert.equal(await page.locator('#setup-box').evaluate((d) => d.open), false, `${label}: the set-up folded`);
        }
      } else {
        assert.ok(canvas.width >= Math.min(800, height - 80), `${label}: the picture fills the height`);
        assert.ok(console_.height >= 100, `${label}: room for the console`);
      }
      await page.screenshot({ path: path.join(folder, `${name.split('/')[0]}-${width}x${height}.png`) });
      await page.close();
    }
  }
  console.log(`# screenshots in ${folder}`);
});
