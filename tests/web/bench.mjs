// The site's figures on this machine: its download size compressed, the time from navigation to
// the first menu frame, Chromium's processor time at rest on the menu and during a drag (beside
// the desktop build's during the same drag), and the page's memory; then a drag's frame against
// the bare SDL2 program's in the same browser (its page from scripts/web-bench.sh).
//   node bench.mjs [--desktop PATH_TO_DESKTOP_PROGRAM]
import { readdirSync, readFileSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { spawn } from 'node:child_process';
import { tmpdir, loadavg } from 'node:os';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage, PHONE, SCENES, probe, waitForGame, tapButton, spell, closeAdvert, toPage } from './browser.mjs';
import { seconds, shares, split } from './chromium_cpu.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.QUILLORY_SITE || join(root, 'build', 'web', 'site');
const barePage = process.env.QUILLORY_BARE_DRAG || join(root, 'build', 'web', 'bench');
const desktopAt = process.argv.indexOf('--desktop');
const desktop = desktopAt > 0 ? process.argv[desktopAt + 1] : null;
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const MB = 1024 * 1024;

function files(dir) {
  return readdirSync(dir).flatMap((n) => (statSync(join(dir, n)).isDirectory() ? files(join(dir, n)) : [join(dir, n)]));
}

// Processor seconds used so far by a process and all its descendants.
const treeSeconds = (pid) => seconds(pid).total;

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

// --- start: first visits, each in a fresh browser, then visits served by the offline copy ---
// From the game's own marks on the page's timeline (see web::MarkStart), ms from navigation: its
// first frame (the splash, which shows for one second of game time) and the first frame drawn of
// the menu, with the steps of its start.
const firstMenu = async (page) => {
  const marks = await page.waitForFunction((menu) => {
    const all = Object.fromEntries(performance.getEntriesByType('mark')
      .filter((m) => m.name.startsWith('quillory: ')).map((m) => [m.name.slice(10), m.startTime]));
    return all[`scene ${menu} drawn`] !== undefined ? all : false;
  }, { polling: 50, timeout: 30000 }, SCENES.menu);
  const steps = await marks.jsonValue();
  return { game: steps['first frame'], menu: steps[`scene ${SCENES.menu} drawn`], steps, load: loadavg()[0] };
};
// A fresh browser starts its graphics process as its first page opens, so every first visit
// gets a browser of its own; the last one goes on to the figures below.
const FIRST_VISITS = Math.max(1, Number(process.env.QUILLORY_FIRST_VISITS || 5));

const server = await serve(site);
const colds = [];
try {
  for (let i = 1; i < FIRST_VISITS; ++i) {
    const fresh = await launch();
    try { colds.push(await firstMenu(await openPage(fresh, PHONE, server.url))); } finally { await fresh.close(); }
  }
} catch (e) {
  await server.stop();
  throw e;
}
const browser = await launch();
const pid = browser.process().pid;
try {
  const page = await openPage(browser, PHONE, server.url);
  colds.push(await firstMenu(page));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
  const warm = [];
  for (let i = 0; i < 3; ++i) { await page.reload(); warm.push(await firstMenu(page)); }
  warm.sort((a, b) => a.menu - b.menu);
  const s = (ms) => `${(ms / 1000).toFixed(2)} s`;
  const byMenu = [...colds].sort((a, b) => a.menu - b.menu);
  const cold = byMenu[Math.floor((byMenu.length - 1) / 2)];
  row('navigation to the first menu frame, first visit', s(cold.menu),
    `target <= 2 s, median of ${colds.length} fresh browsers (the game's first frame at ${s(cold.game)})`);
  row('  each first visit', '', colds.map((c) => `${s(c.menu)} (load ${c.load.toFixed(1)})`).join(', '));
  const st = cold.steps;
  row('  the median one, step by step', '', `the game starts at ${s(st.start)} (code and data ready); store and sound ` +
    `open ${s(st['store and sound'])}; drawing context ${s(st['drawing context'])}; first frame ${s(st['first frame'])}`);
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
  const outputs0 = await soundOutputs(page);
  const rest = await shares(pid, () => pause(10000));
  const frames1 = (await probe(page)).frames;
  row('CPU at rest on the menu, all Chromium processes', `${(rest.total * 100).toFixed(1)} %`, `target <= 2 % of a core (${frames1 - frames0} frames drawn in 10 s, the music playing)`);
  row('  the same by process, % of a core', '', split(rest));
  row('  sound outputs at rest', '', soundOutputsLine(outputs0));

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
  const muted = await shares(pid, () => pause(10000));
  const mutedFrames = (await probe(page)).frames - mutedFrames0;
  row('CPU at rest on the menu, sound off', `${(muted.total * 100).toFixed(1)} %`, `target <= 2 % of a core (${mutedFrames} frames drawn in 10 s)`);
  row('  the same by process, % of a core', '', split(muted));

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
    if (state.scene === SCENES.play && state.letters.length > 0 && state.answers.length > 0) break;
    await pause(100);
  }
  await pause(1000);
  const word = state.answers[0].word;
  let drags = 0;
  const drag = await coreShare(pid, async () => { const stop = Date.now() + 10000; while (Date.now() < stop) { await spell(page, word); ++drags; } });
  row('CPU during a drag, all Chromium processes', `${(drag * 100).toFixed(1)} %`, `of a core (${drags} drags of ${word} in 10 s)`);
  const rss = Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]) / 1024;
  row('browser process resident memory', `${rss.toFixed(0)} MB`, '(the browser itself, not the page)');

  await dragAgainstBare(browser, page);
} finally {
  await browser.close();
  await server.stop();
}

// The page's sound outputs (see page.js): whether each runs, and the delay from a sound started
// to its being heard (the context's own latency plus its output's, as the browser reports them).
function soundOutputs(page) {
  return page.evaluate(() => {
    const out = window.Module?.quillorySound;
    if (!out) return null;
    const one = (c) => ({ state: c.state, delay: c.baseLatency + (c.outputLatency || 0) });
    return { music: one(out.music), effects: one(out.effects) };
  });
}

function soundOutputsLine(o) {
  if (!o) return 'none';
  const one = (name, c) => `${name} ${c.state}, heard ${(c.delay * 1000).toFixed(0)} ms after it is started`;
  return `${one('music', o.music)}; ${one('a tap\'s sounds', o.effects)}`;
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

// --- a drag's frame, the game's against the bare SDL2 program's (bench/bare_sdl_drag.cpp built for
// the browser): each page at the phone's shape in this browser, a finger taken round its wheel
// through the letters' places at 60 moves a second, 1 s to settle then 10 s measured: Chromium's
// processor time over all its processes divided by the frames the page drew (each counts its own:
// the game's engine, the bare program's presents). The two alternate, three times each, so both
// see the same load. The game's renderer also says what its frames drew: calls and screens of
// pixels (its own counter, summed over the same frames).
async function dragAgainstBare(browser, game) {
  const bare = await serve(barePage);
  const pid = browser.process().pid;
  const load0 = loadavg();
  const games = [], bares = [];
  try {
    await closeAdvert(game);
    let state = await probe(game);
    if (state.scene !== SCENES.play || state.letters.length < 2) throw new Error('the game is not on a wheel');
    const gameWheel = await wheelOnPage(game, state, state.letters.map((l) => l.at));
    for (let round = 0; round < 3; ++round) {
      await game.bringToFront();
      await closeAdvert(game);
      games.push(await dragRound(pid, game, gameWheel, async () => {
        const d = await probe(game, 'draws');
        return { frames: d.frames, calls: d.calls, screens: d.screens };
      }));
      const other = await openPage(browser, PHONE, bare.url);
      await other.waitForFunction(() => window.bareDrag?.ready, { timeout: 20000 });
      const wheel = await other.evaluate(() => bareDrag.wheel());
      const bareWheel = await wheelOnPage(other, wheel, wheel.letters);
      bares.push(await dragRound(pid, other, bareWheel, async () => ({ frames: await other.evaluate(() => bareDrag.frames()) })));
      if (other.errors.some((e) => !/404/.test(e))) console.log(`bare drag page: ${other.errors.join('; ')}`);
      await other.close();
    }
  } finally {
    await bare.stop();
  }
  const load1 = loadavg();
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const ms = (r) => r.ms.toFixed(1);
  const ratios = games.map((g, i) => g.ms / bares[i].ms);
  row('a drag frame: CPU ms, the game (browser)', `${median(games.map((g) => g.ms)).toFixed(1)} ms`,
    `median of 3 (${games.map(ms).join(', ')}; ${games.map((g) => g.frames).join(', ')} frames in 10 s)`);
  row('a drag frame: CPU ms, the bare SDL2 page', `${median(bares.map((b) => b.ms)).toFixed(1)} ms`,
    `median of 3 (${bares.map(ms).join(', ')}; ${bares.map((b) => b.frames).join(', ')} frames in 10 s)`);
  row('a drag frame: the game against the bare page', `${median(ratios).toFixed(2)} x`,
    `target <= 2x (pairs: ${ratios.map((r) => r.toFixed(2)).join(', ')})`);
  const drawn = games.reduce((a, g) => ({ frames: a.frames + g.frames, calls: a.calls + g.calls, screens: a.screens + g.screens }),
    { frames: 0, calls: 0, screens: 0 });
  row("a drag frame of the game: screens of pixels", `${(drawn.screens / drawn.frames).toFixed(2)}`,
    `target <= 1.5 (the renderer's count, ${(drawn.calls / drawn.frames).toFixed(1)} calls a frame)`);
  row('load average during those drags', `${load0[0].toFixed(1)} / ${load1[0].toFixed(1)}`, 'at the start / at the end (1 min)');
}

// A wheel's centre and radius in the page's CSS pixels, from its letters' logical places (y up),
// and the angle of the first letter (0 at the top, clockwise).
async function wheelOnPage(page, state, letters) {
  const at = [];
  for (const l of letters) at.push(await toPage(page, state, l));
  const centre = { x: at.reduce((a, p) => a + p.x, 0) / at.length, y: at.reduce((a, p) => a + p.y, 0) / at.length };
  const radius = Math.hypot(at[0].x - centre.x, at[0].y - centre.y);
  return { centre, radius, start: Math.atan2(at[0].x - centre.x, centre.y - at[0].y) };
}

// A finger down on the wheel's first letter, then round the wheel through every letter (a turn
// every 2.5 s), a move every 1/60 s by the clock (a late move is not made up); after 1 s the
// processor time and the page's count are read, and again 10 s later; then the finger lifts.
// The processor milliseconds per frame drawn, and the frames (and whatever else `count` sums).
async function dragRound(pid, page, wheel, count) {
  const cdp = await page.createCDPSession();
  const place = (t) => {
    const a = wheel.start + t * 2.5;
    return { x: wheel.centre.x + wheel.radius * Math.sin(a), y: wheel.centre.y - wheel.radius * Math.cos(a), id: 1 };
  };
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [p] : [] });
  const step = 1000 / 60;
  const t0 = performance.now();
  await touch('touchStart', place(0));
  let start = null, end = null;
  for (let n = 1; end === null; ++n) {
    const due = t0 + n * step;
    const now = performance.now();
    if (due > now) await pause(due - now);
    else if (now - due > step) { n = Math.floor((now - t0) / step); continue; }
    const t = (performance.now() - t0) / 1000;
    await touch('touchMove', place(t));
    if (start === null && t >= 1) start = { cpu: treeSeconds(pid), at: performance.now(), ...(await count()) };
    else if (start !== null && performance.now() - start.at >= 10000) end = { cpu: treeSeconds(pid), at: performance.now(), ...(await count()) };
  }
  await touch('touchEnd');
  await cdp.detach();
  const frames = end.frames - start.frames;
  const out = { frames, ms: frames > 0 ? ((end.cpu - start.cpu) * 1000) / frames : Infinity };
  for (const k of Object.keys(end)) if (!['cpu', 'at', 'frames'].includes(k)) out[k] = end[k] - start[k];
  return out;
}
