// The site's figures on this machine: its download size compressed, the time from navigation to
// the first menu frame, Chromium's processor time at rest on the menu and during a drag (beside
// the desktop build's during the same drag), and the page's memory.
//   node bench.mjs [--desktop PATH_TO_DESKTOP_PROGRAM]
import { readdirSync, readFileSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { spawn } from 'node:child_process';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage, PHONE, SCENES, probe, waitForGame, tapButton, spell, closeAdvert } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.QUILLORY_SITE || join(root, 'build', 'web', 'site');
const desktopAt = process.argv.indexOf('--desktop');
const desktop = desktopAt > 0 ? process.argv[desktopAt + 1] : null;
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const MB = 1024 * 1024;
const TICKS = 100;  // the kernel's clock ticks a second (USER_HZ)

function files(dir) {
  return readdirSync(dir).flatMap((n) => (statSync(join(dir, n)).isDirectory() ? files(join(dir, n)) : [join(dir, n)]));
}

// Processor seconds used so far by a process and all its descendants.
function treeSeconds(pid) {
  const children = new Map();
  const times = new Map();
  for (const p of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(f[1]);
      times.set(Number(p), (Number(f[11]) + Number(f[12])) / TICKS);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(p));
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  const todo = [pid];
  while (todo.length) { const p = todo.pop(); total += times.get(p) ?? 0; todo.push(...(children.get(p) ?? [])); }
  return total;
}

// Share of one core a process tree used while `work` ran.
async function coreShare(pid, work) {
  const c0 = treeSeconds(pid), t0 = performance.now();
  await work();
  return (treeSeconds(pid) - c0) / ((performance.now() - t0) / 1000);
}

function row(name, value, target = '') { console.log(`${name.padEnd(46)} ${value.padStart(12)}   ${target}`); }

// --- size ---
let raw = 0, packed = 0;
for (const f of files(site)) { const b = readFileSync(f); raw += b.length; packed += gzipSync(b, { level: 9 }).length; }
row('site download, compressed (gzip -9)', `${(packed / MB).toFixed(2)} MB`, `target <= 5 MB (${(raw / MB).toFixed(2)} MB as stored)`);

const server = await serve(site);
const browser = await launch();
const pid = browser.process().pid;
try {
  // --- start: the first visit, then a second one served by the offline copy ---
  // Looked for every 10 ms in the page itself; navigation start is 0. The game's first frame is
  // its splash, which shows for one second of game time before the menu is built.
  const firstMenu = async (page) => {
    const handle = await page.waitForFunction((menu) => {
      const s = window.quilloryPage?.probe('state');
      return s && s.scene === menu && s.frames > 0 ? [quilloryPage.startedAt, performance.now()] : false;
    }, { polling: 10, timeout: 30000 }, SCENES.menu);
    const [game, menu] = await handle.jsonValue();
    return { game, menu };
  };
  const page = await openPage(browser, PHONE, server.url);
  const cold = await firstMenu(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
  const warm = [];
  for (let i = 0; i < 3; ++i) { await page.reload(); warm.push(await firstMenu(page)); }
  warm.sort((a, b) => a.menu - b.menu);
  const s = (ms) => `${(ms / 1000).toFixed(2)} s`;
  row('navigation to the first menu frame, first visit', s(cold.menu), `target <= 2 s (the game's first frame at ${s(cold.game)})`);
  row('navigation to the first menu frame, cached', s(warm[1].menu), `median of 3 (the game's first frame at ${s(warm[1].game)})`);

  // --- rest: the menu left alone, Chromium's processes over 10 s ---
  // At rest means once the menu's decoration has stilled: no frame drawn for 3 s (one frame
  // drawn by SwiftShader costs about 2% of these 10 s, so a window that catches the decoration's
  // last frame measures the frame, not the rest).
  const settle = async () => {
    let last = (await probe(page)).frames, still = performance.now();
    for (const end = performance.now() + 20000; performance.now() < end && performance.now() - still < 3000;) {
      await pause(250);
      const now = (await probe(page)).frames;
      if (now !== last) { last = now; still = performance.now(); }
    }
  };
  await pause(1000);
  await settle();
  const frames0 = (await probe(page)).frames;
  const rest = await coreShare(pid, () => pause(10000));
  const frames1 = (await probe(page)).frames;
  row('CPU at rest on the menu, all Chromium processes', `${(rest * 100).toFixed(1)} %`, `target <= 2 % of a core (${frames1 - frames0} frames drawn in 10 s, the music playing)`);

  // --- memory ---
  const mem = await page.evaluate(() => ({ wasm: globalThis.wasmMemory?.buffer.byteLength ?? 0, js: performance.memory?.usedJSHeapSize ?? 0 }));
  row('page memory (WebAssembly heap + JS heap)', `${((mem.wasm + mem.js) / MB).toFixed(1)} MB`,
    `target <= 128 MB (heap ${(mem.wasm / MB).toFixed(0)} MB, JS ${(mem.js / MB).toFixed(1)} MB)`);

  // --- rest with the sound off: the page stops its sound output while nothing can be heard ---
  await tapButton(page, 'SettingsButton');
  await tapButton(page, 'MuteButton');
  await tapButton(page, 'MusicBackButton');
  await waitForGame(page, (s) => s.buttons.some((b) => b.name === 'PlayButton' && b.usable), 'the menu again');
  await pause(1000);
  await settle();
  const mutedFrames0 = (await probe(page)).frames;
  const muted = await coreShare(pid, () => pause(10000));
  const mutedFrames = (await probe(page)).frames - mutedFrames0;
  row('CPU at rest on the menu, sound off', `${(muted * 100).toFixed(1)} %`, `target <= 2 % of a core (${mutedFrames} frames drawn in 10 s)`);

  // --- a drag: the first word of level 1 spelled over and over for 10 s (sound off, as the
  // desktop's run has no sound device) ---
  await tapButton(page, 'PlayButton');
  await waitForGame(page, (s) => s.buttons.some((b) => b.name === 'BeginnerButton'), 'the categories');
  await tapButton(page, 'BeginnerButton');
  await waitForGame(page, (s) => s.buttons.some((b) => b.name === 'BeginnerLevel1'), 'the levels');
  await tapButton(page, 'BeginnerLevel1');
  const end = Date.now() + 20000;
  let state = null;
  while (Date.now() < end) {
    await closeAdvert(page);
    state = await probe(page);
    if (state.scene === SCENES.play && state.letters.length > 0) break;
    await pause(100);
  }
  await pause(1000);
  const word = state.answers[0].word;
  let drags = 0;
  const drag = await coreShare(pid, async () => { const stop = Date.now() + 10000; while (Date.now() < stop) { await spell(page, word); ++drags; } });
  row('CPU during a drag, all Chromium processes', `${(drag * 100).toFixed(1)} %`, `of a core (${drags} drags of ${word} in 10 s)`);
  const rss = Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]) / 1024;
  row('browser process resident memory', `${rss.toFixed(0)} MB`, '(the browser itself, not the page)');
} finally {
  await browser.close();
  await server.stop();
}

// --- the desktop build during the same drag, in a window on a virtual display ---
if (desktop) {
  const share = await desktopDrag(desktop);
  if (share !== null) row('CPU during a drag, desktop build (windowed)', `${(share * 100).toFixed(1)} %`, 'of a core, same word, same machine');
}

// Spells the word twelve times in the desktop program's window; the share of a core between the
// first finished drag and the last (start-up left out).
async function desktopDrag(program) {
  const display = process.env.QUILLORY_BENCH_DISPLAY || ':96';
  const xvfb = process.env.DISPLAY ? null : spawn('Xvfb', [display, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  if (xvfb) await pause(800);
  const data = mkdtempSync(join(tmpdir(), 'quillory-bench-'));
  const args = ['--skip-splash', '--level', 'beginner:1', '--data', data, '--no-video-ready'];
  for (let i = 0; i < 12; ++i) args.push('--spell', 'TEA');
  const game = spawn(program, args, { env: { ...process.env, DISPLAY: process.env.DISPLAY || display, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'pipe', 'pipe'] });
  let ups = 0, first = null, last = null;
  const lines = (chunk) => {
    for (const l of chunk.toString().split('\n')) {
      if (l.trim() !== 'checkonup') continue;
      ++ups;
      const mark = { cpu: treeSeconds(game.pid), at: performance.now() };
      if (ups === 1) first = mark;
      last = mark;
    }
  };
  game.stdout.on('data', lines);
  game.stderr.on('data', lines);
  const stop = Date.now() + 60000;
  while (ups < 12 && Date.now() < stop && game.exitCode === null) await pause(50);
  game.kill();
  xvfb?.kill();
  rmSync(data, { recursive: true, force: true });
  if (ups < 12 || !first) { console.log(`desktop drag: the program spelled ${ups} of 12 words; no figure`); return null; }
  return (last.cpu - first.cpu) / ((last.at - first.at) / 1000);
}
