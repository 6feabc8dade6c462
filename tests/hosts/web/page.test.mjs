// The web page played in Debian's Chromium, headless, through playwright-core: served on
// localhost by Python's static server, tapped and keyed as a player would, its store read
// back from the browser's storage, its screens saved as pictures.
//
//   node tests/hosts/web/page.test.mjs     (LANTAG_WEB_PAGE: the folder of index.html;
//                                           LANTAG_WEB_SHOTS: where the pictures go)
// Exits 77 (skipped), saying why, when playwright-core is not installed (tools/web-setup)
// or Chromium cannot start here.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (e) {
  console.log('SKIPPED: the npm package playwright-core is not installed (tools/web-setup installs it), so the web page is not tested');
  process.exit(77);
}

const pageDir = process.env.LANTAG_WEB_PAGE;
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
    // WebGL through Chromium's software rasteriser (SwiftShader): there is no GPU here.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
} catch (e) {
  console.log(`SKIPPED: Chromium cannot start here, so the web page is not tested (${e.message.split('\n')[0]})`);
  process.exit(77);
}

// --- The static server ------------------------------------------------------------------------

let server;
let origin;

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', pageDir],
                   { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    const onData = (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) {
        server.stdout.off('data', onData);
        resolve(`http://127.0.0.1:${m[1]}`);
      }
    };
    server.stdout.on('data', onData);
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the static server stopped (${code}): ${seen}`)));
  });
}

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

async function waitForScene(names, timeout) {
  const wanted = [].concat(names);
  await page.waitForFunction((w) => window.lantag && w.includes(window.lantag.scene), wanted, { timeout });
  return page.evaluate(() => window.lantag.scene);
}

// The page position of design point (x, y): origin bottom-left, y up.
async function pagePoint(x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x / kDesign.width) * box.width, y: box.y + (1 - y / kDesign.height) * box.height };
}

async function click(x, y) {
  const p = await pagePoint(x, y);
  await page.mouse.click(p.x, p.y);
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
async function waitGame(seconds) {
  const until = (await page.evaluate(() => window.lantag.gameTime())) + seconds;
  await page.waitForFunction((t) => window.lantag.gameTime() >= t, until, { timeout: seconds * 1e3 * 8 + 5e3 });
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

function kilobytes(file) {
  return Math.round(fs.statSync(path.join(pageDir, file)).size / 1024);
}

before(async () => {
  origin = await startServer();
  // A phone-sized portrait window at twice the pixel ratio, with touch.
  context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true });
  // The first visit finds 20000 coins saved, enough to unlock a team; a reload or another tab
  // finds whatever the game saved since.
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
  if (server) {
    server.removeAllListeners('exit');
    server.kill();
  }
});

test('the page loads with WebGL, draws the splash, and the splash leads to the main menu', async () => {
  await page.goto(`${origin}/index.html?speed=${kSpeed}`);
  const gl = await page.evaluate(() => {
    const g = document.createElement('canvas').getContext('webgl');
    return g ? g.getParameter(g.VERSION) : null;
  });
  assert.ok(gl, 'this Chromium gives no WebGL');
  await page.waitForFunction(() => window.lantag && window.lantag.firstFrameMs, null, { timeout: 20e3 });
  const firstFrameMs = await page.evaluate(() => window.lantag.firstFrameMs);
  assert.equal(await page.evaluate(() => window.lantag.scene), 'TovikLoader');
  // The canvas keeps 2:3 inside the window, at the device's pixel ratio, and nothing scrolls.
  const fit = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { cssW: r.width, cssH: r.height, w: c.width, h: c.height,
             scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight };
  });
  assert.equal(fit.cssW, 360);
  assert.equal(fit.cssH, 540);
  assert.deepEqual([fit.w, fit.h], [720, 1080]);
  assert.ok(fit.scrollW <= 360 && fit.scrollH <= 640, `the page scrolls: ${JSON.stringify(fit)}`);
  const viewport = await page.getAttribute('meta[name=viewport]', 'content');
  assert.match(viewport, /user-scalable=no/);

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

  await waitForScene('MainMenu', kToMenu);
  await waitGame(2.5);  // the menu's intro
  const menu = await shot('web_main_menu.png');
  assert.ok(menu.colours > 50, `the main menu looks blank (${menu.colours} colours)`);
  const texts = await visibleTexts();
  expectNoConsoleError();

  const sizes = { wasm: kilobytes('index.wasm'), script: kilobytes('index.js'), pack: kilobytes('index.data'),
                  page: kilobytes('index.html') };
  const figures = `web page: download ${sizes.wasm + sizes.script + sizes.pack + sizes.page} KiB ` +
    `(wasm ${sizes.wasm} KiB, script ${sizes.script} KiB, pack ${sizes.pack} KiB, page ${sizes.page} KiB); ` +
    `first splash frame ${Math.round(firstFrameMs)} ms after navigation`;
  console.log(figures);
  fs.writeFileSync(path.join(shotsDir, 'web_figures.txt'), figures + '\n');
  assert.ok(Array.isArray(texts));
});

test('taps reach team selection, coins unlock a team through the page dialog, and a match starts', async () => {
  await touchTap(160, 182);  // play, with a finger
  // The first touch lets the page make sound.
  assert.equal(await page.evaluate(() => Boolean(Module.lantagAudio.context)), true);
  await waitForScene('SelectionScene', 10e3);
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
  await waitForScene('LoadingScene', 10e3);
  assert.equal((await storedValues()).LantagPlayerSelect, 2);
  const match = await waitForScene(['RunnerScene', 'TaggerScene'], 90e3);
  await waitGame(4);  // the opening sequence
  const shotOfMatch = await shot('web_match.png');
  assert.ok(shotOfMatch.colours > 50, `the ${match} looks blank (${shotOfMatch.colours} colours)`);
  expectNoConsoleError();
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
  await page.reload();
  await waitForScene('MainMenu', kToMenu);
  const values = await storedValues();
  assert.equal(values.LantagTovikCoins, 15000);
  assert.equal(values.LantagTeam2Unlock, true);
  // Start-up wrote the launch values again: the tournament starts afresh.
  assert.equal(values.LantagPlayerSelect, 1);
  assert.equal(values.LantagGamePlayed, 1);
  await waitGame(2.5);
  await click(160, 182);
  await waitForScene('SelectionScene', 10e3);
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
  assert.equal(await page.evaluate(() => window.lantag.scene), 'SelectionScene');
  expectNoConsoleError();
});

test('the browser\'s back is the back key too; confirming the main menu\'s exit box ends the game', async () => {
  await page.keyboard.press('Escape');  // team selection's back
  await waitForScene('MainMenu', 10e3);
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
