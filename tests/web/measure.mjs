// Measures the site for docs/performance.md: per page, the time from the start of loading to
// the first drawn frame, and the frames per second drawn over five seconds; and the site's size
// gzipped. Usage: node tests/web/measure.mjs SITE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serveSite, startBrowser } from './browser.mjs';

const siteFolder = process.argv[2];
let plain = 0, gzipped = 0;
for (const entry of fs.readdirSync(siteFolder, { recursive: true })) {
  const file = path.join(siteFolder, entry);
  if (!fs.statSync(file).isFile()) continue;
  const bytes = fs.readFileSync(file);
  plain += bytes.length;
  gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
}
console.log(`site: ${(plain / 1e6).toFixed(2)} MB, gzipped ${(gzipped / 1e6).toFixed(2)} MB`);

const site = await serveSite(siteFolder);
const browser = await startBrowser();
for (const name of ['gridroute/?maze=4&detail=0.5', 'tilewalk/', 'streamview/', 'lookaround/']) {
  const page = await browser.context.newPage();
  await page.goto(site.url + name);
  await page.waitForFunction(() => window.viewerPage && viewerPage.firstFrameMs !== null, null,
                             { timeout: 60000 });
  const first = await page.evaluate(() => viewerPage.firstFrameSinceLoadMs);
  const before = await page.evaluate(() => [viewerPage.module.framesDrawn, performance.now()]);
  await new Promise((done) => setTimeout(done, 5000));
  const after = await page.evaluate(() => [viewerPage.module.framesDrawn, performance.now()]);
  const fps = (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
  console.log(`${name}: first frame ${(first / 1000).toFixed(2)} s after the start of loading, ${fps.toFixed(1)} frames/s`);
  await page.close();
}
await browser.close();
await site.close();
