// How the page meets a phone on a slow network, measured in headless Chromium (Debian's) at
// 412x915 with touch, over Chromium's slow 4G (1.6 Mbit/s down, 150 ms) and a CPU 4 times
// slower, each figure beside its floor measured in the same run:
//
//   first progress   when the loader's bar is first painted; floor: a bare page's first paint
//   splash drawn     when the splash is on the screen: the page draws it from the splash's two
//                    pictures (the loader) until the game draws the same splash itself; floor:
//                    a bare page's first paint
//   game's first frame  when the game has drawn its first frame (the loader goes); floor: a bare
//                    page that fetches the same number of bytes, incompressible, and paints once
//                    they are in
//   longest frame    the longest gap between two animation frames while the splash shows
//                    (its 4 s, while the sounds and the art are made in the page's worker);
//                    floor: a bare WebGL canvas of the same size covered by one textured quad
//                    each frame for as long, at the same CPU
//   wasm heap        the program's memory once the home screen is up, with every sound made;
//                    floor: the same program's memory before its main runs
//
//   node bench/web/page_bench.mjs PAGE_URL FLOOR_URL   (scripts/bench-web.sh serves both)
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import process from 'node:process';

const { chromium } = createRequire(`${process.env.ZUZOD_NODE_MODULES || process.cwd()}/`)('playwright-core');
const [pageUrl, floorUrl] = process.argv.slice(2);
if (!pageUrl || !floorUrl) {
  console.error('usage: node bench/web/page_bench.mjs PAGE_URL FLOOR_URL');
  process.exit(2);
}
const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];

// Marks, in the page's own clock (ms since its navigation began), what the figures are made of.
function mark() {
  window.zuzodBench = { frames: [], firstFrame: 0, heapBeforeMain: 0, splash: 0 };
  const b = window.zuzodBench;
  // The splash's picture as the page paints it (element timing, elementtiming="splash").
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (entry.identifier === 'splash' && !b.splash) b.splash = entry.renderTime || entry.loadTime;
  }).observe({ type: 'element', buffered: true });
  const watch = () => {
    const Module = window.Module;
    if (!Module) { setTimeout(watch, 1); return; }
    const first = Module.zuzodFirstFrame;
    Module.zuzodFirstFrame = function () {
      b.firstFrame = performance.now();
      const frame = (t) => { b.frames.push(t); if (t - b.firstFrame < 4000) requestAnimationFrame(frame); };
      requestAnimationFrame(frame);
      if (first) first.apply(this, arguments);
    };
    Module.preRun = Module.preRun || [];
    Module.preRun.push(() => { b.heapBeforeMain = Module.HEAP8 ? Module.HEAP8.length : 0; });
  };
  watch();
}

async function throttled(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                                                        uploadThroughput: 750e3 / 8 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return cdp;
}

function firstPaint() {
  const entry = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
  return entry ? entry.startTime : 0;
}

function longestGap(frames) {
  let longest = 0;
  for (let i = 1; i < frames.length; ++i) longest = Math.max(longest, frames[i] - frames[i - 1]);
  return longest;
}

const browser = await chromium.launch({ executablePath, headless: true, args });
const figures = [];
try {
  const options = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
  // The game, a first visit.
  const context = await browser.newContext({ ...options, serviceWorkers: 'block' });
  await context.addInitScript(mark);
  const page = await context.newPage();
  await throttled(context, page);
  await page.goto(pageUrl, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.zuzodBench && window.zuzodBench.firstFrame > 0, null, { timeout: 120000 });
  await page.waitForFunction(() => {
    const b = window.zuzodBench;
    return b.frames.length > 0 && b.frames[b.frames.length - 1] - b.firstFrame >= 4000;
  }, null, { timeout: 120000, polling: 500 });
  const game = await page.evaluate(() => ({ ...window.zuzodBench, paint: 0 }));
  if (process.env.ZUZOD_BENCH_GAPS) {
    for (let i = 1; i < game.frames.length; ++i) {
      const gap = game.frames[i] - game.frames[i - 1];
      if (gap > 50) console.log(`gap ${Math.round(gap)} ms at ${Math.round(game.frames[i - 1] - game.firstFrame)} ms after the first frame`);
    }
    const timing = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => `${e.name.split('/').pop()} ${Math.round(e.startTime)}-${Math.round(e.responseEnd)}`));
    console.log(timing.join('\n'));
  }
  game.paint = await page.evaluate(firstPaint);
  // The home screen, every sound made.
  await page.waitForFunction(() => window.Module && window.Module.zuzodSounds && window.Module.zuzodSounds.asked === 0 &&
                                   Object.keys(window.Module.zuzodSounds.done).length === 0, null,
                             { timeout: 120000, polling: 500 });
  await page.waitForTimeout(1000);
  const heap = await page.evaluate(() => window.Module.HEAP8.length);
  await context.close();

  // The floors: a bare page, the same bytes, the same network and CPU.
  const bare = await browser.newContext(options);
  const floorPage = await bare.newPage();
  await throttled(bare, floorPage);
  await floorPage.goto(floorUrl, { waitUntil: 'commit' });
  await floorPage.waitForFunction(() => window.floorDone === true, null, { timeout: 120000, polling: 500 });
  const floor = await floorPage.evaluate(() => ({ loaded: window.floorLoaded, frames: window.floorFrames }));
  floor.paint = await floorPage.evaluate(firstPaint);
  await bare.close();

  const mib = (bytes) => `${(bytes / 1048576).toFixed(1)} MiB`;
  const ms = (t) => `${Math.round(t)} ms`;
  figures.push(['first progress', ms(game.paint), ms(floor.paint), '<= 100 ms after the page arrives', game.paint - floor.paint <= 100]);
  figures.push(['splash drawn', ms(game.splash), ms(floor.paint), '<= 8000 ms', game.splash > 0 && game.splash <= 8000]);
  figures.push(["game's first frame", ms(game.firstFrame), ms(floor.loaded), '(the same splash, drawn by the game)', true]);
  figures.push(['longest frame in the splash', ms(longestGap(game.frames)), ms(longestGap(floor.frames)), '<= 50 ms',
                longestGap(game.frames) <= 50]);
  figures.push(['wasm heap at home', mib(heap), mib(game.heapBeforeMain), '<= 64 MiB', heap <= 64 * 1048576]);
} finally {
  await browser.close();
}
console.log('| figure | measured | floor | goal | |');
console.log('|---|---|---|---|---|');
for (const [name, measured, floor, goal, met] of figures) console.log(`| ${name} | ${measured} | ${floor} | ${goal} | ${met ? 'met' : 'MISSED'} |`);
process.exit(figures.every((f) => f[4]) ? 0 : 1);
