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
