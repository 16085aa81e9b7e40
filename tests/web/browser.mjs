// The pieces every browser test and the benchmark share: a static server for the site, Debian's
// Chromium driven headless, the phone's and the desktop's shapes, and the game's probe.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import net from 'node:net';
import puppeteer from 'puppeteer-core';

export const PHONE = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36',
};
export const DESKTOP = { viewport: { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false } };

// Chromium from QUILLORY_CHROMIUM, else the first on PATH.
export function chromiumPath() {
  if (process.env.QUILLORY_CHROMIUM) return process.env.QUILLORY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no Chromium found: install it (make deps-web) or set QUILLORY_CHROMIUM');
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on('error', reject);
  });
}

// python3's static server on 127.0.0.1; stop() ends it, start() brings it back on the same port.
export async function serve(folder) {
  if (!existsSync(join(folder, 'index.html'))) throw new Error(`no site in ${folder}: run make web`);
  const port = await freePort();
  const server = { port, url: `http://127.0.0.1:${port}/`, child: null };
  server.start = async () => {
    server.child = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port)], { cwd: folder, stdio: 'ignore' });
    for (let i = 0; i < 100; ++i) {
      const up = await new Promise((r) => { const c = net.connect(port, '127.0.0.1', () => { c.end(); r(true); }); c.on('error', () => r(false)); });
      if (up) return;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('the static server did not start');
  };
  server.stop = async () => {
    if (!server.child) return;
    const child = server.child;
    server.child = null;
    const gone = new Promise((r) => child.once('exit', r));
    child.kill();
    await gone;
  };
  await server.start();
  return server;
}

// A browser with a fresh profile of its own (deleted by close()), or on `profile` (kept).
export async function launch(profile = null) {
  const own = profile === null;
  if (own) profile = mkdtempSync(join(tmpdir(), 'quillory-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync',
    `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); if (own) rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// A page at the shape, its console's errors collected in page.errors.
export async function openPage(browser, shape, url) {
  const page = await browser.newPage();
  page.errors = [];
  page.lines = [];
  page.on('console', (m) => { page.lines.push(m.text()); if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  if (shape.userAgent) await page.setUserAgent(shape.userAgent);
  await page.setViewport(shape.viewport);
  if (url) await page.goto(url);
  return page;
}

export const probe = (page, question = 'state') => page.evaluate((q) => window.quilloryPage?.probe(q) ?? null, question);

// Waits until the game's probe satisfies the condition; returns its last answer.
export async function waitForGame(page, condition, what, seconds = 20, question = 'state') {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page, question).catch(() => null);
    if (last && condition(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}; the game said ${JSON.stringify(last)?.slice(0, 400)}`);
}

// Logical game pixels (origin bottom-left) to the page's CSS pixels, through the canvas's box and
// the letterbox of the logical screen inside it.
export async function toPage(page, state, [x, y]) {
  const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
  const [lw, lh] = state.screen;
  const k = Math.min(box.w / lw, box.h / lh);
  const ox = box.x + (box.w - lw * k) / 2, oy = box.y + (box.h - lh * k) / 2;
  return { x: ox + x * k, y: oy + (lh - y) * k };
}

export const SCENES = { splash: 0, menu: 1, play: 2 };

// A tap at a logical point: a finger on a touch screen, else a click of the mouse.
export async function tapAt(page, state, point) {
  const p = await toPage(page, state, point);
  if (page.viewport()?.hasTouch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

// Taps the centre of the shown button of that name.
export async function tapButton(page, name) {
  const state = await waitForGame(page, (s) => s.buttons.some((b) => b.name === name && b.usable), `the button ${name}`);
  const b = state.buttons.find((x) => x.name === name);
  await tapAt(page, state, [b.x + b.w / 2, b.y + b.h / 2]);
  return state;
}

// A drag through the wheel's letters to spell the word, at the letters' places as the game
// reports them, by a finger (or the mouse); it moves in small steps, a frame apart, as a hand does.
export async function spell(page, word, { mouse = false } = {}) {
  const state = await probe(page);
  const path = await probe(page, `spell ${word}`);
  if (!Array.isArray(path)) throw new Error(`cannot spell ${word}: ${JSON.stringify(path)}`);
  const points = [];
  for (const p of path) points.push(await toPage(page, state, p));
  const cdp = mouse ? null : await page.createCDPSession();
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  if (mouse) { await page.mouse.move(points[0].x, points[0].y); await page.mouse.down(); } else await touch('touchStart', points[0]);
  await frame();
  for (let i = 1; i < points.length; ++i) {
    const a = points[i - 1], b = points[i];
    for (let s = 1; s <= 6; ++s) {
      const p = { x: a.x + ((b.x - a.x) * s) / 6, y: a.y + ((b.y - a.y) * s) / 6 };
      if (mouse) await page.mouse.move(p.x, p.y); else await touch('touchMove', p);
      await frame();
    }
  }
  if (mouse) await page.mouse.up(); else await touch('touchEnd');
  await cdp?.detach();
}

// Closes the advert stand-in's interstitial if one shows over the game (a tap on its Close).
export async function closeAdvert(page, beforeTap = null) {
  const advert = await probe(page, 'advert');
  if (!advert?.interstitial) return false;
  if (beforeTap) await beforeTap();
  const state = await probe(page);
  const [x, y, w, h] = advert.close;
  await tapAt(page, state, [x + w / 2, state.screen[1] - (y + h / 2)]);
  await waitForGame(page, (a) => !a.modal, 'the advert closed', 10, 'advert');
  return true;
}
