// The four programs' pages in headless chromium, against the native programs under the same X
// display. Run by tests/web/run.sh (VIEWERS_SITE: the site folder, VIEWERS_NATIVE_RUN: the native
// build's run folder with the programs and data files).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { serveSite, startBrowser } from './browser.mjs';
import { NativeRun } from './native.mjs';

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
  await page.goto(site.url + pathAndQuery);
  await page.waitForFunction(() => window.viewerPage && viewerPage.firstFrameMs !== null,
                             null, { timeout: 30000 });
  return page;
}

const consoleText = (page) => page.evaluate(() => viewerPage.consoleText());

test('each page starts its program and draws', async () => {
  for (const name of ['gridroute/?maze=3&detail=1', 'tilewalk/', 'streamview/', 'lookaround/']) {
    const page = await openPage(name);
    const frames = await page.evaluate(() => viewerPage.module.framesDrawn);
    await sleep(500);
    assert.ok(await page.evaluate((n) => viewerPage.module.framesDrawn > n, frames), name);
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
    assert.match(await page.locator('#status').textContent(), /lookaround has ended \(exit status 0\)/);
    await page.locator('#start').click();
    await page.waitForFunction(() => viewerPage.ended === null && viewerPage.module.framesDrawn > 10,
                               null, { timeout: 10000 });
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Chooses a file for one of the program's files on the page and starts the program again.
async function chooseFile(page, name, bytes) {
  await page.locator(`#files input[data-file="${name}"]`).setInputFiles(
    { name, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) });
  await page.waitForFunction((n) => n in viewerPage.chosen, name);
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
    await page.locator('#start').click();
    await page.waitForFunction(() => viewerPage.module.framesDrawn > 5, null, { timeout: 20000 });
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
