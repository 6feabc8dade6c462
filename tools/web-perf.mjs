// tools/web-perf's measurement (see there): node tools/web-perf.mjs PAGE_DIR LOADS PHONE_LOADS
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const [pageDir, loadsText, throttledText] = process.argv.slice(2);
const loads = Math.max(1, Number(loadsText) || 5);
const throttledRuns = Math.max(0, Number(throttledText ?? 3) || 0);
const top = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const say = (text) => process.stderr.write(`web-perf: ${text}\n`);
// Where the phone loads' traces go, with what ran in each long task (none: no trace).
const traceDir = process.env.LANTAG_WEB_PERF_TRACE;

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

// A trace's categories: the page thread's tasks and events, and the JavaScript and wasm profiler.
const categories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'blink.user_timing',
                    'disabled-by-default-v8.cpu_profiler', 'toplevel', 'v8', 'blink'];

// What ran in each long task of a load (`figures`: its figures), from its trace: the events inside
// the task, and the share of the profiler's samples in each function, on its own and with what it
// called (a page built with --profiling-funcs names its wasm functions). Lines of text.
function analyse(trace, figures, name) {
  const events = trace.traceEvents;
  const origin = events.find((e) => e.name === 'lantag-trace-origin');
  if (!origin) throw new Error('no origin mark in the trace');
  const toTraceTime = (ms) => origin.ts + (ms - figures.originMs) * 1000;  // µs of the trace's clock
  const own = events.filter((e) => e.pid === origin.pid && e.tid === origin.tid && e.ph === 'X');
  const tasks = own.filter((e) => e.name === 'ThreadControllerImpl::RunTask');
  // The profiler's samples (its clock is the trace's), of every thread of the page's process.
  const nodes = new Map();
  const samples = [];
  const clocks = new Map();
  for (const e of events) {
    if (e.pid !== origin.pid) continue;
    if (e.name === 'Profile') clocks.set(e.id, e.args.data.startTime);
    if (e.name !== 'ProfileChunk') continue;
    const cpu = e.args.data.cpuProfile || {};
    for (const n of cpu.nodes || []) nodes.set(`${e.id}:${n.id}`, { frame: n.callFrame, parent: n.parent && `${e.id}:${n.parent}` });
    let t = clocks.get(e.id) ?? e.ts;
    (cpu.samples || []).forEach((id, i) => {
      t += (e.args.data.timeDeltas || [])[i] || 0;
      samples.push({ t, key: `${e.id}:${id}` });
    });
    clocks.set(e.id, t);
  }
  const nameOf = (key) => {
    const f = nodes.get(key)?.frame;
    return f ? `${f.functionName || '(anonymous)'}${f.url ? ' ' + path.basename(f.url) : ''}` : '?';
  };
  const shares = (counts, total) => [...counts.entries()].sort((a, b) => b[1] - a[1]).slice(0, 20)
    .map(([n, c]) => `${(100 * c / Math.max(1, total)).toFixed(0)}% ${n}`).join(' | ');
  const lines = [`${name}: first frame ${figures.firstFrameMs.toFixed(0)} ms, main menu ${figures.menuMs.toFixed(0)} ms`];
  for (const [start, duration] of figures.tasks) {
    const at = toTraceTime(start);
    const task = tasks.filter((t) => Math.abs(t.ts - at) < 5000).sort((a, b) => b.dur - a.dur)[0];
    const from = task ? task.ts : at, to = from + (task ? task.dur : duration * 1000);
    lines.push(`long task at ${start.toFixed(0)} ms (${start >= figures.firstFrameMs ? 'after' : 'before'} the first frame), ${duration.toFixed(0)} ms`);
    for (const e of own.filter((o) => o.ts >= from && o.ts + o.dur <= to && o.dur > 2000 && o !== task).slice(0, 25)) {
      lines.push(`    ${e.name} ${(e.dur / 1000).toFixed(1)} ms at +${((e.ts - from) / 1000).toFixed(0)} ${e.args?.data ? JSON.stringify(e.args.data).slice(0, 120) : ''}`);
    }
    const inside = samples.filter((s) => s.t >= from && s.t <= to);
    const self = new Map(), all = new Map();
    for (const s of inside) {
      self.set(nameOf(s.key), (self.get(nameOf(s.key)) || 0) + 1);
      const seen = new Set();
      for (let k = s.key; k; k = nodes.get(k)?.parent) seen.add(nameOf(k));
      for (const n of seen) all.set(n, (all.get(n) || 0) + 1);
    }
    lines.push(`    ${inside.length} samples; on its own: ${shares(self, inside.length)}`);
    lines.push(`    with what it called: ${shares(all, inside.length)}`);
  }
  return lines;
}

// The figures of one load (`load`: navigates), traced when asked; the trace and what ran in each
// long task go to traceDir as NAME.json and NAME.txt.
async function measuredLoad(page, name, load) {
  if (traceDir) await browser.startTracing(page, { categories });
  await load();
  const figures = await startFigures(page);
  if (traceDir) {
    const trace = JSON.parse(String(await browser.stopTracing()));
    fs.mkdirSync(traceDir, { recursive: true });
    fs.writeFileSync(path.join(traceDir, `${name}.json`), JSON.stringify(trace));
    const lines = analyse(trace, figures, name);
    fs.writeFileSync(path.join(traceDir, `${name}.txt`), lines.join('\n') + '\n');
    say(`${name}: ${path.join(traceDir, name + '.txt')}`);
  }
  return figures;
}
async function throttle(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kPhoneNetwork);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: kPhoneCpuSlowdown });
}

// In the page from its start: the browser's long tasks, and when the main menu first showed.
function watchPage() {
  performance.mark('lantag-trace-origin');  // where the page's clock meets the trace's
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
             maxTaskMs: Math.max(0, ...after.map(([, d]) => d)), tasks: window.lantagLongTasks,
             originMs: performance.getEntriesByName('lantag-trace-origin')[0].startTime };
  });
}

// One first visit on the phone's network (nothing cached) to the main menu at real speed, then,
// once the service worker holds the build, one more from its cache.
async function throttledLoads(run) {
  const context = await browser.newContext(phone);
  await context.addInitScript(watchPage);
  const page = await context.newPage();
  await throttle(context, page);
  const cold = await measuredLoad(page, `cold-${run}`, () => page.goto(`${server.origin}/index.html`));
  await page.waitForFunction(async () => {
    const version = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!version) return false;
    const names = (await caches.keys()).filter((n) => n.startsWith('lantag-'));
    return names.length === 1;
  }, null, { timeout: 300e3, polling: 500 });
  await page.waitForTimeout(2000);  // the worker's last files written
  const warm = await measuredLoad(page, `warm-${run}`, () => page.reload());
  await context.close();
  return { cold, warm };
}

const runs = [];
const throttled = [];
try {
  for (let i = 0; i < throttledRuns; ++i) {
    const run = await throttledLoads(i + 1);
    say(`phone load ${i + 1}: cold first frame ${run.cold.firstFrameMs.toFixed(0)} ms, main menu ${run.cold.menuMs.toFixed(0)} ms, ` +
        `${run.cold.longTasks} long tasks after the first frame (longest ${run.cold.maxTaskMs.toFixed(0)} ms); ` +
        `warm first frame ${run.warm.firstFrameMs.toFixed(0)} ms, main menu ${run.warm.menuMs.toFixed(0)} ms, ` +
        `${run.warm.longTasks} long tasks after the first frame (longest ${run.warm.maxTaskMs.toFixed(0)} ms)`);
    for (const [label, load] of [['cold', run.cold], ['warm', run.warm]]) {
      const after = load.tasks.filter(([start]) => start >= load.firstFrameMs);
      say(`phone load ${i + 1}, ${label}: long tasks after the first frame: ` +
          (after.map(([start, duration]) => `${duration.toFixed(0)} ms at ${start.toFixed(0)} ms`).join(', ') || 'none'));
    }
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
              `page_phone_warm_menu_ms=${figure((r) => r.warm.menuMs)} ` +
              `page_phone_warm_long_tasks=${figure((r) => r.warm.longTasks)} ` +
              `page_phone_warm_max_task_ms=${figure((r) => r.warm.maxTaskMs)}`);
}
