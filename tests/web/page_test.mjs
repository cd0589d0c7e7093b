// The page in a phone's browser: headless Chromium (Debian's) opens the served page at a
// phone's size with touch, checks the canvas fills the viewport at the device's pixel ratio (and
// follows it as the address bar hides), waits for the home screen, taps play and throws knives by
// synthetic touches until the stage is finished (a screenshot is taken on the way), checks the
// trace the page writes to its console shows hits, then reloads the page and checks the saved
// game was kept. On the way it checks the return reminders: permission for notifications is
// asked for only after a touch, a refusal keeps the list in the browser's storage and one line
// says so. A second visit, with IndexedDB refused as a private window may refuse it and
// notifications permitted, opens as a click on a reminder opens a closed page: it still plays,
// says once that nothing is kept, times the eight reminders and shows one through the service
// worker; an address naming no reminder id is said and ignored; the daily gift's due time
// outlives a reload in the tab's sessionStorage, and a line on the page says nothing is kept.
//
// Then the page as a phone app, in a profile of its own (installing needs one): what the build
// sends over the wire stays within its budget, in brotli; a first load over a throttled
// network and CPU shows the splash drawn by the page, the same as the game's first frame, and
// fills the loader's bar in steps before the game draws; the
// manifest passes Chromium's installability check; the service worker keeps every file; the
// back button closes the top panel, pauses a round and on the home screen asks whether to
// leave; a hidden page pauses and mutes; a stuck knife vibrates; a second visit with the
// network off plays; and the installed app's window is kept as build/web/page-installed.png.
// A second build served while the first plays is fetched in the background and used from the
// next start on. In Spanish (Chromium's --lang=es, with a catalogue made here by msgfmt), the
// page speaks the language it found and its "turn your phone" card shows, in Spanish, when the
// phone is held sideways, the game held and silent beneath it; leaving from the home screen goes
// back to the page before and lets the screen's wake lock go. An English visit fetches no face
// for Japanese, Chinese or Korean; in Japanese (--lang=ja) its face alone comes before the game
// starts, which speaks Japanese from its first frame; a face fetched later is kept by the service
// worker, one that cannot be had offline is said once and changes nothing.
// How long the throttled load and its frames take is measured by bench/web/page_bench.mjs.
//
//   node tests/web/page_test.mjs URL SCREENSHOT
//
// Needs playwright-core in $ZUZOD_NODE_MODULES/node_modules (scripts/test-web.sh installs it
// there) and chromium on PATH or in $CHROMIUM.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';

const { chromium } = createRequire(`${process.env.ZUZOD_NODE_MODULES || process.cwd()}/`)('playwright-core');

const [url, screenshot] = process.argv.slice(2);
if (!url || !screenshot) {
  console.error('usage: node tests/web/page_test.mjs URL SCREENSHOT');
  process.exit(2);
}
const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

// Every check: a name and whether it held; the run fails when one did not.
const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ` (${detail})` : ''}`);
}

// The layout the game draws on a canvas of w x h pixels: the reference width on a tall phone,
// the reference height on a wider screen, within the shapes from 9:21 to 3:4 (LayoutScreenFor).
function layoutFor(w, h) {
  const aspect = Math.min(Math.max(w / h, 9 / 21), 3 / 4);
  return aspect <= 9 / 16 ? { w: 1080, h: Math.round(1080 / aspect) } : { w: Math.round(1920 * aspect), h: 1920 };
}

// Opens an address in the page. Chromium now and then aborts a navigation that leaves a page
// whose service worker is busy storing the game (net::ERR_ABORTED before any byte); the player
// sees the page stay and taps again, and so does this, once.
async function open(page, address) {
  try {
    return await page.goto(address);
  } catch (e) {
    if (!String(e.message).includes('net::ERR_ABORTED')) throw e;
    await page.waitForTimeout(500);
    return page.goto(address);
  }
}

// A point of the game's picture in page pixels, given as on the 1080 x 1920 reference screen
// for an element anchored at the picture's top, centre or bottom.
async function pagePoint(page, x, y, anchor) {
  const box = await page.locator('#canvas').boundingBox();
  const size = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
  const layout = layoutFor(size.w, size.h);
  const scale = Math.min(box.width / layout.w, box.height / layout.h);
  const ly = anchor === 'bottom' ? layout.h - (1920 - y) : anchor === 'centre' ? layout.h / 2 + (y - 960) : y;
  return { x: box.x + (box.width - layout.w * scale) / 2 + (x + (layout.w - 1080) / 2) * scale,
           y: box.y + (box.height - layout.h * scale) / 2 + ly * scale };
}

async function tap(page, x, y, anchor = 'top') {
  const p = await pagePoint(page, x, y, anchor);
  await page.touchscreen.tap(p.x, p.y);
}

// The play button. A first visit shows how to play instead; its own play button (at the panel's
// lower right, seen from the middle) starts the round.
async function tapPlay(page, lines) {
  const rounds = () => traceOf(lines).filter((r) => r.kind === 'phase' && r.value === 'Playing').length;
  const before = rounds();
  await tap(page, 540, 1156, 'bottom');
  await page.waitForTimeout(800);
  if (rounds() === before) await tap(page, 720, 1445, 'centre');
}

// Whether the canvas covers the viewport and holds a pixel of the device's for each of its own.
async function fillsViewport(page) {
  return page.evaluate(() => {
    const box = Module.canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    const sharp = Math.abs(Module.canvas.width - box.width * ratio) <= 1 &&
                  Math.abs(Module.canvas.height - box.height * ratio) <= 1;
    const whole = box.left === 0 && box.top === 0 && box.width === window.innerWidth && box.height === window.innerHeight;
    return { ok: sharp && whole, detail: `${box.width}x${box.height} CSS px, ${Module.canvas.width}x${Module.canvas.height} ` +
             `pixels, viewport ${window.innerWidth}x${window.innerHeight} at ${ratio}` };
  });
}

// The trace records the page has written so far, parsed; other console lines are kept apart.
function traceOf(lines) {
  const records = [];
  for (const line of lines) {
    if (!line.startsWith('{')) continue;
    try { records.push(JSON.parse(line)); } catch { /* a log line that looks like JSON */ }
  }
  return records;
}

async function waitFor(lines, what, predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (traceOf(lines).some(predicate)) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  check(what, false, `not seen within ${seconds} s`);
  return false;
}

// Where the page keeps the saved game and the pending reminders.
const dataFolder = '/home/web_user/.local/share/zuzod';

// The reminders kept in the page's file system, or null when there is no list.
async function keptReminders(page) {
  return page.evaluate((file) => {
    try {
      return JSON.parse(new TextDecoder().decode(Module.FS.readFile(file))).reminders;
    } catch (e) {
      return null;
    }
  }, `${dataFolder}/reminders.json`);
}

// Stands in for the browser's permission prompt: records each request with whether the player
// had just touched the page (browsers refuse a request made without that), and refuses it.
function refuseNotifications() {
  const asks = [];
  window.zuzodTestAsks = asks;
  let permission = 'default';
  Object.defineProperty(Notification, 'permission', { get: () => permission, configurable: true });
  Notification.requestPermission = (callback) => {
    asks.push({ afterTouch: navigator.userActivation ? navigator.userActivation.isActive : null });
    permission = 'denied';
    if (callback) callback(permission);
    return Promise.resolve(permission);
  };
}

// Records each request for full screen with whether the player had just touched the page (a
// browser refuses one made without that); the browser's own answer is kept.
function recordFullscreenAsks() {
  const asks = [];
  window.zuzodFullscreenAsks = asks;
  const request = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function (...options) {
    asks.push({ element: this.nodeName, afterTouch: navigator.userActivation ? navigator.userActivation.isActive : null });
    return request.apply(this, options);
  };
}

// A browser that refuses the page its IndexedDB, as a private window or a storage setting may.
function refuseIndexedDB() {
  const refused = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
  Object.defineProperty(indexedDB, 'open', { value: refused, configurable: true });
}

// What a phone downloads on its first visit: every file the service worker keeps (the page, its
// program, assets, manifest, icons), as the server sends them to a browser that takes brotli.
const kWireBudget = 1_500_000;
function fetchRaw(address) {
  return new Promise((resolve, reject) => {
    http.get(address, { headers: { 'Accept-Encoding': 'br, gzip' } }, (response) => {
      let bytes = 0;
      response.on('data', (chunk) => { bytes += chunk.length; });
      response.on('end', () => resolve({ status: response.statusCode, encoding: response.headers['content-encoding'] || '',
                                         type: response.headers['content-type'] || '', bytes }));
    }).on('error', reject);
  });
}
async function checkWireSize(base) {
  const sizes = await fetchRaw(new URL('page-sizes.json', base).href);
  const listing = JSON.parse(fs.readFileSync(path.join('build', 'web', 'page', 'page-sizes.json'), 'utf8'));
  let total = 0;
  const plain = [];
  for (const name of Object.keys(listing.files)) {
    const answer = await fetchRaw(new URL(name, base).href);
    total += answer.bytes;
    if (answer.status !== 200 || (answer.encoding !== 'br' && !name.endsWith('.png'))) plain.push(`${name} ${answer.status} ${answer.encoding || 'plain'}`);
  }
  check('every file of the page but the icons is sent in brotli', sizes.status === 200 && plain.length === 0, plain.join(', '));
  check(`the first visit's bytes over the wire are within ${kWireBudget}`, total <= kWireBudget && total > 100_000, `${total} bytes`);
  const wasm = await fetchRaw(new URL('zuzod.wasm', base).href);
  check('the WebAssembly is sent as application/wasm, so it compiles as it arrives', wasm.type === 'application/wasm', wasm.type);
}

// The loader's bar, as the page shows it: every value it takes, in order, and whether the
// game's first frame had been drawn when it took it.
function watchLoader() {
  window.zuzodBar = [];
  document.addEventListener('DOMContentLoaded', () => {
    const loader = document.getElementById('loader');
    window.zuzodBar.push({ value: Number(loader.getAttribute('aria-valuenow')), shown: getComputedStyle(loader).display !== 'none' });
    new MutationObserver(() => {
      window.zuzodBar.push({ value: Number(loader.getAttribute('aria-valuenow')), shown: !loader.classList.contains('done') });
    }).observe(loader, { attributes: true });
  });
}

// How far apart two screenshots are above a height: the mean difference of their colours, 0 to 255.
async function pictureDifference(page, a, b, height) {
  return page.evaluate(async ({ a, b, height }) => {
    const load = (data) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = reject;
      image.src = `data:image/png;base64,${data}`;
    });
    const pixels = (image) => {
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = Math.min(image.height, height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, canvas.width, canvas.height).data;
    };
    const [pa, pb] = (await Promise.all([load(a), load(b)])).map(pixels);
    if (pa.length !== pb.length) return 255;
    let sum = 0;
    for (let i = 0; i < pa.length; i += 4)
      sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
    return sum / (pa.length / 4 * 3);
  }, { a: a.toString('base64'), b: b.toString('base64'), height });
}

async function checkAsPhoneApp(base) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zuzod-page-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args, viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625,
    isMobile: true, hasTouch: true,
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    const lines = [];
    const problems = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => problems.push(String(error)));
    await context.addInitScript(watchLoader);
    const cdp = await context.newCDPSession(page);

    // A phone on a slow network: Chromium's slow 4G (1.6 Mbit/s down, 150 ms) and a CPU 4 times slower.
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.goto(`${base}?trace`);
    // While the program arrives the page draws the splash itself, the very splash the game then draws.
    const drawn = await page.waitForFunction(() => {
      const pictures = [...document.querySelectorAll('#loader img')];
      return pictures.length === 2 && pictures.every((p) => p.complete && p.naturalWidth > 0) &&
        !document.getElementById('loader').classList.contains('done') &&
        document.getElementById('loader-foot').getBoundingClientRect().top;
    }, null, { timeout: 30000, polling: 100 }).then((h) => h.jsonValue()).catch(() => 0);
    const pageSplash = drawn ? await page.screenshot({ scale: 'css' }) : null;
    const splash = await waitFor(lines, 'a throttled first load draws the splash', (r) => r.kind === 'scene' && r.name === 'splash', 90);
    await page.waitForSelector('#loader.done', { state: 'attached', timeout: 30000 }).catch(() => {});
    await page.waitForTimeout(300);
    if (pageSplash) {
      const difference = await pictureDifference(page, pageSplash, await page.screenshot({ scale: 'css' }), Math.floor(drawn));
      check('the splash the page draws while the program arrives is the one the game draws', difference < 4,
            `mean difference ${difference.toFixed(2)} of 255 above the bar`);
    } else {
      check('the page draws the splash while the program arrives', false);
    }
    const bar = await page.evaluate(() => window.zuzodBar);
    const rising = bar.every((step, i) => i === 0 || step.value >= bar[i - 1].value);
    const shownSteps = bar.filter((step) => step.shown && step.value > 0 && step.value < 100).length;
    check('a throttled first load shows the loader from the start and fills its bar in steps',
          splash && bar.length > 0 && bar[0].shown && bar[0].value === 0 && rising && shownSteps >= 5 &&
            bar.some((step) => step.value === 100),
          `${bar.length} values, ${shownSteps} between 0 and 100`);
    check('the loader makes way for the game once it draws', bar.length > 0 && !bar[bar.length - 1].shown);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    const home = await waitFor(lines, 'the game scene opens after the throttled load', (r) => r.kind === 'phase' && r.value === 'Prepare', 60);
    const installable = await cdp.send('Page.getInstallabilityErrors');
    check('the manifest passes Chromium\'s installability check', installable.installabilityErrors.length === 0,
          JSON.stringify(installable.installabilityErrors));
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    const icons = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
    check('the manifest asks for a standalone portrait app with icons of 192 and 512 and a maskable one',
          manifest.display === 'standalone' && manifest.orientation === 'portrait' && icons.includes('192x192 any') &&
            icons.includes('512x512 any') && icons.includes('512x512 maskable') && !!manifest.theme_color &&
            !!manifest.background_color, icons.join(', '));
    const stored = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 100));
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('zuzod-')) || 'none');
      return { active: !!registration.active, controlled: !!navigator.serviceWorker.controller, names,
               files: (await cache.keys()).map((request) => new URL(request.url).pathname.replace(/^\//, '')) };
    });
    const listing = JSON.parse(fs.readFileSync(path.join('build', 'web', 'page', 'page-sizes.json'), 'utf8'));
    const missing = Object.keys(listing.files).filter((name) => !stored.files.includes(name));
    check('the service worker keeps every file of this build for offline play',
          stored.active && stored.controlled && stored.names.includes(`zuzod-${listing.version}`) && missing.length === 0,
          `missing: ${missing.join(', ')}; caches ${stored.names.join(', ')}`);

    if (home) {
      await page.waitForTimeout(1000);
      const focusNow = () => traceOf(lines).filter((r) => r.kind === 'focus').map((r) => r.name).pop();
      const holdNow = () => traceOf(lines).filter((r) => r.kind === 'hold').pop() || {};
      const back = async () => { await page.evaluate(() => history.back()); await page.waitForTimeout(600); };
      // The home screen's settings, then back.
      await tap(page, 210, 1656, 'bottom');
      await page.waitForTimeout(800);
      const settings = focusNow();
      await back();
      const afterSettings = focusNow();
      check('back closes the panel on top (the settings)', !!settings && settings !== afterSettings,
            `${settings} -> ${afterSettings}`);
      await back();
      const asking = focusNow();
      await back();
      check('back on the home screen asks whether to leave, and back again closes the question',
            !!asking && asking !== afterSettings && focusNow() === afterSettings, `${asking} -> ${focusNow()}`);
      await tapPlay(page, lines);
      if (await waitFor(lines, 'the round starts', (r) => r.kind === 'phase' && r.value === 'Playing', 10)) {
        await page.waitForTimeout(1200);
        for (let i = 0; i < 3; ++i) { await tap(page, 540, 600); await page.waitForTimeout(400); }
        const vibrations = await page.evaluate(() => Module.zuzodVibrations || []);
        check('a stuck knife vibrates the phone', vibrations.length > 0 && vibrations.every((ms) => ms > 0), JSON.stringify(vibrations));
        // Hidden, as when the player switches apps: paused and silent at once, with no frame to wait for.
        await page.evaluate(() => {
          Object.defineProperty(document, 'visibilityState', { get: () => 'hidden', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        const hidden = holdNow();
        check('a hidden page pauses the round and holds its sound', hidden.paused === true && hidden.muted === true, JSON.stringify(hidden));
        await page.evaluate(() => {
          delete document.visibilityState;
          document.dispatchEvent(new Event('visibilitychange'));
        });
        await page.waitForTimeout(400);
        const shown = holdNow();
        check('in view again the sound comes back and the round waits, paused', shown.paused === true && shown.muted === false,
              JSON.stringify(shown));
        await back();
        check('back closes the pause, as its resume button does', holdNow().paused === false, JSON.stringify(holdNow()));
        await back();
        check('back in a round pauses it', holdNow().paused === true, JSON.stringify(holdNow()));
      }
    }
    check('the phone app runs without a script error', problems.length === 0, problems.join('; '));

    // A second visit with the network off: the service worker serves the game.
    await context.setOffline(true);
    lines.length = 0;
    await open(page, `${base}?trace`);
    if (await waitFor(lines, 'offline, a second visit opens the game scene', (r) => r.kind === 'phase' && r.value === 'Prepare', 60)) {
      await page.waitForTimeout(800);
      await tapPlay(page, lines);
      check('offline, a second visit plays', await waitFor(lines, 'offline, the round starts',
                                                             (r) => r.kind === 'phase' && r.value === 'Playing', 10));
    }
    await context.setOffline(false);

    // Installed to the home screen and opened as an app: its window for the README.
    try {
      const manifestId = new URL('./', base).href;
      await cdp.send('PWA.install', { manifestId });
      const { targetId } = await cdp.send('PWA.launch', { manifestId });
      let app = null;
      for (let i = 0; i < 50 && !app; ++i) {
        app = context.pages().find((p) => p !== page) || null;
        if (!app) await page.waitForTimeout(100);
      }
      check('the installed app opens in a window of its own', !!app && !!targetId);
      if (app) {
        const appLines = [];
        app.on('console', (message) => appLines.push(message.text()));
        await app.waitForSelector('#loader.done', { state: 'attached', timeout: 30000 });
        await app.waitForTimeout(6000);
        await app.screenshot({ path: path.join('build', 'web', 'page-installed.png'), scale: 'css' });
      }
    } catch (e) {
      check('the installed app opens in a window of its own', false, String(e.message || e));
    }
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => { const { port } = server.address(); server.close(() => resolve(port)); });
  });
}

// Serves a copy of the built page, as scripts/serve-web.sh does, so a test can put a newer build
// in its place while a page plays. Resolves once the server answers.
async function serveCopy(folder) {
  const port = await freePort();
  const server = spawn('/usr/bin/python3', ['scripts/serve_web.py', folder, String(port)], { stdio: 'ignore' });
  const address = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    const up = await fetchRaw(address).then(() => true, () => false);
    if (up) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  return { address, stop: () => server.kill() };
}

// A new build arrives while the old one plays: the browser fetches it in the background, the
// game in play keeps its own files, and the next start runs the new one, whose cache is then the
// only one kept. The new build differs from the old by its version, as any rebuild does.
async function checkBackgroundUpdate() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zuzod-update-'));
  fs.cpSync(path.join('build', 'web', 'page'), folder, { recursive: true });
  const served = await serveCopy(folder);
  const context = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
  });
  try {
    const page = await context.newPage();
    const lines = [];
    const problems = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(`${served.address}?trace`);
    if (!await waitFor(lines, 'the first build opens its game scene', (r) => r.kind === 'phase' && r.value === 'Prepare', 60)) return;
    const older = JSON.parse(fs.readFileSync(path.join(folder, 'page-sizes.json'), 'utf8')).version;
    const kept = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 100));
      return { controlled: !!navigator.serviceWorker.controller, version: Module.zuzodVersion };
    });
    if (!kept.controlled || kept.version !== older) {
      check('the first build is kept by its service worker', false, JSON.stringify(kept));
      return;
    }

    const newer = `${older.slice(0, 12)}beef`;
    for (const name of ['index.html', 'service-worker.js']) {
      const file = path.join(folder, name);
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').split(JSON.stringify(older)).join(JSON.stringify(newer)));
      fs.rmSync(`${file}.br`, { force: true });
    }
    // The browser looks for a new service worker as pages open and now and then; asked at once here.
    const waiting = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      for (let i = 0; i < 150 && !registration.waiting; ++i) await new Promise((r) => setTimeout(r, 100));
      return { waiting: !!registration.waiting, version: Module.zuzodVersion, caches: await caches.keys() };
    });
    check('a new build is fetched in the background and waits while the old one plays',
          waiting.waiting && waiting.version === older && waiting.caches.includes(`zuzod-${newer}`) &&
            waiting.caches.includes(`zuzod-${older}`), JSON.stringify(waiting));

    lines.length = 0;
    await open(page, `${served.address}?trace`);
    await page.waitForFunction((v) => window.Module && window.Module.zuzodVersion === v, newer, { timeout: 30000 }).catch(() => {});
    const started = await waitFor(lines, 'the next start opens the game scene', (r) => r.kind === 'phase' && r.value === 'Prepare', 60);
    const after = await page.evaluate(async () => ({ version: Module.zuzodVersion, caches: await caches.keys() }));
    check('the next start runs the new build, and only its files are kept',
          started && after.version === newer && after.caches.filter((n) => n.startsWith('zuzod-')).join() === `zuzod-${newer}`,
          JSON.stringify(after));
    check('the update runs without a script error', problems.length === 0, problems.join('; '));
  } finally {
    await context.close();
    served.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Chromium in Japanese: the face for Japanese comes with the program, as the only face fetched,
// and the game speaks Japanese from its first frame (the page's language is never English
// first). A face fetched later is kept by the service worker; one that cannot be had (offline,
// never kept) is said once, and the game stays in Japanese.
function watchLanguage() {
  window.zuzodTestLangs = [];
  // From before the page's markup is read: the document's element does not exist yet.
  new MutationObserver((changes) => changes.forEach((c) => {
    if (c.target === document.documentElement) window.zuzodTestLangs.push(c.target.lang);
  })).observe(document, { attributes: true, subtree: true, attributeFilter: ['lang'] });
}
async function checkInJapanese(base) {
  const japanese = await chromium.launch({ executablePath, headless: true, args: [...args, '--lang=ja'] });
  try {
    const context = await japanese.newContext({
      viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, locale: 'ja-JP',
    });
    await context.addInitScript(watchLanguage);
    const faces = [];
    context.on('request', (request) => { if (/\/fonts\//.test(new URL(request.url()).pathname)) faces.push(path.basename(request.url())); });
    const page = await context.newPage();
    const lines = [];
    const problems = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(`${base}?trace`);
    if (!await waitFor(lines, 'in Japanese the game scene opens', (r) => r.kind === 'phase' && r.value === 'Prepare', 60)) return;
    const listing = JSON.parse(fs.readFileSync(path.join('build', 'web', 'page', 'page-sizes.json'), 'utf8'));
    const said = await page.evaluate(() => ({
      langs: window.zuzodTestLangs, turn: document.getElementById('turn-text').textContent,
      face: FS.analyzePath('/fonts/NotoSansCJK-Bold-ja.otf').exists ? FS.stat('/fonts/NotoSansCJK-Bold-ja.otf').size : 0,
    }));
    check('in Japanese only the face for Japanese is fetched, whole, before the game starts',
          faces.length >= 1 && faces.every((f) => f === 'NotoSansCJK-Bold-ja.otf') &&
            said.face === listing.faces['fonts/NotoSansCJK-Bold-ja.otf'].bytes, `${faces.join(', ')}; ${said.face} bytes`);
    check('in Japanese the game speaks Japanese from its first frame, the page\'s own lines too',
          JSON.stringify(said.langs) === '["ja"]' && /[\u3040-\u30ff\u4e00-\u9fff]/.test(said.turn), JSON.stringify(said));

    // Korean's face fetched as a choice on the settings page asks for it: kept for offline play.
    await page.evaluate(() => navigator.serviceWorker.ready);
    for (let i = 0; i < 50 && !await page.evaluate(() => !!navigator.serviceWorker.controller); ++i) await page.waitForTimeout(100);
    await page.evaluate(() => Module.zuzodFetchFace('ko'));
    let kept = false;
    for (let i = 0; i < 50 && !kept; ++i) {
      await page.waitForTimeout(100);
      kept = await page.evaluate(async () => FS.analyzePath('/fonts/NotoSansCJK-Bold-ko.otf').exists &&
                                             !!await caches.match('fonts/NotoSansCJK-Bold-ko.otf'));
    }
    check('a face fetched later is in place and kept by the service worker', kept);
    // Offline, a face never kept: one warning, and the game goes on in Japanese.
    await context.setOffline(true);
    await page.evaluate(() => Module.zuzodFetchFace('zh_CN'));
    const warned = () => lines.filter((l) => l.includes('could not be fetched'));
    for (let i = 0; i < 50 && !warned().length; ++i) await page.waitForTimeout(100);
    await page.waitForTimeout(300);
    const after = await page.evaluate(() => document.documentElement.lang);
    check('offline, a face never kept is said in one warning and the game stays in Japanese',
          warned().length === 1 && warned()[0].includes('zh_CN') && after === 'ja', `${warned().join(' | ')}; lang ${after}`);
    await context.setOffline(false);
    check('the page in Japanese runs without a script error', problems.length === 0, problems.join('; '));
  } finally {
    await japanese.close();
  }
}

// The catalogue of the test's Spanish: the page's own line for a phone held sideways. Compiled by
// gettext's msgfmt, as the build compiles po/*.po.
const kSpanishTurn = 'Pon el teléfono en vertical para jugar';
function spanishCatalogue() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zuzod-es-'));
  const po = path.join(folder, 'es.po');
  fs.writeFileSync(po, 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Language: es\\n"\n\n' +
                       `msgid "Turn your phone upright to play"\nmsgstr "${kSpanishTurn}"\n`);
  execFileSync('msgfmt', ['--check-format', '-o', path.join(folder, 'es.mo'), po]);
  const bytes = [...fs.readFileSync(path.join(folder, 'es.mo'))];
  fs.rmSync(folder, { recursive: true, force: true });
  return bytes;
}

// Puts the test's catalogue where the page keeps its Spanish, after the packed files are in
// place and before the program starts (preRun, queued behind the page's own steps).
function addSpanishCatalogue(bytes) {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      m.preRun = [() => addOnPreRun(() => {
        FS.mkdirTree('/locale/es/LC_MESSAGES');
        FS.writeFile('/locale/es/LC_MESSAGES/zuzod.mo', new Uint8Array(bytes));
      })];
    },
  });
}

// Chromium in Spanish: the page speaks Spanish, its card for a phone held sideways too.
async function checkInSpanish(base) {
  const spanish = await chromium.launch({ executablePath, headless: true, args: [...args, '--lang=es'] });
  try {
    // Headless Chromium takes its languages from the context's locale.
    const context = await spanish.newContext({
      viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, locale: 'es-ES',
    });
    await context.addInitScript(addSpanishCatalogue, spanishCatalogue());
    const page = await context.newPage();
    const lines = [];
    const problems = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(`${base}?trace`);
    if (!await waitFor(lines, 'in Spanish the game scene opens', (r) => r.kind === 'phase' && r.value === 'Prepare', 60)) return;
    // The browser's language tags as gettext's LANGUAGE lists them.
    const names = await page.evaluate(() => ({
      env: ENV.LANGUAGE,
      table: [['es-ES'], ['pt-BR', 'pt', 'en'], ['zh-Hans-CN'], ['zh-Hant'], ['es-419', 'es'], ['*', 'x-private'], []]
        .map((tags) => Module.zuzodLanguages(tags)),
    }));
    check('the browser\'s languages become gettext\'s list, in order',
          names.env === 'es_ES' && JSON.stringify(names.table) === JSON.stringify(['es_ES', 'pt_BR:pt:en', 'zh_CN', 'zh_TW', 'es', '', '']),
          JSON.stringify(names));
    const said = await page.evaluate(() => ({ lang: document.documentElement.lang, turn: document.getElementById('turn-text').textContent }));
    check('in Spanish the page names its language and shows its texts in Spanish',
          said.lang === 'es' && said.turn === kSpanishTurn, JSON.stringify(said));

    // Held sideways: the card covers the game, which is held and silent until the phone is upright again.
    const holdNow = () => traceOf(lines).filter((r) => r.kind === 'hold').pop() || {};
    const card = () => page.evaluate(() => {
      const turn = document.getElementById('turn');
      const box = turn.getBoundingClientRect();
      return { shown: getComputedStyle(turn).display !== 'none', covers: box.width === innerWidth && box.height === innerHeight,
               text: turn.innerText.trim() };
    });
    await page.setViewportSize({ width: 915, height: 412 });
    await page.waitForTimeout(500);
    const sideways = { ...await card(), hold: holdNow() };
    check('held sideways, a card asks in Spanish to turn the phone and the game is held silent',
          sideways.shown && sideways.covers && sideways.text === kSpanishTurn && sideways.hold.muted === true,
          JSON.stringify(sideways));
    await page.setViewportSize({ width: 412, height: 915 });
    await page.waitForTimeout(500);
    const upright = { ...await card(), hold: holdNow() };
    check('upright again, the card goes and the sound comes back', !upright.shown && upright.hold.muted === false,
          JSON.stringify(upright));

    // The player leaves from the home screen (back, then yes): the tab goes back to the page it
    // came from, and the screen's wake lock is let go first.
    const released = [];
    await page.exposeFunction('zuzodTestLockReleased', () => released.push(Date.now()));
    await page.evaluate(() => {
      const release = WakeLockSentinel.prototype.release;
      WakeLockSentinel.prototype.release = function () { window.zuzodTestLockReleased(); return release.call(this); };
    });
    const before = await page.evaluate(() => ({ held: !!(Module.zuzodWakeLock && Module.zuzodWakeLock.lock), entries: history.length }));
    await page.evaluate(() => Module._zuzod_page_back());
    await page.waitForTimeout(800);
    await tap(page, 350, 1050, 'centre');  // the question's yes
    await page.waitForURL((address) => !address.href.startsWith(base), { timeout: 5000 }).catch(() => {});
    check('leaving from the home screen goes back to the page before and lets the wake lock go',
          before.held && released.length === 1 && !page.url().startsWith(base), `${JSON.stringify(before)}, ${released.length} ` +
            `released, now at ${page.url()}`);
    check('the page in Spanish runs without a script error', problems.length === 0, problems.join('; '));
  } finally {
    await spanish.close();
  }
}

const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
const browser = await chromium.launch({ executablePath, headless: true, args });
let exitCode = 1;
try {
  const context = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, locale: 'en-US',
  });
  await context.addInitScript(refuseNotifications);
  await context.addInitScript(recordFullscreenAsks);
  // An English browser's visit fetches no face for Japanese, Chinese or Korean.
  const faceRequests = [];
  context.on('request', (request) => { if (/\/fonts\//.test(new URL(request.url()).pathname)) faceRequests.push(request.url()); });
  const page = await context.newPage();
  const lines = [];
  const problems = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => problems.push(String(error)));

  await page.goto(`${url}?trace`);
  // The splash opens the game scene after 4 s; the home screen waits for its play button.
  const home = await waitFor(lines, 'the game scene opens on the home screen',
                             (r) => r.kind === 'phase' && r.value === 'Prepare', 60);
  if (home) {
    await page.waitForTimeout(1000);
    check('an English visit fetches no face for Japanese, Chinese or Korean', faceRequests.length === 0, faceRequests.join(', '));
    const scheduled = await keptReminders(page);
    check('the game scene keeps its eight reminders in the page\'s storage', scheduled && scheduled.length === 8,
          scheduled ? `${scheduled.length} kept` : 'no list');
    check('nothing asks for notifications before the player touches the page',
          (await page.evaluate(() => window.zuzodTestAsks.length)) === 0);
    // The game runs with the screen kept on (a screen wake lock), from the home screen on.
    check('the page holds a screen wake lock while the game runs',
          await page.evaluate(() => !!(Module.zuzodWakeLock && Module.zuzodWakeLock.wanted && Module.zuzodWakeLock.lock &&
                                        !Module.zuzodWakeLock.lock.released)));
    const filled = await fillsViewport(page);
    check('the canvas fills the phone\'s viewport at its pixel ratio', filled.ok, filled.detail);
    // The address bar hides: the viewport grows, and the canvas follows with the game's layout.
    await page.setViewportSize({ width: 412, height: 980 });
    await page.waitForTimeout(500);
    const taller = await fillsViewport(page);
    check('the canvas follows the viewport as the address bar hides', taller.ok, taller.detail);
    await page.setViewportSize({ width: 412, height: 915 });
    await page.waitForTimeout(500);
    await tapPlay(page, lines);  // the play button
    const playing = await waitFor(lines, 'a tap on the play button starts the round',
                                  (r) => r.kind === 'phase' && r.value === 'Playing', 10);
    check('a tap on the play button starts the round', playing);
    // In a tab (not installed), that first tap on play asks for full screen, once, which the browser grants.
    if (playing) await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 3000 }).catch(() => {});
    const full = await page.evaluate(() => ({ asks: window.zuzodFullscreenAsks,
                                              shown: document.fullscreenElement ? document.fullscreenElement.nodeName : '' }));
    check('the first tap on play in a tab asks for full screen, once, and gets it',
          full.asks.length === 1 && full.asks[0].afterTouch === true && full.asks[0].element === 'HTML' && full.shown === 'HTML',
          JSON.stringify(full));
    const asks = await page.evaluate(() => window.zuzodTestAsks);
    check('the first touch asks for notifications, once', asks.length === 1 && asks[0].afterTouch === true,
          JSON.stringify(asks));
    const refusal = traceOf(lines).filter((r) => r.kind === 'log' && r.text.startsWith('reminders'));
    check('a refusal says once that reminders cannot be delivered and where the list is kept',
          refusal.length === 1 && refusal[0].text.includes('notifications are not permitted for this page') &&
            refusal[0].text.includes(`kept in the browser's storage (${dataFolder}/reminders.json)`),
          refusal.map((r) => r.text).join(' | '));
    const afterRefusal = await keptReminders(page);
    check('a refusal keeps the list', afterRefusal && afterRefusal.length === 8);
    if (playing) {
      await page.waitForTimeout(1200);
      for (let i = 0; i < 40; ++i) {
        if (traceOf(lines).some((r) => r.kind === 'phase' && (r.value === 'FinishState' || r.value === 'GameOver'))) break;
        await tap(page, 540, 600);  // a throw: anywhere on the screen
        await page.waitForTimeout(300);
        if (i === 1) await page.screenshot({ path: screenshot, scale: 'css' });  // two knives in, the rest to come
      }
      const trace = traceOf(lines);
      const hits = trace.filter((r) => r.kind === 'sound' && r.name === 'hitTarget').length;
      check('throws by touch stick in the target', hits > 0, `${hits} hits`);
      check('the stage is finished', trace.some((r) => r.kind === 'phase' && r.value === 'FinishState'));
      await waitFor(lines, 'the next stage is saved', (r) => r.kind === 'pref' && r.key === 'HIGHESTSTATE' && r.value >= 2, 10);
      // The copy to IndexedDB runs after the commit; give it a moment before leaving.
      await page.waitForTimeout(1500);

      // A first visit stores the best stage as 1 when the game scene opens; a visit that finds
      // the saved game has nothing to store then.
      const firstVisit = trace.some((r) => r.kind === 'pref' && r.key === 'HIGHESTSTATE' && r.value === 1);
      check('a first visit starts from an empty store', firstVisit);
      lines.length = 0;
      await page.reload();
      // Before the game scene opens (and schedules anew), the list is the one kept last visit.
      await waitFor(lines, 'after a reload the splash opens', (r) => r.kind === 'scene' && r.name === 'splash', 60);
      const keptOver = await keptReminders(page);
      check('the reminders are kept over a reload', keptOver && keptOver.length === 8,
            keptOver ? `${keptOver.length} kept` : 'no list');
      const again = await waitFor(lines, 'after a reload the game scene opens again',
                                  (r) => r.kind === 'log' && r.text.startsWith('CurrentState'), 60);
      if (again) {
        await page.waitForTimeout(500);
        const best = traceOf(lines).filter((r) => r.kind === 'pref' && r.key === 'HIGHESTSTATE');
        check('after a reload the stage reached is still saved', best.length === 0,
              best.length ? `stored again as ${best[0].value}` : '');
      }
      check('the page keeps the saved game', !lines.some((l) => l.includes('keeps no saved game')));
    }
  }
  check('the page runs without a script error', problems.length === 0, problems.join('; '));
  await context.close();

  // A second visit in a browser that refuses the page its storage but permits notifications.
  const refusing = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
  });
  await refusing.grantPermissions(['notifications']);
  await refusing.addInitScript(refuseIndexedDB);
  const privatePage = await refusing.newPage();
  const privateLines = [];
  const privateProblems = [];
  privatePage.on('console', (message) => privateLines.push(message.text()));
  privatePage.on('pageerror', (error) => privateProblems.push(String(error)));
  // As the service worker opens a closed page for a click on reminder 63850000000-1.
  await privatePage.goto(`${url}?trace&reminder=63850000000-1`);
  if (await waitFor(privateLines, 'without storage the game scene still opens',
                    (r) => r.kind === 'phase' && r.value === 'Prepare', 60)) {
    await privatePage.waitForTimeout(1000);
    const search = await privatePage.evaluate(() => location.search);
    check('the address loses the reminder that opened the page, so a reload is no second opening',
          search === '?trace', search);
    check('the reminder that opened the page is taken', !privateLines.some((l) => l.includes('no reminder id')));
    // Permitted: each of the eight is timed, and one shown now comes through the service worker.
    const shown = await privatePage.evaluate(async () => {
      const r = Module.zuzodReminders;
      const registration = await navigator.serviceWorker.ready;
      r.show(r.list[0]);
      for (let i = 0; i < 50; ++i) {
        const notes = await registration.getNotifications();
        if (notes.length) return { timed: r.timers.length, title: notes[0].title, data: notes[0].data, id: r.list[0].id };
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      return { timed: r.timers.length };
    });
    check('with notifications permitted each reminder is timed', shown.timed === 8, `${shown.timed} timed`);
    check('a reminder is shown through the service worker with its id as its data',
          shown.title === 'Relax your brain' && shown.data === shown.id, JSON.stringify(shown));
    await tap(privatePage, 540, 1140, 'centre');  // closes the pop-up that tells of the opening reminder
    await privatePage.waitForTimeout(500);
    await tapPlay(privatePage, privateLines);
    const playing = await waitFor(privateLines, 'without storage a tap on play still starts the round',
                                  (r) => r.kind === 'phase' && r.value === 'Playing', 10);
    check('without storage a tap on play still starts the round', playing);
    const trace = traceOf(privateLines);
    // Said as the store opens, before the trace is wired: a console line of its own.
    const storage = privateLines.filter((l) => l.includes('keeps no saved game for this page'));
    check('without storage one line says the saved game is not kept',
          storage.length === 1 && storage[0].includes('IndexedDB cannot be read: The user denied permission'),
          storage.join(' | '));
    const reminders = trace.filter((r) => r.kind === 'log' && r.text.startsWith('reminders'));
    check('with notifications permitted one line says they are shown only while the page is open',
          reminders.length === 1 && reminders[0].text.includes('shown only while this page is open') &&
            reminders[0].text.includes('lasts until the page is closed'),
          reminders.map((r) => r.text).join(' | '));
    const kept = await keptReminders(privatePage);
    check('without storage the reminders are still listed for this visit', kept && kept.length === 8);
  }
  check('the page without storage runs without a script error', privateProblems.length === 0,
        privateProblems.join('; '));
  // Without IndexedDB the player is told on the page, and the gift's due time outlives a
  // reload in the tab's sessionStorage, so a reload does not pay the gift again.
  check('without storage the page shows that progress is not kept',
        await privatePage.evaluate(() => getComputedStyle(document.getElementById('not-kept')).display !== 'none'));
  // An address naming something that is no reminder of ours is said and ignored.
  privateLines.length = 0;
  await open(privatePage, `${url}?reminder=%24(reboot)`);
  for (let i = 0; i < 100 && !privateLines.some((l) => l.includes('no reminder id')); ++i)
    await privatePage.waitForTimeout(100);
  check('an address naming no reminder id is said once and ignored',
        privateLines.filter((l) => l.includes('the page was opened by "$(reboot)", which is no reminder id; ignored'))
          .length === 1, privateLines.filter((l) => l.includes('reminder')).join(' | '));
  // The gift taken, then the page reloaded in the same tab: the gift waits for its time.
  const giftKey = 'knifeGAMES_DAILY_REWARD_TIME';
  for (const visit of ['takes', 'reloads']) {
    privateLines.length = 0;
    await open(privatePage, `${url}?trace`);
    if (!await waitFor(privateLines, `without storage the game scene opens (${visit})`,
                       (r) => r.kind === 'phase' && r.value === 'Prepare', 60)) break;
    await privatePage.waitForTimeout(800);
    await tap(privatePage, 540, 1656, 'bottom');  // the gift button
    await privatePage.waitForTimeout(1500);
    const written = traceOf(privateLines).filter((r) => r.kind === 'pref' && r.key === giftKey);
    if (visit === 'takes') {
      const kept = await privatePage.evaluate((key) => sessionStorage.getItem(`zuzod:${key}`), giftKey);
      check('without storage the gift\'s due time is kept in the tab\'s sessionStorage',
            written.length === 1 && typeof kept === 'string' && kept === `s${written[0].value}`, `${JSON.stringify(written)} ${kept}`);
    } else {
      check('after a reload in the same tab the gift is not paid again', written.length === 0, JSON.stringify(written));
    }
  }
  await refusing.close();

  await checkWireSize(url);
  await checkAsPhoneApp(url);
  await checkBackgroundUpdate();
  await checkInSpanish(url);
  await checkInJapanese(url);
  exitCode = results.every((r) => r.ok) ? 0 : 1;
} finally {
  await browser.close();
}
const failed = results.filter((r) => !r.ok).length;
console.log(`page: ${results.length - failed} passed, ${failed} failed`);
process.exit(exitCode);
