// tools/web-perf's measurement (see there): node tools/web-perf.mjs PAGE_DIR LOADS
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const [pageDir, loadsText] = process.argv.slice(2);
const loads = Math.max(1, Number(loadsText) || 5);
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

const runs = [];
try {
  for (let i = 0; i < loads; ++i) {
    // A fresh profile each time: nothing cached, as a first visit.
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      window.lantagLongTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.lantagLongTasks.push([e.startTime, e.duration]);
      }).observe({ type: 'longtask', buffered: true });
    });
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
