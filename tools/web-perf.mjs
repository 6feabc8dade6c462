// tools/web-perf's measurement (see there): node tools/web-perf.mjs PAGE_DIR LOADS PHONE_LOADS
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const [pageDir, loadsText, throttledText] = process.argv.slice(2);
const loads = Math.max(1, Number(loadsText) || 5);
const throttledRuns = Math.max(0, Number(throttledText ?? 2) || 0);
const top = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const say = (text) => process.stderr.write(`web-perf: ${text}\n`);

function serve(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(top, 'tools/web-server'), dir], { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (m) resolve({ origin: `http://127.0.0.1:${m[1]}`, child });
    });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const chromiumPath = process.env.LANTAG_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || echo /usr/bin/chromium'], { encoding: 'utf8' }).trim();
const server = await serve(pageDir);
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true,
                                        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// A design point (origin bottom-left) in page pixels.
async function tap(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + (x / 320) * box.width, box.y + (1 - y / 480) * box.height);
}
async function waitForScene(page, names, timeout) {
  await page.waitForFunction((w) => window.lantag && w.includes(window.lantag.scene), names, { timeout });
}

// A phone's network and processor (Chromium's DevTools protocol): 150 ms round trip, 1.6 Mbit/s
// down, 750 kbit/s up, four times slower.
const kPhoneNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const kPhoneCpuSlowdown = 4;
async function throttle(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kPhoneNetwork);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: kPhoneCpuSlowdown });
}

// In the page from its start: the browser's long tasks, and when the main menu first showed.
function watchPage() {
  window.lantagLongTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.lantagLongTasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
  const look = () => {
    if (window.lantag && window.lantag.scene === 'MainMenu') window.lantagMenuMs = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function startFigures(page) {
  await page.waitForFunction(() => window.lantag && window.lantag.firstFrameMs, null, { timeout: 180e3 });
  await page.waitForFunction(() => window.lantagMenuMs, null, { timeout: 240e3 });
  return page.evaluate(() => {
    const after = window.lantagLongTasks.filter(([start]) => start >= window.lantag.firstFrameMs);
    return { firstFrameMs: window.lantag.firstFrameMs, menuMs: window.lantagMenuMs, longTasks: after.length,
             maxTaskMs: Math.max(0, ...after.map(([, d]) => d)) };
  });
}

// One first visit on the phone's network (nothing cached) to the main menu at real speed, then,
// once the service worker holds the build, one more from its cache.
async function throttledLoads() {
  const context = await browser.newContext(phone);
  await context.addInitScript(watchPage);
  const page = await context.newPage();
  await throttle(context, page);
  await page.goto(`${server.origin}/index.html`);
  const cold = await startFigures(page);
  await page.waitForFunction(async () => {
    const version = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!version) return false;
    const names = (await caches.keys()).filter((n) => n.startsWith('lantag-'));
    return names.length === 1;
  }, null, { timeout: 300e3, polling: 500 });
  await page.waitForTimeout(2000);  // the worker's last files written
  await page.reload();
  const warm = await startFigures(page);
  await context.close();
  return { cold, warm };
}

const runs = [];
const throttled = [];
try {
  for (let i = 0; i < throttledRuns; ++i) {
    const run = await throttledLoads();
    say(`phone load ${i + 1}: cold first frame ${run.cold.firstFrameMs.toFixed(0)} ms, main menu ${run.cold.menuMs.toFixed(0)} ms, ` +
        `${run.cold.longTasks} long tasks after the first frame (longest ${run.cold.maxTaskMs.toFixed(0)} ms); ` +
        `warm first frame ${run.warm.firstFrameMs.toFixed(0)} ms, main menu ${run.warm.menuMs.toFixed(0)} ms`);
    throttled.push(run);
  }
  for (let i = 0; i < loads; ++i) {
    // A fresh profile each time: nothing cached, as a first visit.
    const context = await browser.newContext(phone);
    await context.addInitScript(watchPage);
    const page = await context.newPage();
    await page.goto(`${server.origin}/index.html?speed=4`);
    await page.waitForFunction(() => window.lantag && window.lantag.firstFrameMs, null, { timeout: 60e3 });
    await waitForScene(page, ['MainMenu'], 120e3);
    await page.waitForFunction(() => window.lantag.gameTime() > 0, null);
    await page.waitForTimeout(1000);
    await tap(page, 160, 182);  // play
    await waitForScene(page, ['SelectionScene'], 20e3);
    await page.waitForTimeout(1000);
    await tap(page, 160, 290);  // the first team
    await waitForScene(page, ['RunnerScene', 'TaggerScene'], 120e3);
    await page.waitForTimeout(1000);
    const run = await page.evaluate(() => {
      const after = window.lantagLongTasks.filter(([start]) => start >= window.lantag.firstFrameMs);
      const work = (window.lantag.frames || []).map((f) => f[1]);  // (older pages kept no frame times)
      return { firstFrameMs: window.lantag.firstFrameMs, longTasks: after.length,
               maxTaskMs: Math.max(0, ...after.map(([, d]) => d)), slowestFrameMs: Math.max(0, ...work),
               frames: work.length };
    });
    say(`load ${i + 1}: first frame ${run.firstFrameMs.toFixed(0)} ms, ${run.longTasks} long tasks after it ` +
        `(longest ${run.maxTaskMs.toFixed(0)} ms), ${run.frames} frames, the slowest's work ${run.slowestFrameMs.toFixed(1)} ms`);
    runs.push(run);
    await context.close();
  }
} finally {
  await browser.close();
  server.child.removeAllListeners('exit');
  server.child.kill();
}
console.log(`page_first_frame_ms=${Math.round(median(runs.map((r) => r.firstFrameMs)))}`);
console.log(`page_long_tasks_after_first_frame=${Math.round(median(runs.map((r) => r.longTasks)))} ` +
            `page_max_task_ms=${Math.round(median(runs.map((r) => r.maxTaskMs)))}`);
if (throttled.length) {
  const figure = (pick) => Math.round(median(throttled.map(pick)));
  console.log(`page_phone_cold_first_frame_ms=${figure((r) => r.cold.firstFrameMs)} ` +
              `page_phone_cold_menu_ms=${figure((r) => r.cold.menuMs)} ` +
              `page_phone_cold_long_tasks=${figure((r) => r.cold.longTasks)} ` +
              `page_phone_cold_max_task_ms=${figure((r) => r.cold.maxTaskMs)}`);
  console.log(`page_phone_warm_first_frame_ms=${figure((r) => r.warm.firstFrameMs)} ` +
              `page_phone_warm_menu_ms=${figure((r) => r.warm.menuMs)}`);
}
