// The browser page on a phone (390 x 844 at three device pixels a page pixel, touch) in
// Debian's Chromium, played from the splash into a match as a player would, with a picture of
// the whole page (its bands around the canvas too) at each moment: for tools/contact-sheet.
//
//   node tools/contact-sheet-page.mjs PAGE_DIR OUT_DIR
//
// Exits 77, saying why, where playwright-core is not installed (tools/web-setup) or Chromium
// cannot start.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (e) {
  console.log('contact-sheet-page: playwright-core is not installed (tools/web-setup installs it)');
  process.exit(77);
}
const [pageDir, outDir] = process.argv.slice(2);
if (!pageDir || !outDir || !fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.error('usage: node tools/contact-sheet-page.mjs PAGE_DIR OUT_DIR (PAGE_DIR holds index.html)');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const top = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const kDesign = { width: 320, height: 480 };
const kSpeed = 4;  // game time runs four times real time (the page's ?speed=)

function serve(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(top, 'tools/web-server'), dir, '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(seen);
      if (m) resolve({ origin: `http://127.0.0.1:${m[1]}`, stop: () => child.kill() });
    });
    child.on('error', reject);
  });
}

function chromiumPath() {
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim() || '/usr/bin/chromium';
  } catch (e) {
    return '/usr/bin/chromium';
  }
}

let browser;
try {
  browser = await chromium.launch({ executablePath: chromiumPath(), args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
} catch (e) {
  console.log(`contact-sheet-page: Chromium cannot start here: ${e.message.split('\n')[0]}`);
  process.exit(77);
}
const server = await serve(pageDir);
const context = await browser.newContext(kPhone);
const page = await context.newPage();
await page.goto(`${server.origin}/index.html?speed=${kSpeed}`);

const waitForScene = (name, seconds) =>
  page.waitForFunction((n) => window.lantag && window.lantag.scene === n, name, { timeout: (seconds * 1e3) / kSpeed + 30e3 });
async function waitGame(seconds) {
  const until = (await page.evaluate(() => window.lantag.gameTime())) + seconds;
  await page.waitForFunction((t) => window.lantag.gameTime() >= t, until, { timeout: (seconds * 1e3) / kSpeed * 8 + 5e3 });
}
async function tap(x, y) {
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + (x / kDesign.width) * box.width, box.y + (1 - y / kDesign.height) * box.height);
}
let taken = 0;
async function shot(name) {
  taken += 1;
  await page.screenshot({ path: path.join(outDir, `${String(taken).padStart(2, '0')}-${name}.png`) });
}

// The same road as tools/launch-to-match.script, with a picture at each moment.
await waitForScene('TovikLoader', 60);
await waitGame(4);  // between the splash's two fades through black
await shot('splash');
await waitForScene('MainMenu', 120);
await waitGame(2.5);
await shot('main-menu');
await tap(160, 182);  // play
await waitForScene('SelectionScene', 10);
await waitGame(2);
await shot('selection');
await tap(160, 190);  // team 2: too dear
await waitGame(0.3);  // the notice stays 1.5 s; the page may step a second of game time at once after a tap
await shot('selection-too-dear');
await tap(160, 290);  // team 1
await waitForScene('LoadingScene', 10);
await waitGame(0.3);
await shot('loading');
await waitForScene('VersusScene', 30);
await waitGame(3);
await shot('versus');
await waitGame(3.5);
await shot('coin-toss');
await page.waitForFunction(() => ['RunnerScene', 'TaggerScene'].includes(window.lantag.scene), null, { timeout: 60e3 });
await waitGame(1);
await shot('match-prompt');
await tap(160, 100);
await waitGame(3);
await shot('match-play');
await browser.close();
server.stop();
console.log(`contact-sheet-page: ${taken} pictures in ${outDir}`);
