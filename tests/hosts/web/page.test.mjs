// The web page played in Debian's Chromium, headless, through playwright-core, as on a phone
// (390 x 844 at three device pixels a page pixel, touch): served on localhost by the game's own
// server (tools/web-server, compressed copies and caching headers), tapped and keyed as a player
// would, its store read back from the browser's storage, its screens saved as pictures. Then
// the page as an app: its manifest and service worker, offline play and a new build's cache,
// sound by the gesture rules, errors on screen with a retry, and the page held sideways.
//
//   node tests/hosts/web/page.test.mjs     (LANTAG_WEB_PAGE: the folder of index.html;
//                                           LANTAG_WEB_SHOTS: where the pictures go)
// Exits 77 (skipped), saying why, when playwright-core is not installed (tools/web-setup)
// or Chromium cannot start here.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import http from 'node:http';
import os from 'node:os';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const require = createRequire(import.meta.url);
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (e) {
  console.log('SKIPPED: the npm package playwright-core is not installed (tools/web-setup installs it), so the web page is not tested');
  process.exit(77);
}

const pageDir = process.env.LANTAG_WEB_PAGE;
// The scene names, from the build's table of names (<build>/names/names.mjs).
if (!process.env.LANTAG_NAMES_JS) throw new Error('LANTAG_NAMES_JS must name the build\'s names.mjs');
const { scenes } = await import(pathToFileURL(process.env.LANTAG_NAMES_JS).href);
const top = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../..');
const serverScript = path.join(top, 'tools/web-server');
// A phone held upright, and the same phone sideways.
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const kPhoneSideways = { ...kPhone, viewport: { width: 844, height: 390 } };
const shotsDir = process.env.LANTAG_WEB_SHOTS || path.join(process.cwd(), 'shots');
const kStoreItem = 'lantag.store';
const kDesign = { width: 320, height: 480 };
// Milliseconds of real time: the splash alone plays 16 s of game time before the main menu.
const kToMenu = 90e3;
// The game runs this many times real time (the page's ?speed=): the splash, the loading scene
// and the versus intro take a minute of game time. Waits below count game time.
const kSpeed = 4;

function chromiumPath() {
  if (process.env.LANTAG_CHROMIUM) return process.env.LANTAG_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim() || '/usr/bin/chromium';
  } catch (e) {
    return '/usr/bin/chromium';
  }
}

assert.ok(pageDir && fs.existsSync(path.join(pageDir, 'index.html')), `no page in LANTAG_WEB_PAGE=${pageDir}`);
fs.mkdirSync(shotsDir, { recursive: true });

let browser;
try {
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // WebGL through Chromium's software rasteriser (SwiftShader): there is no GPU here. Sound
    // only after a gesture, as on a phone.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
  });
} catch (e) {
  console.log(`SKIPPED: Chromium cannot start here, so the web page is not tested (${e.message.split('\n')[0]})`);
  process.exit(77);
}

// --- The server ---------------------------------------------------------------------------------

// Serves `dir` with tools/web-server (on `port`, or a free one), with `faults` (its --fault
// arguments). Resolves to { origin, port, stop() }.
function serve(dir, { port = 0, faults = [] } = {}) {
  return new Promise((resolve, reject) => {
    const args = [serverScript, dir, '--port', String(port)];
    for (const f of faults) args.push('--fault', f);
    const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    const onData = (chunk) => {
      seen += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(seen);
      if (!m) return;
      child.stdout.off('data', onData);
      const stop = () => new Promise((done) => {
        if (child.exitCode !== null || child.signalCode !== null) return done();  // stopped already
        child.removeAllListeners('exit');
        child.once('exit', () => done());
        child.kill();
      });
      resolve({ origin: `http://127.0.0.1:${m[1]}`, port: Number(m[1]), stop });
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', (chunk) => { seen += chunk; });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`the server stopped (${code}): ${seen}`)));
  });
}

// One request straight to the server, nothing decoded: { status, headers, body (a Buffer) }.
function rawGet(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// The size of a PNG file from its header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG', 'not a PNG file');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

let server;
let origin;

// --- The page ---------------------------------------------------------------------------------

let context;
let page;
const consoleErrors = [];
const consoleLines = [];  // everything the page said, shown at the end for a failure's story

async function openPage() {
  page = await context.newPage();
  page.on('console', (m) => {
    consoleLines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => consoleErrors.push(`request failed: ${r.url()}`));
}

function expectNoConsoleError() {
  assert.deepEqual(consoleErrors, [], 'the console showed errors');
}

async function waitForScene(names, timeout, p = page) {
  const wanted = [].concat(names);
  await p.waitForFunction((w) => window.lantag && w.includes(window.lantag.scene), wanted, { timeout });
  return p.evaluate(() => window.lantag.scene);
}

// The page position of design point (x, y): origin bottom-left, y up.
async function pagePoint(x, y, p = page) {
  const box = await p.locator('#canvas').boundingBox();
  return { x: box.x + (x / kDesign.width) * box.width, y: box.y + (1 - y / kDesign.height) * box.height };
}

async function click(x, y, p = page) {
  const at = await pagePoint(x, y, p);
  await p.mouse.click(at.x, at.y);
}

async function touchTap(x, y) {
  const p = await pagePoint(x, y);
  await page.touchscreen.tap(p.x, p.y);
}

async function storedValues() {
  return page.evaluate((item) => {
    const text = localStorage.getItem(item);
    if (!text) return {};
    const values = {};
    for (const [key, entry] of Object.entries(JSON.parse(text))) values[key] = entry.v;
    return values;
  }, kStoreItem);
}

async function waitForStored(key, value, timeout = 5e3) {
  await page.waitForFunction(([item, k, v]) => {
    const text = localStorage.getItem(item);
    return text !== null && JSON.parse(text)[k] !== undefined && JSON.parse(text)[k].v === v;
  }, [kStoreItem, key, value], { timeout });
}

// Waits for `seconds` of game time (the page may step slower than real time on a busy machine).
async function waitGame(seconds, p = page) {
  const until = (await p.evaluate(() => window.lantag.gameTime())) + seconds;
  await p.waitForFunction((t) => window.lantag.gameTime() >= t, until, { timeout: seconds * 1e3 * 8 + 5e3 });
}

async function visibleTexts() {
  return page.evaluate(() => window.lantag.visibleTexts());
}

async function shot(name) {
  const file = path.join(shotsDir, name);
  await page.locator('#canvas').screenshot({ path: file });
  const colours = await page.evaluate(() => window.lantag.distinctColoursDrawn());
  return { file, colours };
}

// In the page from its start: the browser's long tasks (over 50 ms), as [start, duration].
function watchLongTasks() {
  window.lantagLongTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.lantagLongTasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch (e) {
    // No long task timing in this browser: none are counted.
  }
}

// The page's frames since its first one: how many, the slowest one's work, how many took over
// 50 ms, and the long tasks after the first frame.
async function frameTimes() {
  return page.evaluate(() => {
    const work = (window.lantag.frames || []).map((f) => f[1]);
    const after = (window.lantagLongTasks || []).filter(([start]) => start >= window.lantag.firstFrameMs);
    return {
      frames: work.length,
      slowest: Math.round(Math.max(0, ...work)),
      over50: work.filter((w) => w > 50).length,
      longTasks: after.length,
      longest: Math.round(Math.max(0, ...after.map(([, d]) => d))),
    };
  });
}

function kilobytes(file) {
  return Math.round(fs.statSync(path.join(pageDir, file)).size / 1024);
}

before(async () => {
  server = await serve(pageDir);
  origin = server.origin;
  context = await browser.newContext(kPhone);
  // The first visit finds 20000 coins saved, enough to unlock a team; a reload or another tab
  // finds whatever the game saved since.
  await context.addInitScript(watchLongTasks);
  await context.addInitScript((item) => {
    if (localStorage.getItem('lantag-test-seeded')) return;
    localStorage.setItem('lantag-test-seeded', '1');
    localStorage.setItem(item, JSON.stringify({ LantagTovikCoins: { t: 'i', v: 20000 } }));
  }, kStoreItem);
  await openPage();
});

after(async () => {
  console.log(`page console, last lines:\n  ${consoleLines.slice(-15).join('\n  ')}`);
  if (browser) await browser.close();
  for (const s of [server, ...extraServers]) if (s) await s.stop();
});

const extraServers = [];
async function serveMore(dir, options) {
  const s = await serve(dir, options);
  extraServers.push(s);
  return s;
}

test('the page loads with WebGL, draws the splash, and the splash leads to the main menu', async () => {
  await page.goto(`${origin}/index.html?speed=${kSpeed}`);
  const gl = await page.evaluate(() => {
    const g = document.createElement('canvas').getContext('webgl');
    return g ? g.getParameter(g.VERSION) : null;
  });
  assert.ok(gl, 'this Chromium gives no WebGL');
  await page.waitForFunction(() => window.lantag && window.lantag.firstFrameMs, null, { timeout: 20e3 });
  const firstFrameMs = await page.evaluate(() => window.lantag.firstFrameMs);
  assert.equal(await page.evaluate(() => window.lantag.scene), scenes.kTovikLoader);
  // The canvas keeps 2:3 inside the window, at the device's pixel ratio, and nothing scrolls.
  const fit = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { cssW: r.width, cssH: r.height, w: c.width, h: c.height,
             scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight };
  });
  assert.equal(fit.cssW, 390);
  assert.equal(fit.cssH, 585);
  assert.deepEqual([fit.w, fit.h], [1170, 1755]);
  assert.ok(fit.scrollW <= 390 && fit.scrollH <= 844, `the page scrolls: ${JSON.stringify(fit)}`);
  // The browser may zoom the page (its own settings); the game's gestures are kept by the style.
  const viewport = await page.getAttribute('meta[name=viewport]', 'content');
  assert.doesNotMatch(viewport, /user-scalable|maximum-scale/);

  // The splash fades through black (about 2 s and 7 s in): its picture is taken at 4 s, the game held
  // there (as a hidden page holds it) until the picture is taken, whatever the machine's load.
  await page.evaluate(() => new Promise((resolve) => {
    const poll = () => {
      if (window.lantag.gameTime() < 4) return requestAnimationFrame(poll);
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
      resolve();
    };
    poll();
  }));
  const splash = await shot('web_splash.png');
  await setPageHidden(false);
  assert.ok(splash.colours > 8, `the splash looks blank (${splash.colours} colours)`);

  await waitForScene(scenes.kMainMenu, kToMenu);
  await waitGame(2.5);  // the menu's intro
  const menu = await shot('web_main_menu.png');
  assert.ok(menu.colours > 50, `the main menu looks blank (${menu.colours} colours)`);
  const texts = await visibleTexts();
  expectNoConsoleError();

  const sizes = { wasm: kilobytes('index.wasm'), script: kilobytes('index.js'), pack: kilobytes('index.data'),
                  stream: kilobytes('rest.data'), page: kilobytes('index.html') };
  const before = ['index.wasm', 'index.js', 'index.data', 'index.html'].reduce((sum, f) => sum + kilobytes(`${f}.br`), 0);
  const figures = `web page: download ${sizes.wasm + sizes.script + sizes.pack + sizes.page} KiB before the game starts ` +
    `(wasm ${sizes.wasm} KiB, script ${sizes.script} KiB, the pack's first part ${sizes.pack} KiB, page ${sizes.page} KiB; ` +
    `${before} KiB with brotli), then ${sizes.stream} KiB streamed (${kilobytes('rest.data.br')} KiB with brotli); ` +
    `first splash frame ${Math.round(firstFrameMs)} ms after navigation`;
  console.log(figures);
  fs.writeFileSync(path.join(shotsDir, 'web_figures.txt'), figures + '\n');
  assert.ok(Array.isArray(texts));
});

test('taps reach team selection, coins unlock a team through the page dialog, and a match starts', async () => {
  await touchTap(160, 182);  // play, with a finger
  // The first touch lets the page make sound.
  assert.equal(await page.evaluate(() => Boolean(Module.lantagAudio.context)), true);
  await waitForScene(scenes.kSelectionScene, 10e3);
  await waitGame(2);  // the list comes in
  await click(160, 190);  // team 2's card, locked
  const box = page.locator('#lantag-box[open]');
  await box.waitFor({ timeout: 5e3 });
  assert.equal(await box.locator('.lantag-box-title').textContent(), 'Unlock Team');
  assert.equal(await box.locator('.lantag-box-text').textContent(), 'Unlock Team Sagabal for 5000 tovikcoins?');
  await box.locator('.lantag-box-confirm').click();
  await waitForStored('LantagTeam2Unlock', true);
  await waitForStored('LantagTovikCoins', 15000);
  await waitGame(1);

  await click(160, 190);  // team 2, now unlocked: the tournament starts with it
  await waitForScene(scenes.kLoadingScene, 10e3);
  assert.equal((await storedValues()).LantagPlayerSelect, 2);
  const match = await waitForScene([scenes.kRunnerScene, scenes.kTaggerScene], 90e3);
  await waitGame(4);  // the opening sequence
  const shotOfMatch = await shot('web_match.png');
  assert.ok(shotOfMatch.colours > 50, `the ${match} looks blank (${shotOfMatch.colours} colours)`);
  expectNoConsoleError();
  // Figures, not a check: this machine's load decides them.
  const t = await frameTimes();
  const figures = `splash to match (${kSpeed} times real time): ${t.frames} frames of the page, the slowest's work ` +
    `${t.slowest} ms, ${t.over50} over 50 ms; ${t.longTasks} long tasks after the first frame, the longest ${t.longest} ms`;
  console.log(figures);
  fs.appendFileSync(path.join(shotsDir, 'web_figures.txt'), figures + '\n');
});

// The match clock's seconds as shown ("59", "58", ...).
async function clockSeconds() {
  return (await visibleTexts()).find((t) => /^\d\d$/.test(t));
}

async function setPageHidden(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page is the game in the background: the clock stands still until it shows again', async () => {
  await click(160, 240);  // a tap starts the run
  await waitGame(2.5);
  const before = await clockSeconds();
  assert.ok(before, 'no clock on the screen');
  await setPageHidden(true);
  const atHide = await clockSeconds();
  await page.waitForTimeout(2500);
  assert.equal(await clockSeconds(), atHide, 'the clock ran while the page was hidden');
  assert.equal(await page.evaluate(() => Module.lantagAudio.music && Module.lantagAudio.music.paused), true,
               'the music went on in the background');
  await setPageHidden(false);
  await waitGame(2.5);
  assert.notEqual(await clockSeconds(), atHide, 'the clock did not run again');
  expectNoConsoleError();
});

test('a lost WebGL context comes back with every picture', async () => {
  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.lantagLoseContext = gl.getExtension('WEBGL_lose_context');
    window.lantagLoseContext.loseContext();
  });
  await page.waitForTimeout(500);
  await page.evaluate(() => window.lantagLoseContext.restoreContext());
  await waitGame(1);
  const restored = await shot('web_match_after_context_loss.png');
  assert.ok(restored.colours > 50, `the match looks blank after the context came back (${restored.colours} colours)`);
  expectNoConsoleError();
});

test('the back key opens the pause pop-up of a run under way', async () => {
  assert.ok(!(await visibleTexts()).includes('Pause!'));
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.lantag.visibleTexts().includes('Pause!'), null, { timeout: 5e3 });
  await waitGame(0.6);  // the pop-up slides in
  const paused = await shot('web_match_paused.png');
  assert.ok(paused.colours > 50);
  expectNoConsoleError();
});

test('the coin balance and the unlocked team survive a reload', async () => {
  const entries = await page.evaluate(() => history.length);
  await page.reload();
  await waitForScene(scenes.kMainMenu, kToMenu);
  assert.equal(await page.evaluate(() => history.length), entries, 'the reload added a history entry');
  const values = await storedValues();
  assert.equal(values.LantagTovikCoins, 15000);
  assert.equal(values.LantagTeam2Unlock, true);
  // Start-up wrote the launch values again: the tournament starts afresh.
  assert.equal(values.LantagPlayerSelect, 1);
  assert.equal(values.LantagGamePlayed, 1);
  await waitGame(2.5);
  await click(160, 182);
  await waitForScene(scenes.kSelectionScene, 10e3);
  await waitGame(2);
  // Team 2's card shows its name, no longer its price; the balance reads 15000.
  const texts = await visibleTexts();
  assert.ok(texts.includes('Team Sagabal '), `team 2 still looks locked: ${JSON.stringify(texts)}`);
  assert.ok(texts.includes('15000'), `the balance is not shown as 15000: ${JSON.stringify(texts)}`);
  await shot('web_team_selection_after_reload.png');
  expectNoConsoleError();
});

test('a second tab of the game does not start, so it cannot write over the first one\'s save', async () => {
  assert.equal((await storedValues()).LantagOFConnect, true);  // the first tab has shown its menu
  const second = await context.newPage();
  await second.goto(`${origin}/index.html?speed=${kSpeed}`);
  await second.waitForFunction(() => window.lantag && window.lantag.alreadyOpen, null, { timeout: 20e3 });
  assert.equal(await second.isVisible('#busy'), true);
  assert.equal(await second.evaluate(() => Boolean(window.lantag.firstFrameMs)), false);
  await second.close();
  // A second start-up would have written its launch values ("LantagOFConnect" false first).
  const after = await storedValues();
  assert.equal(after.LantagOFConnect, true);
  assert.equal(after.LantagTovikCoins, 15000);
  assert.equal(after.LantagTeam2Unlock, true);
});

test('the page dialog takes the back key: Escape declines an offer and the game goes on', async () => {
  await click(160, 90);  // team 3's card: 10000, affordable with 15000
  const box = page.locator('#lantag-box[open]');
  await box.waitFor({ timeout: 5e3 });
  await page.keyboard.press('Escape');
  await box.waitFor({ state: 'detached', timeout: 5e3 }).catch(() => {});
  await page.waitForFunction(() => !document.querySelector('#lantag-box[open]'), null, { timeout: 5e3 });
  await page.waitForTimeout(500);
  const values = await storedValues();
  assert.equal(values.LantagTovikCoins, 15000);
  assert.notEqual(values.LantagTeam3Unlock, true);
  assert.equal(await page.evaluate(() => window.lantag.scene), scenes.kSelectionScene);
  expectNoConsoleError();
});

test('the browser\'s back is the back key too; confirming the main menu\'s exit box ends the game', async () => {
  await page.keyboard.press('Escape');  // team selection's back
  await waitForScene(scenes.kMainMenu, 10e3);
  await waitGame(2.5);
  await page.goBack();  // the browser's back gesture: the page stays, the game gets its back key
  assert.match(page.url(), /index\.html/);
  const box = page.locator('#lantag-box[open]');
  await box.waitFor({ timeout: 5e3 });
  assert.equal(await box.locator('.lantag-box-title').textContent(), 'Exit');
  assert.equal(await box.locator('.lantag-box-text').textContent(), 'Do you really want to exit ?');
  await box.locator('.lantag-box-confirm').click();
  await page.waitForFunction(() => window.lantag.ended === true, null, { timeout: 5e3 });
  assert.equal(await page.isVisible('#ended'), true);
  expectNoConsoleError();
});

test('a saved game the page cannot read is kept aside and the game starts afresh', async () => {
  const fresh = await browser.newContext({ viewport: { width: 360, height: 640 } });
  const other = await fresh.newPage();
  const errors = [];
  other.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await other.addInitScript((item) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem(item, '{"LantagTovikCoins": {"t": "i", "v": 5000}, "broken');
    }
  }, kStoreItem);
  await other.goto(`${origin}/index.html?speed=${kSpeed}`);
  await other.waitForFunction(() => window.lantag && window.lantag.firstFrameMs, null, { timeout: 20e3 });
  const storage = await other.evaluate((item) => {
    const aside = Object.keys(localStorage).filter((k) => k.startsWith(item + '.unreadable-'));
    return { aside, kept: aside.length ? localStorage.getItem(aside[0]) : null,
             now: JSON.parse(localStorage.getItem(item)) };
  }, kStoreItem);
  assert.equal(storage.aside.length, 1);
  assert.match(storage.kept, /broken$/);
  assert.equal(storage.now.LantagTovikCoins, undefined);  // the defaults: no coins
  assert.equal(storage.now.LantagTeam1Unlock.v, true);     // and the launch values written
  assert.deepEqual(errors, []);
  await fresh.close();
});

// --- The page as an app ---------------------------------------------------------------------------

// A page of its own in a fresh browser profile (no store, no service worker, no cache).
async function freshPage(options = kPhone) {
  const ctx = await browser.newContext(options);
  const p = await ctx.newPage();
  const errors = [];
  // (a plain file the browser shows, such as version.txt, has no favicon: its 404 is no fault)
  p.on('console', (m) => {
    if (m.type() === 'error' && !/\/favicon\.ico$/.test(m.location().url)) errors.push(m.text());
  });
  p.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  return { ctx, p, errors };
}

async function waitForFirstFrame(p, timeout = 30e3) {
  await p.waitForFunction(() => window.lantag && window.lantag.firstFrameMs, null, { timeout });
}

// The service worker's cache as the page sees it: { names, files: { name: bytes } }.
async function cacheContents(p) {
  return p.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('lantag-'));
    const files = {};
    if (names.length === 1) {
      const cache = await caches.open(names[0]);
      for (const request of await cache.keys()) {
        const file = new URL(request.url).pathname.split('/').pop();
        files[file] = (await (await cache.match(request)).arrayBuffer()).byteLength;
      }
    }
    return { names, files };
  });
}

// Waits until the page's only cache is the one of build `version`.
async function waitForCache(p, version, timeout = 60e3) {
  const until = Date.now() + timeout;
  for (;;) {
    const { names } = await cacheContents(p);
    if (names.length === 1 && names[0] === 'lantag-' + version) return;
    if (Date.now() > until) assert.fail(`the cache is ${JSON.stringify(names)}, not that of build ${version}`);
    await p.waitForTimeout(250);
  }
}

function pageVersion(dir) {
  return fs.readFileSync(path.join(dir, 'version.txt'), 'utf8').trim();
}

test('the server sends the compressed copy the browser accepts, the wasm type, caching headers and 304s', async () => {
  const wasm = fs.statSync(path.join(pageDir, 'index.wasm')).size;
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', file: 'index.wasm.br' },
    { accept: 'gzip', encoding: 'gzip', file: 'index.wasm.gz' },
    { accept: 'br;q=0, gzip', encoding: 'gzip', file: 'index.wasm.gz' },
    { accept: '', encoding: undefined, file: 'index.wasm' },
  ];
  assert.ok(fs.existsSync(path.join(pageDir, 'index.wasm.gz')), 'the build made no gzip copy');
  for (const c of cases) {
    const r = await rawGet(`${origin}/index.wasm`, c.accept ? { 'Accept-Encoding': c.accept } : {});
    assert.equal(r.status, 200, c.accept);
    assert.equal(r.headers['content-type'], 'application/wasm', c.accept);
    assert.equal(r.headers['content-encoding'], c.encoding, c.accept);
    assert.equal(r.headers.vary, 'Accept-Encoding', c.accept);
    assert.equal(r.headers['cache-control'], 'no-cache', c.accept);
    assert.deepEqual(r.body, fs.readFileSync(path.join(pageDir, c.file)), c.accept);
    // Unchanged: 304 with no body; each copy has its own tag.
    const again = await rawGet(`${origin}/index.wasm`, { 'Accept-Encoding': c.accept, 'If-None-Match': r.headers.etag });
    assert.equal(again.status, 304, c.accept);
    assert.equal(again.body.length, 0);
  }
  assert.ok(wasm > fs.statSync(path.join(pageDir, 'index.wasm.gz')).size);
  const types = { 'index.html': /^text\/html/, 'index.js': /^text\/javascript/, 'index.data': /^application\/octet-stream/,
                  'manifest.webmanifest': /^application\/manifest\+json/, 'sw.js': /^text\/javascript/, 'icon-192.png': /^image\/png/ };
  for (const [file, type] of Object.entries(types)) {
    const r = await rawGet(`${origin}/${file}`, { 'Accept-Encoding': 'gzip' });
    assert.equal(r.status, 200, file);
    assert.match(r.headers['content-type'], type, file);
    assert.ok(r.headers['cache-control'], file);
  }
  // Nothing outside the page's folder, however the path is spelt.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'lantag-served-'));
  fs.mkdirSync(path.join(root, 'page'));
  fs.writeFileSync(path.join(root, 'page', 'index.html'), 'page');
  fs.writeFileSync(path.join(root, 'secret.txt'), 'secret');
  const jail = await serveMore(path.join(root, 'page'));
  assert.equal((await rawGet(`${jail.origin}/`)).body.toString(), 'page');
  for (const outside of ['/../secret.txt', '/%2e%2e/secret.txt', '/page/../../secret.txt', '/no-such-file']) {
    assert.equal((await rawGet(`${jail.origin}${outside}`)).status, 404, outside);
  }
  await jail.stop();
  fs.rmSync(root, { recursive: true, force: true });
  // What the browser itself got while the game loaded: compressed where a copy exists.
  const { ctx, p } = await freshPage();
  const seen = {};
  p.on('response', async (r) => {
    const file = new URL(r.url()).pathname.split('/').pop();
    seen[file] = r.headers()['content-encoding'];
  });
  await p.goto(`${origin}/index.html`);
  await waitForFirstFrame(p);
  for (const file of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    assert.ok(['br', 'gzip'].includes(seen[file]), `${file} came ${seen[file] || 'uncompressed'}`);
  }
  await ctx.close();
});

test('the page is an installable app that plays offline, and a new build replaces its cache whole', async () => {
  // A copy of the page, so that a new build can be made of it.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lantag-page-'));
  for (const file of fs.readdirSync(pageDir)) {
    if (fs.statSync(path.join(pageDir, file)).isFile()) fs.copyFileSync(path.join(pageDir, file), path.join(dir, file));
  }
  let s = await serveMore(dir);
  const { ctx, p, errors } = await freshPage();
  await p.goto(`${s.origin}/index.html?speed=${kSpeed}`);
  await waitForFirstFrame(p);

  // The manifest, as Chromium reads it, and the icons it names.
  const cdp = await ctx.newCDPSession(p);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest has errors');
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, 'Lantag');
  assert.equal(data.display, 'standalone');
  assert.equal(data.orientation, 'portrait');
  assert.match(data.theme_color, /^#[0-9a-f]{6}$/);
  assert.ok(data.id, 'the manifest has no id');
  // Icons as they are and icons for a phone's mask, never one marked both.
  const iconsFor = (purpose) => data.icons.filter((icon) => icon.purpose === purpose).map((icon) => icon.sizes);
  assert.deepEqual(iconsFor('any'), ['192x192', '512x512']);
  assert.deepEqual(iconsFor('maskable'), ['192x192', '512x512']);
  assert.equal(data.icons.length, 4);
  // Each icon for a mask is a picture of its own (its logo drawn smaller), not the plain one
  // named again.
  for (const masked of data.icons.filter((icon) => icon.purpose === 'maskable')) {
    const plain = data.icons.find((icon) => icon.purpose === 'any' && icon.sizes === masked.sizes);
    assert.notEqual(plain.src, masked.src, masked.sizes);
    const [a, b] = [await rawGet(`${s.origin}/${plain.src}`), await rawGet(`${s.origin}/${masked.src}`)];
    assert.ok(!a.body.equals(b.body), `${masked.src} is ${plain.src} again`);
  }
  assert.ok(data.screenshots.length >= 1, 'the manifest shows no screenshots');
  for (const picture of [...data.icons, ...data.screenshots]) {
    const r = await rawGet(`${s.origin}/${picture.src}`);
    assert.equal(r.status, 200, picture.src);
    assert.equal(pngSize(r.body).join('x'), picture.sizes, picture.src);
  }
  // The favicon and the home-screen icon are the game's, at their sizes.
  const links = await p.evaluate(() => [...document.querySelectorAll('link[rel=icon], link[rel=apple-touch-icon]')]
    .map((l) => ({ rel: l.rel, href: l.href, sizes: l.getAttribute('sizes') })));
  assert.deepEqual(links.map((l) => l.rel).sort(), ['apple-touch-icon', 'icon', 'icon']);
  for (const link of links) {
    const r = await rawGet(link.href);
    assert.equal(r.status, 200, link.href);
    assert.equal(pngSize(r.body).join('x'), link.sizes, link.href);
  }

  // The service worker is active and holds every file of this build.
  const v1 = pageVersion(dir);
  await p.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60e3 });
  await waitForCache(p, v1);
  const cached = await cacheContents(p);
  // (the pack's stream comes in parts: rest.data, rest-1.data, ...)
  const streamParts = fs.readdirSync(dir).filter((file) => /^rest(-\d+)?\.data$/.test(file));
  assert.ok(streamParts.length > 1, `the stream's parts: ${streamParts}`);
  for (const file of ['index.html', 'index.js', 'index.wasm', 'index.data', ...streamParts, 'manifest.webmanifest', 'icon-192.png']) {
    assert.equal(cached.files[file], fs.statSync(path.join(dir, file)).size, `${file} in the cache`);
  }

  // The network gone (the server stopped): a reload starts the game.
  await s.stop();
  await p.reload();
  await waitForFirstFrame(p);
  assert.equal(await p.evaluate(() => window.lantag.scene), scenes.kTovikLoader);
  assert.equal(await p.isVisible('#failed'), false);
  await p.locator('#canvas').screenshot({ path: path.join(shotsDir, 'web_offline_splash.png') });

  // A new build: the page changes, the worker gets a new name.
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(dir, 'index.html'), html.replace('<title>', '<meta name="lantag-build" content="2">\n<title>'));
  execFileSync('python3', [path.join(top, 'hosts/web/finish-page.py'), dir, '--source', path.join(top, 'hosts/web')]);
  const v2 = pageVersion(dir);
  assert.notEqual(v2, v1);
  s = await serveMore(dir, { port: s.port });
  // The old build runs on; the new one fills its cache whole, takes over once this page's
  // game runs, and drops the old cache.
  await p.reload();
  await waitForFirstFrame(p);
  await waitForCache(p, v2);
  const replaced = await cacheContents(p);
  assert.deepEqual(replaced.names, ['lantag-' + v2]);
  for (const file of ['index.html', 'index.js', 'index.wasm', 'index.data', ...streamParts]) {
    assert.equal(replaced.files[file], fs.statSync(path.join(dir, file)).size, `${file} of the new build in the cache`);
  }
  // Offline again, the new build is what starts.
  await s.stop();
  await p.reload();
  await waitForFirstFrame(p);
  assert.equal(await p.getAttribute('meta[name=lantag-build]', 'content'), '2');
  assert.deepEqual(errors, []);
  await ctx.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

test('sound starts on the first tap, click or key, and a suspended context resumes on the next tap or on coming back', async () => {
  const inputs = [
    ['a finger\'s tap', (p) => p.touchscreen.tap(195, 420)],
    ['a mouse click', (p) => p.mouse.click(195, 420)],
    ['a key', (p) => p.keyboard.press('Space')],
  ];
  for (const [name, input] of inputs) {
    const { ctx, p } = await freshPage();
    await p.goto(`${origin}/index.html?speed=${kSpeed}`);
    await waitForFirstFrame(p);
    assert.equal(await p.evaluate(() => Module.lantagAudio.context), null, `sound was made before ${name}`);
    if (name === 'a finger\'s tap') {
      // A finger put down is no gesture that lets a page make sound: nothing is made yet.
      const cdp = await ctx.newCDPSession(p);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 420 }] });
      await p.waitForTimeout(200);
      assert.equal(await p.evaluate(() => Module.lantagAudio.context), null, 'sound was made as the finger went down');
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    await input(p);
    await p.waitForFunction(() => Module.lantagAudio.context && Module.lantagAudio.context.state === 'running',
                            null, { timeout: 5e3 }).catch(() => {});
    assert.equal(await p.evaluate(() => Module.lantagAudio.context && Module.lantagAudio.context.state), 'running',
                 `sound does not run after ${name}`);
    if (name === 'a finger\'s tap') {
      // The phone suspends the sound (a call, another app); the next tap brings it back.
      await p.evaluate(() => Module.lantagAudio.context.suspend());
      assert.equal(await p.evaluate(() => Module.lantagAudio.context.state), 'suspended');
      await p.touchscreen.tap(195, 420);
      await p.waitForFunction(() => Module.lantagAudio.context.state === 'running', null, { timeout: 5e3 });
      // Suspended while the page was away: coming back resumes it, no tap needed.
      await p.evaluate(() => Module.lantagAudio.context.suspend());
      for (const hidden of [true, false]) {
        await p.evaluate((h) => {
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
          document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
      }
      await p.waitForFunction(() => Module.lantagAudio.context.state === 'running', null, { timeout: 5e3 });
      // While the page is hidden its context is suspended (the phone may rest its sound
      // output), and it runs again on coming back.
      for (const [hidden, state] of [[true, 'suspended'], [false, 'running']]) {
        await p.evaluate((h) => {
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
          document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
        await p.waitForFunction((s) => Module.lantagAudio.context.state === s, state, { timeout: 5e3 })
          .catch(() => {});
        assert.equal(await p.evaluate(() => Module.lantagAudio.context.state), state, `hidden ${hidden}`);
      }
    }
    await ctx.close();
  }
});

// In the page from its start: when (Date.now()) the failure notice first shows.
function watchFailureNotice() {
  new MutationObserver(() => {
    const box = document.getElementById('failed');
    if (box && !box.hidden && !window.lantagFailedShownAt) window.lantagFailedShownAt = Date.now();
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['hidden'] });
}

test('a failed download shows what failed within 3 s, and a retry that starts the game', async () => {
  // The stalled-download watch gives up after 20 s: a failure the browser reports is shown
  // at once, measured from the failed request (its error answer, or its torn connection) to
  // the notice on the page.
  const cases = [
    { name: 'the wasm answered 404', faults: ['index.wasm=404', 'index.wasm=404'], file: 'index.wasm' },
    { name: 'the pack\'s connection reset half-way', faults: ['index.data=reset:1000000'], file: 'index.data' },
    { name: 'the script answered 404', faults: ['index.js=404'], file: 'index.js' },
    { name: 'the script\'s connection reset half-way', faults: ['index.js=reset:20000'], file: 'index.js' },
  ];
  for (const c of cases) {
    const s = await serveMore(pageDir, { faults: c.faults });
    const { ctx, p } = await freshPage();
    await p.addInitScript(watchFailureNotice);
    // The first failed request of the file: an error answer when its headers came (the
    // request's own timing), a torn connection when the browser reported it to the test (a
    // few ms after the page learnt of it: that figure may come out just below zero).
    let failedAt = null;
    const failed = (request, at) => {
      if (failedAt === null && new URL(request.url()).pathname === `/${c.file}`) failedAt = at;
    };
    p.on('response', (r) => {
      const timing = r.request().timing();
      if (r.status() >= 400) failed(r.request(), timing.responseStart >= 0 ? timing.startTime + timing.responseStart : Date.now());
    });
    p.on('requestfailed', (r) => failed(r, Date.now()));
    await p.goto(`${s.origin}/index.html`);
    await p.locator('#failed').waitFor({ state: 'visible', timeout: 25e3 });
    assert.ok(failedAt !== null, `${c.name}: the browser reported no failed request of ${c.file}`);
    const noticeMs = Math.round((await p.evaluate(() => window.lantagFailedShownAt)) - failedAt);
    console.log(`${c.name}: the notice ${noticeMs} ms after the failed request`);
    assert.ok(noticeMs < 3000, `${c.name}: the notice came ${noticeMs} ms after the failed request`);
    const text = await p.locator('#failed').textContent();
    assert.match(text, /could not be downloaded/, c.name);
    assert.ok(text.includes(c.file), `${c.name}: the message does not name ${c.file}: ${text}`);
    assert.equal(await p.isVisible('#loading'), false, `${c.name}: the progress bar still shows`);
    await p.locator('#failed').screenshot({ path: path.join(shotsDir, `web_failed_${c.file.replace('.', '_')}.png`) });
    await p.locator('#failed-retry').click();
    await waitForFirstFrame(p);
    assert.equal(await p.isVisible('#failed'), false, c.name);
    await ctx.close();
    await s.stop();
  }
});

test('an abort after start-up and a full storage are shown on the page, each with a retry', async () => {
  const { ctx, p } = await freshPage();
  // The browser's storage refuses the game's item while the test says so.
  await p.addInitScript((item) => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function(key, value) {
      if (key === item && window.lantagStorageFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
    window.lantagStorageFull = true;
  }, kStoreItem);
  await p.goto(`${origin}/index.html?speed=${kSpeed}`);
  await waitForFirstFrame(p);
  // Start-up wrote the launch values: refused, and said so.
  await p.locator('#notice').waitFor({ state: 'visible', timeout: 10e3 });
  assert.match(await p.locator('#notice-text').textContent(), /could not be saved.*storage refused/);
  assert.equal(await p.evaluate((item) => localStorage.getItem(item), kStoreItem), null);
  await p.screenshot({ path: path.join(shotsDir, 'web_storage_full.png') });
  await p.evaluate(() => { window.lantagStorageFull = false; });
  await p.locator('#notice-retry').click();
  await p.locator('#notice').waitFor({ state: 'hidden', timeout: 5e3 });
  const saved = await p.evaluate((item) => JSON.parse(localStorage.getItem(item)), kStoreItem);
  assert.equal(saved.LantagTeam1Unlock.v, true);

  // The game aborts while it runs: the page says so over the game, and restarts it.
  await p.evaluate(() => {
    try {
      abort('a test stops the game');
    } catch (stopped) {
      // abort throws on after telling the page
    }
  });
  await p.locator('#failed').waitFor({ state: 'visible', timeout: 5e3 });
  assert.match(await p.locator('#failed-title').textContent(), /The game stopped/);
  await p.locator('#failed-retry').click();
  await waitForFirstFrame(p);
  assert.equal(await p.isVisible('#failed'), false);
  await ctx.close();
});

test('the page fills a phone with the game\'s background and, held sideways, asks to turn it', async () => {
  const { ctx, p, errors } = await freshPage(kPhone);
  await p.goto(`${origin}/index.html?speed=${kSpeed}`);
  await waitForFirstFrame(p);
  await p.waitForFunction(() => window.lantag.gameTime() > 3, null, { timeout: 30e3 });
  // Behind the bands above and below the canvas, shown until they are painted, the menus'
  // background picture, not black.
  const band = await p.evaluate(() => {
    const style = getComputedStyle(document.documentElement);
    return { image: style.backgroundImage, colour: style.backgroundColor };
  });
  assert.match(band.image, /page-bg\.png/);
  assert.notEqual(band.colour, 'rgb(0, 0, 0)');
  const shotUpright = await p.screenshot({ path: path.join(shotsDir, 'web_phone_portrait.png') });
  const top = await p.evaluate(() => document.getElementById('canvas').getBoundingClientRect().top);
  assert.ok(top > 100, 'no band above the canvas on a tall phone');
  assert.ok(shotUpright.length > 0);
  assert.equal(await p.isVisible('#turn'), false);

  // Sideways: the page asks to turn the phone, and the game waits.
  await p.setViewportSize(kPhoneSideways.viewport);
  await p.locator('#turn').waitFor({ state: 'visible', timeout: 5e3 });
  await p.screenshot({ path: path.join(shotsDir, 'web_phone_landscape.png') });
  const held = await p.evaluate(() => window.lantag.gameTime());
  await p.waitForTimeout(1500);
  assert.equal(await p.evaluate(() => window.lantag.gameTime()), held, 'the game ran while the phone was sideways');
  await p.setViewportSize(kPhone.viewport);
  await p.locator('#turn').waitFor({ state: 'hidden', timeout: 5e3 });
  await p.waitForFunction((t) => window.lantag.gameTime() > t, held, { timeout: 10e3 });
  assert.deepEqual(errors, []);
  await ctx.close();
});

// How far the colours jump where the canvas meets the bands beside it, in a picture of the whole
// page (`png`, `ratio` device pixels a page pixel, the canvas at `box` in page pixels): along
// each edge with a band beyond it, in blocks of 10 page pixels, the largest difference of a
// channel between the block's mean colour two device pixels outside the canvas and two inside
// it. Answers each edge's median over its blocks (a figure or a line the edge cuts through
// makes a step of its own in a block or two; a seam makes one all along).
async function seamSteps(png, box, ratio) {
  const decoder = await browser.newPage();
  try {
    return await decoder.evaluate(async ({ data, box, ratio }) => {
      const picture = new Image();
      picture.src = `data:image/png;base64,${data}`;
      await picture.decode();
      const canvas = document.createElement('canvas');
      canvas.width = picture.width;
      canvas.height = picture.height;
      const context = canvas.getContext('2d');
      context.drawImage(picture, 0, 0);
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const edges = [];
      const [top, bottom] = [box.y * ratio, (box.y + box.height) * ratio];
      const [left, right] = [box.x * ratio, (box.x + box.width) * ratio];
      if (top >= 4) edges.push({ name: 'top', across: true, outside: Math.floor(top) - 2, inside: Math.ceil(top) + 2 });
      if (canvas.height - bottom >= 4) edges.push({ name: 'bottom', across: true, outside: Math.ceil(bottom) + 2, inside: Math.floor(bottom) - 3 });
      if (left >= 4) edges.push({ name: 'left', across: false, outside: Math.floor(left) - 2, inside: Math.ceil(left) + 2 });
      if (canvas.width - right >= 4) edges.push({ name: 'right', across: false, outside: Math.ceil(right) + 2, inside: Math.floor(right) - 3 });
      const steps = {};
      for (const edge of edges) {
        const from = Math.ceil(edge.across ? left : top), to = Math.floor(edge.across ? right : bottom);
        const block = 10 * ratio;
        const mean = (line, start) => {
          const sum = [0, 0, 0];
          for (let t = start; t < start + block; ++t) {
            const at = ((edge.across ? line : t) * canvas.width + (edge.across ? t : line)) * 4;
            for (let k = 0; k < 3; ++k) sum[k] += pixels[at + k];
          }
          return sum.map((v) => v / block);
        };
        const blocks = [];
        for (let start = from; start + block <= to; start += block) {
          const outside = mean(edge.outside, start), inside = mean(edge.inside, start);
          blocks.push(Math.max(...outside.map((v, k) => Math.abs(v - inside[k]))));
        }
        blocks.sort((a, b) => a - b);
        steps[edge.name] = Math.round(blocks[blocks.length >> 1] * 10) / 10;
      }
      return steps;
    }, { data: png.toString('base64'), box, ratio });
  } finally {
    await decoder.close();
  }
}

test('the bands beside the canvas continue its edges on every screen, on a tall phone and in a wide window', async () => {
  // Today's greatest jump along an edge, 5 of 255 (the menus' stripes ending at the edge); the
  // menus' background scaled to cover the page made 18 or more at every screen.
  const kMostStep = 9;
  const seams = [];
  async function look(p, options, where) {
    const png = await p.screenshot({ path: path.join(shotsDir, `web_bands_${where}.png`) });
    const box = await p.locator('#canvas').boundingBox();
    const steps = await seamSteps(png, box, options.deviceScaleFactor || 1);
    assert.ok(Object.keys(steps).length > 0, `${where}: no band beside the canvas`);
    for (const [edge, step] of Object.entries(steps)) {
      if (step > kMostStep) seams.push(`${where}, ${edge} edge: a step of ${step}`);
    }
  }
  // The screens on the way from the splash into a match, each at a moment it holds still.
  const road = [
    ['splash', (p) => p.waitForFunction(() => window.lantag.gameTime() > 4, null, { timeout: 30e3 })],
    ['main_menu', async (p) => { await waitForScene(scenes.kMainMenu, kToMenu, p); await waitGame(2.5, p); }],
    ['selection', async (p) => {
      await click(160, 182, p);  // play
      await waitForScene(scenes.kSelectionScene, 10e3, p);
      await waitGame(2, p);
    }],
    ['loading', async (p) => {
      await click(160, 290, p);  // team 1: the tournament starts
      await waitForScene(scenes.kLoadingScene, 10e3, p);
      await waitGame(0.3, p);
    }],
    ['versus', async (p) => { await waitForScene(scenes.kVersusScene, 90e3, p); await waitGame(3, p); }],
    ['match', async (p) => { await waitForScene([scenes.kRunnerScene, scenes.kTaggerScene], 60e3, p); await waitGame(2, p); }],
  ];
  const kWide = { viewport: { width: 1280, height: 720 } };
  for (const [options, size, screens] of [[kPhone, 'tall', road], [kWide, 'wide', road.slice(0, 3)]]) {
    const { ctx, p, errors } = await freshPage(options);
    await p.goto(`${origin}/index.html?speed=${kSpeed}`);
    await waitForFirstFrame(p);
    for (const [screen, reach] of screens) {
      await reach(p);
      await look(p, options, `${size}_${screen}`);
    }
    assert.deepEqual(errors, []);
    await ctx.close();
  }
  assert.deepEqual(seams, [], 'the page shows seams where the canvas meets its bands');
});

// A page of the game on a server of its own (with `faults`), its first frame shown.
async function pageWithFaults(faults, setUp = async () => {}) {
  const s = await serveMore(pageDir, { faults });
  const fresh = await freshPage();
  await setUp(fresh, s);
  await fresh.p.goto(`${s.origin}/index.html?speed=${kSpeed}`);
  await waitForFirstFrame(fresh.p);
  return { ...fresh, s };
}

test('when the game cannot be kept for offline play the player is told, no empty cache is left, and the game plays on', async () => {
  const cases = [
    { name: 'a quota too small for the game', faults: [],
      setUp: async ({ ctx, p }, s) => {
        const cdp = await ctx.newCDPSession(p);
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: s.origin, quotaSize: 2 * 1024 * 1024 });
      },
      why: /no room/ },
    { name: 'the service worker answered 404', faults: ['sw.js=404'], why: /could not be set up/ },
    { name: 'a file of the build missing as the worker installs', faults: ['icon-180.png=404'], why: /could not be kept/ },
  ];
  for (const c of cases) {
    const { ctx, p, s } = await pageWithFaults(c.faults, c.setUp);
    await p.locator('#notice').waitFor({ state: 'visible', timeout: 30e3 }).catch(() => {});
    assert.equal(await p.isVisible('#notice'), true, `${c.name}: nothing said`);
    const text = await p.locator('#notice-text').textContent();
    assert.match(text, /Offline play is not available/, c.name);
    assert.match(text, c.why, `${c.name}: ${text}`);
    await p.screenshot({ path: path.join(shotsDir, `web_offline_unavailable_${c.faults.length ? 'fault' : 'quota'}.png`) });
    const names = await p.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('lantag-')));
    assert.deepEqual(names, [], `${c.name}: a cache was left behind`);
    const at = await p.evaluate(() => window.lantag.gameTime());
    await p.waitForFunction((t) => window.lantag.gameTime() > t + 1, at, { timeout: 20e3 });
    await ctx.close();
    await s.stop();
  }
});

test('back and history as on a phone: a reload adds no entry, back plays on during the splash, and after the exit one back leaves', async () => {
  const { ctx, p, errors } = await freshPage();
  await p.goto(`${origin}/version.txt`);
  await p.goto(`${origin}/index.html?speed=${kSpeed}`);
  await waitForFirstFrame(p);
  const entries = await p.evaluate(() => history.length);
  for (let i = 0; i < 2; ++i) {
    await p.reload();
    await waitForFirstFrame(p);
  }
  assert.equal(await p.evaluate(() => history.length), entries, 'reloads added history entries');
  // During the splash the browser's back is the game's back key: the page stays.
  await p.goBack();
  assert.match(p.url(), /index\.html/);
  await p.waitForFunction((menu) => window.lantag.scene === menu, scenes.kMainMenu, { timeout: kToMenu });
  await p.waitForFunction(() => window.lantag.gameTime() > 0, null);
  const at = await p.evaluate(() => window.lantag.gameTime());
  await p.waitForFunction((t) => window.lantag.gameTime() > t + 2.5, at, { timeout: 30e3 });
  // At the menu: back asks whether to exit; OK ends the game, and the next back leaves.
  await p.goBack();
  const box = p.locator('#lantag-box[open]');
  await box.waitFor({ timeout: 5e3 });
  assert.equal(await box.locator('.lantag-box-title').textContent(), 'Exit');
  await box.locator('.lantag-box-confirm').click();
  await p.waitForFunction(() => window.lantag.ended === true, null, { timeout: 5e3 });
  await p.goBack({ timeout: 10e3 });
  await p.waitForURL(/version\.txt/, { timeout: 5e3 });
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('a pinch or a double tap zooms nothing and nothing moves as the page starts', async () => {
  const { ctx, p, errors } = await freshPage();
  await p.addInitScript(() => {
    window.lantagShift = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (!e.hadRecentInput) window.lantagShift += e.value;
    }).observe({ type: 'layout-shift', buffered: true });
  });
  await p.goto(`${origin}/index.html?speed=${kSpeed}`);
  await waitForFirstFrame(p);
  await p.waitForTimeout(500);
  const shift = await p.evaluate(() => window.lantagShift);
  assert.ok(shift < 0.01, `the page's layout shifted by ${shift}`);
  const cdp = await ctx.newCDPSession(p);
  await cdp.send('Input.synthesizePinchGesture', { x: 195, y: 420, scaleFactor: 2.5, gestureSourceType: 'touch' });
  await cdp.send('Input.synthesizeTapGesture', { x: 195, y: 420, tapCount: 2, gestureSourceType: 'touch' });
  await p.waitForTimeout(500);
  assert.equal(await p.evaluate(() => window.visualViewport.scale), 1, 'the page zoomed');
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('the pack\'s stream: the splash plays before it is in, and the scenes after the splash wait for their files', async () => {
  const { ctx, p, errors } = await freshPage();
  // The stream fails once, then is held back until the test lets it go.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let asked = 0;
  await p.route('**/rest.data', async (route) => {
    if (++asked === 1) return route.abort('connectionreset');
    await held;
    await route.continue();
  });
  await p.goto(`${origin}/index.html?speed=${kSpeed}`);
  await waitForFirstFrame(p);
  // The splash runs to its last scene, which waits there, saying so, for the menu's files.
  await p.waitForFunction(() => window.lantag.waitingForFiles === true, null, { timeout: kToMenu });
  assert.equal(await p.evaluate(() => window.lantag.scene), scenes.kOFLoader);
  assert.equal(await p.isVisible('#more'), true);
  await p.locator('#more-why').waitFor({ state: 'visible', timeout: 10e3 });
  assert.match(await p.locator('#more-why').textContent(), /connection stopped.*trying again/);
  const at = await p.evaluate(() => window.lantag.gameTime());
  await p.waitForTimeout(1500);
  assert.equal(await p.evaluate(() => window.lantag.gameTime()), at, 'the game went on without its files');
  await p.screenshot({ path: path.join(shotsDir, 'web_waiting_for_files.png') });
  // Nothing of the build is kept for offline play before all of it is here.
  assert.equal(await p.evaluate(() => navigator.serviceWorker.controller), null);
  release();
  await p.waitForFunction((menu) => window.lantag.scene === menu, scenes.kMainMenu, { timeout: 30e3 });
  assert.equal(await p.isVisible('#more'), false);
  assert.ok(asked >= 2, 'the stream was not tried again');
  // Every file of the stream is in the game's folder (the menu waits only for its own part),
  // byte for byte as the pack has it.
  await p.waitForFunction(() => Module.lantagStream.written === Module.lantagStream.files.length, null, { timeout: 30e3 });
  const written = await p.evaluate(() => Module.lantagStream.files.map(([name, size]) =>
    [name, FS.stat('/pack/' + name).size === size]));
  assert.ok(written.length > 10 && written.every(([, same]) => same), JSON.stringify(written));
  // (the browser reports the stream's torn connection itself)
  assert.deepEqual(errors.filter((e) => !/ERR_CONNECTION_RESET/.test(e)), []);
  await ctx.close();

  // A stream torn half-way (in its first part, after its header, and in a later part) starts
  // again by itself, and the files it had written stay.
  const torn = await pageWithFaults(['rest.data=reset:300000', 'rest-2.data=reset:100000']);
  await torn.p.waitForFunction((menu) => window.lantag.scene === menu, scenes.kMainMenu, { timeout: kToMenu });
  assert.equal(await torn.p.evaluate(() => Module.lantagStream.failures), 2);
  assert.equal(await torn.p.evaluate(() => Module.lantagStream.written === Module.lantagStream.files.length), true);
  await torn.ctx.close();
  await torn.s.stop();
});

// --- Pictures and the page's thread ----------------------------------------------------------------

// A PNG file of `width` x `height` of colour type `type` (2: RGB, 3: palette, 4: grey and alpha,
// 6: RGBA) from its rows' samples, with `chunks` ([type, bytes]) before its pixels.
function pngFile(width, height, type, samples, chunks = []) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (name, data) => {
    const body = Buffer.concat([Buffer.from(name, 'latin1'), Buffer.from(data)]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, type, 0, 0, 0], 8);
  const perRow = samples.length / height;
  const rows = [];
  for (let y = 0; y < height; ++y) rows.push(Buffer.from([0]), Buffer.from(samples.slice(y * perRow, (y + 1) * perRow)));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        ...chunks.map(([name, data]) => chunk(name, data)),
                        chunk('IDAT', zlib.deflateSync(Buffer.concat(rows))), chunk('IEND', [])]);
}

test('pictures come from the browser\'s decoder exactly as their files hold them: no premultiplied alpha, no colour conversion', async () => {
  // Samples from a fixed seed, every alpha from clear to opaque, under a gamma and a colour
  // profile's chunks the game's own decoder does not apply either.
  let seed = 7;
  const random = (n) => Array.from({ length: n }, () => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24);
  const [w, h] = [23, 17];
  const rgba = random(w * h * 4);
  const rgb = random(w * h * 3);
  const greyAlpha = random(w * h * 2);
  const palette = random(16 * 3), clearness = random(16), indices = random(w * h).map((v) => v % 16);
  const gamma = Buffer.alloc(4);
  gamma.writeUInt32BE(100000);
  // A wide gamut's primaries (D65 white, then red, green, blue), each x and y times 100000.
  const chrm = Buffer.alloc(32);
  [31270, 32900, 70800, 29200, 17000, 79700, 13100, 4600].forEach((v, i) => chrm.writeUInt32BE(v, i * 4));
  const argb = (pixel) => Array.from({ length: w * h }, (_, i) => { const [r, g, b, a] = pixel(i); return [b, g, r, a]; }).flat();
  const cases = [
    ['RGBA', pngFile(w, h, 6, rgba, [['gAMA', gamma], ['cHRM', chrm]]), argb((i) => rgba.slice(i * 4, i * 4 + 4))],
    ['RGB', pngFile(w, h, 2, rgb, [['gAMA', gamma]]), argb((i) => [...rgb.slice(i * 3, i * 3 + 3), 255])],
    ['grey and alpha', pngFile(w, h, 4, greyAlpha), argb((i) => [greyAlpha[2 * i], greyAlpha[2 * i], greyAlpha[2 * i], greyAlpha[2 * i + 1]])],
    ['palette with clearness', pngFile(w, h, 3, indices, [['PLTE', palette], ['tRNS', clearness]]),
     argb((i) => [...palette.slice(indices[i] * 3, indices[i] * 3 + 3), clearness[indices[i]]])],
  ];
  const { ctx, p, errors } = await freshPage();
  await p.goto(`${origin}/index.html`);
  await waitForFirstFrame(p);
  for (const [kind, file, expected] of cases) {
    const got = await p.evaluate(async (bytes) => {
      const picture = await Module.lantagPictures.decodeBytes(new Uint8Array(bytes));
      return { width: picture.width, height: picture.height, bytes: Array.from(picture.bytes) };
    }, [...file]);
    assert.deepEqual([got.width, got.height], [w, h], kind);
    const differ = got.bytes.filter((v, i) => v !== expected[i]).length;
    assert.equal(differ, 0, `${kind}: ${differ} of ${expected.length} bytes differ from the file's`);
  }
  assert.deepEqual(errors, []);
  await ctx.close();
});
