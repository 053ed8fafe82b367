// Drives the game's page (build/web/racer.html) in Debian's Chromium with a phone's touch screen, and checks
// what a player sees: it loads cleanly, a tap starts the race, a drag steers the crew the way of the finger,
// a saved setting survives a reload, the HUD keeps inside a notched phone's safe area, and the autopilot builds
// its car and reaches a result screen, after which the page prints the game's own frame times.
// Prints one line per check, the run's closing lines as "page: ...", then "N passed, N failed"; screenshots go
// to build/web/screenshots/.
//
// usage: node run.mjs [build-dir]       (RACER_WEB_VIEWPORT=412x915 for another phone size;
//                                        RACER_WEB_RACE_FRAMES=N for the frames of the autopilot's run)
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const [viewWidth, viewHeight] = (process.env.RACER_WEB_VIEWPORT || '360x640').split('x').map(Number);
const pixelRatio = 2;
const shotsDir = path.join(buildDir, 'screenshots');
const shotPrefix = `${viewWidth}x${viewHeight}`;
// The autopilot's run: whole frames of 1/60 s, so that `racer play` on the desktop can run the same race.
const raceFrames = Number(process.env.RACER_WEB_RACE_FRAMES || 1800);
// A phone's notch (top) and home bar (bottom), with uneven sides, in CSS pixels: L, B, R, T as `--safe-area`.
const notch = { left: 4, bottom: 34, right: 10, top: 47 };
fs.mkdirSync(shotsDir, { recursive: true });

const mimeTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png' };

// Serves the build folder on the loopback interface only; nothing outside it is reachable.
function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^([/\\])+/, ''));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': mimeTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch { /* not here */ }
  }
  return null;
}

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name}`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}: ${e.message.split('\n')[0]}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The game's state through its page requests, which the game answers inside its next frame; null when no game
// answers within `timeoutMs` (it has not started, or its run is over).
async function ask(page, name, text = '', number = 0, timeoutMs = 5000) {
  const asked = page.evaluate(([n, t, v]) => new Promise((resolve) => {
    if (!window.Module || !Module.calledRun) { resolve(null); return; }
    (Module.pageRequests = Module.pageRequests || []).push({ name: n, text: t, number: v, resolve });
  }), [name, text, number]).catch(() => null);
  return Promise.race([asked, new Promise((r) => setTimeout(() => r(null), timeoutMs))]);
}
async function frameCount(page) {
  const answer = await ask(page, 'frames', '', 0, 2000);
  return answer ? answer[0] : -1;
}
async function findObject(page, name) {
  const a = await ask(page, 'find', name);
  return a && a.length === 4 ? { x: a[0], y: a[1], z: a[2], active: a[3] === 1 } : null;
}
async function waitFor(what, probe, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
async function framesPass(page, n) {
  const start = await frameCount(page);
  await waitFor(`${n} frames`, async () => (await frameCount(page)) >= start + n, 30000);
}
async function openGame(page, url) {
  await page.goto(url);
  await waitFor('the game to run', async () => (await frameCount(page)) > 20, 60000);
}

// A finger drag through the DevTools protocol: the page gets real touchstart/touchmove/touchend events.
async function drag(cdp, page, from, to, steps) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y, id: 1 }] });
  for (let i = 1; i <= steps; ++i) {
    const x = from.x + ((to.x - from.x) * i) / steps, y = from.y + ((to.y - from.y) * i) / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] });
    await framesPass(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const executablePath = findOnPath('chromium');
if (!executablePath) {
  console.log('FAIL chromium is not on PATH (apt-get install chromium)');
  console.log('0 passed, 1 failed');
  process.exit(1);
}
const server = await serve(buildDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'racer-web-test-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=no-user-gesture-required'];
if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
const context = await chromium.launchPersistentContext(profile, {
  executablePath, headless: true, isMobile: true, hasTouch: true, deviceScaleFactor: pixelRatio,
  viewport: { width: viewWidth, height: viewHeight }, args,
});

try {
  const page = context.pages()[0] || (await context.newPage());
  const consoleErrors = [];
  const consoleLines = [];
  page.on('console', (m) => {
    consoleLines.push(m.text());
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  const cdp = await context.newCDPSession(page);

  await check('the page loads and runs the game without console errors', async () => {
    // Fixed steps: the race advances the same per frame on a slow machine, so the checks below see the same race.
    await openGame(page, `${origin}/racer.html?args=--fixed-step`);
    await framesPass(page, 10);
    const state = await page.evaluate(() => ({
      canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
      splashHidden: document.getElementById('splash').classList.contains('done'),
      title: document.title,
    }));
    await page.screenshot({ path: path.join(shotsDir, `${shotPrefix}-1-start.png`) });
    expect(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
    expect(state.splashHidden, 'the loading screen is still shown');
    expect(state.title === 'Racer', `title is '${state.title}'`);
    // The drawing buffer is CSS size x devicePixelRatio.
    expect(state.canvas[0] === viewWidth * pixelRatio && state.canvas[1] === viewHeight * pixelRatio,
      `canvas is ${state.canvas.join('x')}, expected ${viewWidth * pixelRatio}x${viewHeight * pixelRatio}`);
    const start = await findObject(page, 'StartScreen');
    expect(start && start.active, 'the start screen is not showing');
  });

  await check('the canvas follows a rotation of the phone', async () => {
    const canvasSize = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    await page.setViewportSize({ width: viewHeight, height: viewWidth });
    await framesPass(page, 5);
    const landscape = await canvasSize();
    await page.setViewportSize({ width: viewWidth, height: viewHeight });
    await framesPass(page, 5);
    const portrait = await canvasSize();
    expect(landscape[0] === viewHeight * pixelRatio && landscape[1] === viewWidth * pixelRatio,
      `landscape canvas is ${landscape.join('x')}`);
    expect(portrait[0] === viewWidth * pixelRatio && portrait[1] === viewHeight * pixelRatio,
      `portrait canvas is ${portrait.join('x')}`);
    expect(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
  });

  let racer = null;
  await check('a tap starts the race and the crew runs', async () => {
    const before = await findObject(page, 'PlayerRacer');
    expect(before, 'no PlayerRacer in the scene');
    await framesPass(page, 30);
    const idle = await findObject(page, 'PlayerRacer');
    expect(Math.abs(idle.z - before.z) < 1e-3, 'the crew moves before the tap');
    await page.touchscreen.tap(viewWidth / 2, viewHeight / 2);
    await waitFor('the start screen to close', async () => !(await findObject(page, 'StartScreen')).active, 10000);
    await framesPass(page, 60);
    racer = await findObject(page, 'PlayerRacer');
    expect(racer.z - idle.z > 1, `the crew did not run forward (z ${idle.z.toFixed(2)} -> ${racer.z.toFixed(2)})`);
    await page.screenshot({ path: path.join(shotsDir, `${shotPrefix}-2-racing.png`) });
  });

  await check('a touch drag moves the crew the way of the finger', async () => {
    const y = viewHeight * 0.6;
    const x0 = (await findObject(page, 'PlayerRacer')).x;
    await drag(cdp, page, { x: viewWidth * 0.3, y }, { x: viewWidth * 0.7, y }, 20);
    await framesPass(page, 20);
    const x1 = (await findObject(page, 'PlayerRacer')).x;
    await page.screenshot({ path: path.join(shotsDir, `${shotPrefix}-3-steered-right.png`) });
    await drag(cdp, page, { x: viewWidth * 0.7, y }, { x: viewWidth * 0.1, y }, 20);
    await framesPass(page, 20);
    const x2 = (await findObject(page, 'PlayerRacer')).x;
    await page.screenshot({ path: path.join(shotsDir, `${shotPrefix}-4-steered-left.png`) });
    // Screen right is world +x for the race camera, which looks down the track (+z).
    expect(x1 - x0 > 0.5, `a drag to the right moved the crew from x=${x0.toFixed(2)} to ${x1.toFixed(2)}`);
    expect(x1 - x2 > 0.5, `a drag to the left moved the crew from x=${x1.toFixed(2)} to ${x2.toFixed(2)}`);
    expect(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
  });

  await check('a setting written before a reload is read after it', async () => {
    const value = 1000 + Math.floor(Math.random() * 100000);
    const savesBefore = await page.evaluate(() => Module.settingsSaves || 0);
    const stored = await ask(page, 'setting.set', 'webTestValue', value);
    expect(stored && stored[0] === 1, 'the setting went to memory only, not to the settings file');
    // Saved to IndexedDB right after the write, without waiting for the page to be hidden.
    await waitFor('the settings to be saved', async () =>
      page.evaluate((before) => (Module.settingsSaves || 0) > before, savesBefore), 10000);
    await page.reload();  // the same URL, so still fixed steps
    await waitFor('the game to run again', async () => (await frameCount(page)) > 5, 60000);
    const [read] = await ask(page, 'setting.get', 'webTestValue', -1);
    expect(read === value, `read ${read} after the reload, wrote ${value}`);
    const [absent] = await ask(page, 'setting.get', 'neverWritten', -7);
    expect(absent === -7, `an unwritten key read ${absent}`);
  });

  await check('the HUD and the start screen keep inside an emulated safe area', async () => {
    const q = `safe-area=${notch.left},${notch.bottom},${notch.right},${notch.top}`;
    await openGame(page, `${origin}/racer.html?${q}&args=--fixed-step%20--level%201`);
    await framesPass(page, 5);  // the safe frames follow the screen's safe area in their first updates
    const area = await ask(page, 'safe-area');
    const cornerRects = await ask(page, 'rects', 'StartScreenCorner');
    await page.touchscreen.tap(viewWidth / 2, viewHeight / 2);
    await waitFor('the HUD', async () => {
      const r = await ask(page, 'rects', 'InGameHud');
      return r && r.length > 0;
    }, 10000);
    await framesPass(page, 5);
    const hudRects = await ask(page, 'rects', 'InGameHud');
    // The screenshot shows the emulated safe area as a dashed outline over the page.
    await page.evaluate((n) => {
      const d = document.createElement('div');
      d.id = 'safe-area-outline';
      d.style.cssText = `position:fixed;left:${n.left}px;top:${n.top}px;right:${n.right}px;bottom:${n.bottom}px;` +
        'border:1px dashed #ff0;pointer-events:none;box-sizing:border-box';
      document.body.appendChild(d);
    }, notch);
    await page.screenshot({ path: path.join(shotsDir, `${shotPrefix}-5-safe-area.png`) });
    await page.evaluate(() => document.getElementById('safe-area-outline').remove());

    const w = viewWidth * pixelRatio, h = viewHeight * pixelRatio;
    const expected = [notch.left * pixelRatio, notch.bottom * pixelRatio,
      w - (notch.left + notch.right) * pixelRatio, h - (notch.bottom + notch.top) * pixelRatio];
    expect(area && area.length === 6, `the game answered safe-area with ${JSON.stringify(area)}`);
    const near = (a, b) => Math.abs(a - b) <= 0.5;
    expect(expected.every((v, i) => near(area[i], v)) && area[4] === w && area[5] === h,
      `the game's safe area is ${area.join(',')}, expected ${expected.join(',')} on ${w}x${h}`);
    const [x, y, width, height] = area;
    const inside = (rects, what) => {
      expect(rects && rects.length >= 4 && rects.length % 4 === 0, `no rectangles for ${what}`);
      for (let i = 0; i < rects.length; i += 4) {
        const [rx, ry, rw, rh] = rects.slice(i, i + 4);
        expect(rw > 0 && rh > 0, `${what} rectangle ${i / 4} is empty`);
        expect(rx >= x - 0.5 && ry >= y - 0.5 && rx + rw <= x + width + 0.5 && ry + rh <= y + height + 0.5,
          `${what} rectangle ${i / 4} (${[rx, ry, rw, rh].map((v) => v.toFixed(1)).join(',')}) leaves the safe area`);
      }
      return rects.length / 4;
    };
    const corner = inside(cornerRects, 'the start screen corner');
    const hud = inside(hudRects, 'the HUD');
    // The HUD's safe frame is the safe area itself, and it holds the level, progress bar and rank.
    expect(expected.every((v, i) => near(hudRects[i], v)), `the HUD's safe frame is ${hudRects.slice(0, 4).join(',')}`);
    expect(hud >= 4, `the HUD has ${hud} rectangles`);
    expect(corner >= 2, `the start screen corner has ${corner} rectangles`);
    expect(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
  });

  await check('a malformed safe-area in the URL is refused with a warning, and the game uses the whole screen', async () => {
    const before = consoleLines.length;
    await openGame(page, `${origin}/racer.html?safe-area=10,20,x,5&args=--fixed-step%20--level%201`);
    const area = await ask(page, 'safe-area');
    const w = viewWidth * pixelRatio, h = viewHeight * pixelRatio;
    expect(area && area.length === 6, `the game answered safe-area with ${JSON.stringify(area)}`);
    expect(area[0] === 0 && area[1] === 0 && area[2] === w && area[3] === h, `the safe area is ${area.join(',')}`);
    const warned = consoleLines.slice(before).some((l) => l.includes("safe-area expects") && l.includes("'10,20,x,5'"));
    expect(warned, 'no warning names the malformed safe-area');
    expect(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
  });

  let raceEnd = -1;
  await check('the autopilot builds its car', async () => {
    await openGame(page, `${origin}/racer.html?args=--autopilot%20--level%201%20--stats%20--frames%20${raceFrames}`);
    raceEnd = consoleLines.length;
    const start = await ask(page, 'player.parts');
    expect(start && start.length === 5, `the game answered player.parts with ${JSON.stringify(start)}`);
    let carried = false;
    const built = await waitFor('the crew to drive a finished car', async () => {
      const parts = await ask(page, 'player.parts');
      if (parts && (parts[0] === 1 || parts[1] === 1) && parts[4] === 0) carried = true;
      return parts && parts[4] === 1 ? parts : null;
    }, 120000);
    await framesPass(page, 20);  // the crew takes its seats
    await page.screenshot({ path: path.join(shotsDir, `${shotPrefix}-6-car-built.png`) });
    expect(built[0] === 1 && built[1] === 1, `driving with parts ${built.join(',')}`);
    expect(carried, 'the crew never carried a part before it drove');
    expect(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
  });

  await check('the autopilot reaches a result screen', async () => {
    const screen = await waitFor('a result screen', async () => {
      for (const name of ['WinScreen', 'LoseScreen']) {
        const o = await findObject(page, name);
        if (o && o.active) return name;
      }
      return null;
    }, 180000);
    await framesPass(page, 30);
    await page.screenshot({ path: path.join(shotsDir, `${shotPrefix}-7-result.png`) });
    expect(screen === 'WinScreen', `the autopilot's race ended on ${screen}`);
    expect(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
  });

  await check('the page prints the run and its frame times at the end', async () => {
    const tail = () => consoleLines.slice(Math.max(0, raceEnd));
    await waitFor(`the end of the ${raceFrames}-frame run`, async () =>
      tail().some((l) => l.startsWith('draw calls per frame:')), 240000);
    const lines = tail().filter((l) => /^(frames: |race \d+: |renderer: |frame time |  of which: |draw calls )/.test(l));
    for (const l of lines) console.log(`page: ${l}`);
    expect(lines.includes(`frames: ${raceFrames}`), `no 'frames: ${raceFrames}' line`);
    expect(lines.some((l) => /^race 1: level=1 result=won /.test(l)), 'no race line of a won race');
    const time = lines.find((l) => l.startsWith('frame time '));
    const m = /mean ([0-9.]+) ms, p95 ([0-9.]+) ms/.exec(time || '');
    expect(m && Number(m[1]) > 0 && Number(m[2]) >= Number(m[1]), `frame time line '${time}'`);
    expect(consoleErrors.length === 0, `console errors: ${consoleErrors.join(' | ')}`);
  });

  await check('a browser without WebGL 2 gets a clear message instead of the game', async () => {
    const bare = fs.mkdtempSync(path.join(os.tmpdir(), 'racer-web-test-nogl-'));
    const noGl = await chromium.launchPersistentContext(bare, {
      executablePath, headless: true, isMobile: true, hasTouch: true, deviceScaleFactor: pixelRatio,
      viewport: { width: viewWidth, height: viewHeight }, args: [...args, '--disable-webgl2'],
    });
    try {
      const p = noGl.pages()[0] || (await noGl.newPage());
      await p.goto(`${origin}/racer.html`);
      await p.waitForTimeout(1500);
      const shown = await p.evaluate(() => ({
        error: document.getElementById('splash').classList.contains('error'),
        text: document.getElementById('status').textContent,
      }));
      // A running game answers page requests each frame; one that never started leaves them queued.
      const frames = await frameCount(p);
      await p.screenshot({ path: path.join(shotsDir, `${shotPrefix}-8-no-webgl2.png`) });
      expect(shown.error && /WebGL 2/.test(shown.text), `the page shows '${shown.text}'`);
      expect(frames === -1, `the game ran ${frames} frames without WebGL 2`);
    } finally {
      await noGl.close();
      fs.rmSync(bare, { recursive: true, force: true });
    }
  });
} finally {
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

const passed = results.filter(Boolean).length;
console.log(`screenshots: ${shotsDir}`);
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length && results.length > 0 ? 0 : 1);
