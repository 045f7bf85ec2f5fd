// The browser build in headless Chromium, as a player on a phone would use
// it: tap through the start screen to the first page (and back once with the
// browser's back), hold two buttons at once, play that page's solution replay
// to its end, close the page at once, and find the page still complete; then
// visit again (almost nothing over the network) and once more offline. The
// figures (download sizes, time to the first frame, the frame time of the
// busiest page) are printed and written to build/web/figures.json.
//
// Needs `make web` first (build/web/page) and Debian's chromium (or the
// browser named in $CHROMIUM). Run: `make web-e2e` or `npm test` here.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const pageDir = join(here, '..', '..', 'build', 'web', 'page');
const FIRST_PAGE = 'Chapter1Page0';
const FIRST_PAGE_KEY = 'chapter1page0';
// The page whose frames cost the most (the butterfly's fight).
const BUSIEST_PAGE = 'Chapter4Page3';
const FIRST_VISIT_MOST = 5_000_000;  // bytes over the network, gzipped
const SECOND_VISIT_MOST = 50_000;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (Debian package chromium) and $CHROMIUM is not set');
}

// The number of distinct colours of a PNG screenshot (8-bit RGB or RGBA, as
// Chromium writes them).
function distinctColours(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const len = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'screenshot: 8 bits per channel expected');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, `screenshot: colour type ${body[9]} not handled`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  const seen = new Set();
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      const o = x * channels;
      seen.add((row[o] << 16) | (row[o + 1] << 8) | row[o + 2]);
    }
    row.copy(prev);
  }
  return seen.size;
}

test('a phone plays the first page in the browser and keeps it after a reload',
  { timeout: 300_000 }, async (t) => {
    assert.ok(existsSync(join(pageDir, 'glowwood.js')), `${pageDir}: no web build (run make web)`);
    const { server, url, stats } = await serve(pageDir);
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      // A hidden or background page would get no animation frames.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const profile = mkdtempSync(join(tmpdir(), 'glowwood-e2e-'));
    let context = null;
    // One clean-up, in this order whatever failed: the browser, then its
    // keep-alive connections (which would hold the server open), the server and
    // the profile.
    t.after(async () => {
      if (context) await context.close().catch(() => {});
      server.closeAllConnections();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    });
    // One profile for the whole test, so that the reload sees the same IndexedDB.
    context = await chromium.launchPersistentContext(profile, {
      executablePath: findChromium(), headless: true, args,
      viewport: { width: 960, height: 540 }, hasTouch: true, isMobile: true,
      deviceScaleFactor: 1,
    });
    let page = context.pages()[0] ?? await context.newPage();
    const problems = [];
    const watch = (p) => p.on('pageerror', (e) => problems.push(e.message));
    watch(page);
    const figures = {};

    const ready = () => page.waitForFunction(() => window.glowwood && window.glowwood.ready,
      null, { timeout: 60_000 });
    const firstFrame = () => page.waitForFunction(() => window.glowwood.firstFrame,
      null, { timeout: 60_000 }).then((h) => h.jsonValue());
    // Until the service worker holds the build (it installs after the page's load).
    const offlineReady = () => page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const scene = () => page.evaluate(() => window.glowwood.scene());
    const waitForScene = (name, timeout = 30_000) => page.waitForFunction(
      (n) => window.glowwood.scene() === n, name, { timeout });
    const stored = (key) => page.evaluate((k) => window.glowwood.stored(k), key);
    // Taps (at a point, or on the UI object of that name) until the scene
    // `next` is on screen, as a player taps again when nothing happens: a
    // screen may still be fading in and ignore the first tap.
    const tapInto = async (next, where) => {
      for (let i = 0; i < 10; i++) {
        const at = typeof where === 'string'
          ? await page.waitForFunction((n) => window.glowwood.find(n), where,
            { timeout: 30_000 }).then((h) => h.jsonValue())
          : where;
        await page.touchscreen.tap(at.x, at.y);
        try {
          await waitForScene(next, 4_000);
          return;
        } catch { /* tap again */ }
      }
      assert.fail(`tapping ${JSON.stringify(where)} never led to ${next} (on ${await scene()})`);
    };

    await page.goto(url);
    await ready();
    assert.equal(await scene(), 'Start');
    assert.equal(await stored(FIRST_PAGE_KEY), '', 'a new browser starts with nothing stored');
    figures.firstVisitFirstFrameMs = Math.round(await firstFrame());
    assert.ok(await offlineReady());
    figures.firstVisitBytes = stats.bytes;
    // Chromium would offer to install it (the manifest, its icons and the worker).
    const devtools = await context.newCDPSession(page);
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'the page cannot be installed');
    assert.deepEqual((await devtools.send('Page.getAppManifest')).errors, []);
    assert.ok(stats.bytes <= FIRST_VISIT_MOST,
      `the first visit downloaded ${stats.bytes} bytes (at most ${FIRST_VISIT_MOST})`);

    // Start screen -> main menu -> chapter and page selection -> the first page.
    await tapInto('MainMenu', { x: 480, y: 300 });
    await tapInto('LevelSelect', 'Play Button');
    // The browser's back navigation is the game's back key: back to the menu.
    await page.evaluate(() => history.back());
    await waitForScene('MainMenu');
    await tapInto('LevelSelect', 'Play Button');
    await tapInto(FIRST_PAGE, 'Page0');

    // Two fingers at once hold two of the on-screen buttons: run right and jump.
    const cdp = await context.newCDPSession(page);
    const bothHeld = () => window.glowwood.held('Right Button') &&
      window.glowwood.held('Jump Button');
    // The page fades in and lays itself out: look and press again until it holds.
    let held = false;
    for (let i = 0; i < 10 && !held; i++) {
      const [right, jump] = await page.evaluate(() =>
        [window.glowwood.find('Right Button'), window.glowwood.find('Jump Button')]);
      assert.ok(right && jump, 'the first page shows no Right or Jump button');
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [
        { x: right.x, y: right.y, id: 1 }, { x: jump.x, y: jump.y, id: 2 }] });
      held = await page.waitForFunction(bothHeld, null, { timeout: 2_000 }).then(() => true,
        () => false);
      if (!held) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    assert.ok(held, 'two fingers never held the Right and Jump buttons together');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction(() => !window.glowwood.held('Right Button') &&
      !window.glowwood.held('Jump Button'), null, { timeout: 10_000 });

    // The page's solution, played on the page's stored settings; the tab is
    // closed the moment the page is complete.
    await page.goto(`${url}?replay=${FIRST_PAGE}`);
    await ready();
    await waitForScene(FIRST_PAGE);
    await page.waitForFunction((k) => window.glowwood.stored(k) === 'true', FIRST_PAGE_KEY,
      { timeout: 120_000 });
    await page.close();
    page = await context.newPage();
    watch(page);

    // A second visit: the service worker has every file, the network carries
    // next to nothing (the browser's check for a new sw.js).
    stats.bytes = 0;
    await page.goto(url);
    await ready();
    figures.secondVisitFirstFrameMs = Math.round(await firstFrame());
    figures.secondVisitBytes = stats.bytes;
    assert.equal(await stored(FIRST_PAGE_KEY), 'true',
      'the page completed just before the tab was closed survives');
    assert.equal(await page.evaluate(() => window.glowwood.syncError()), null);
    assert.ok(stats.bytes <= SECOND_VISIT_MOST,
      `the second visit downloaded ${stats.bytes} bytes (at most ${SECOND_VISIT_MOST})`);

    // Offline, the page still starts, on the same stored settings.
    await context.setOffline(true);
    await page.reload();
    await ready();
    assert.equal(await scene(), 'Start');
    assert.equal(await stored(FIRST_PAGE_KEY), 'true', 'the offline page keeps the progress');
    await context.setOffline(false);

    // The busiest page's frames, played by its replay for 10 s.
    await page.goto(`${url}?replay=${BUSIEST_PAGE}`);
    await ready();
    await waitForScene(BUSIEST_PAGE);
    await page.waitForTimeout(10_000);
    const frames = await page.evaluate(() => window.glowwood.frameStats());
    assert.ok(frames && frames.frames >= 100, `only ${frames && frames.frames} frames in 10 s`);
    figures.busiestPage = BUSIEST_PAGE;
    figures.busiestFrameMs = { mean: +frames.mean.toFixed(2), p95: +frames.p95.toFixed(2),
      max: +frames.max.toFixed(2) };
    await page.goto(url);
    await ready();

    // Kept beside the build for a person to look at.
    const shot = await page.screenshot({ path: join(pageDir, '..', 'e2e-after-reload.png') });
    const colours = distinctColours(shot);
    assert.ok(colours >= 16, `the screenshot shows only ${colours} colours: a blank page?`);
    assert.deepEqual(problems, []);
    console.log(`web figures: ${JSON.stringify(figures)}`);
    writeFileSync(join(pageDir, '..', 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  });
