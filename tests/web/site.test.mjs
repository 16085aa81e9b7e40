// The built site (build/web/site) in headless Chromium: played by touch at a phone's shape and by
// mouse at a desktop's, saved across a reload, a closed tab and a killed browser, played offline,
// laid out after a turn and inside a safe area, and a damaged download shown as one clear line.
// Screenshots of each screen at the phone's shape go to build/web/screens/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  serve, launch, openPage, PHONE, DESKTOP, SCENES, probe, waitForGame, tapButton, spell, toPage, closeAdvert,
} from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.QUILLORY_SITE || join(root, 'build', 'web', 'site');
const screens = join(root, 'build', 'web', 'screens');
mkdirSync(screens, { recursive: true });
let server;

before(async () => { server = await serve(site); });
after(async () => { await server?.stop(); });

const shot = (page, name) => page.screenshot({ path: join(screens, `${name}.png`) });
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const menu = (page) => waitForGame(page, (s) => s.scene === SCENES.menu && s.frames > 0, 'the main menu', 30);
const level = (page) => waitForGame(page, (s) => s.scene === SCENES.play && s.letters.length > 0 && s.answers.length > 0, 'level 1 with its wheel', 20);

// From the menu to beginner level 1, by taps on the buttons where the game shows them.
async function openLevelOne(page, name = null) {
  await menu(page);
  // Now and then the menu asks for a rating as it opens; "Later" puts it off.
  await pause(1000);
  if ((await probe(page)).buttons.some((b) => b.name === 'LaterButton')) {
    if (name) await shot(page, `${name}-rate`);
    await tapButton(page, 'LaterButton');
    await waitForGame(page, (s) => !s.buttons.some((b) => b.name === 'LaterButton'), 'the rating put off');
  }
  await tapButton(page, 'PlayButton');
  // A level in progress is resumed straight from Play (perhaps after an advert).
  const next = await past(page, (s) => s.scene === SCENES.play || s.buttons.some((b) => b.name === 'BeginnerButton'), 'the categories');
  if (next.scene === SCENES.play) return intoLevel(page, name);
  if (name) { await pause(600); await shot(page, `${name}-categories`); }
  await tapButton(page, 'BeginnerButton');
  await waitForGame(page, (s) => s.buttons.some((b) => b.name === 'BeginnerLevel1'), 'the beginner levels');
  if (name) { await pause(600); await shot(page, `${name}-levels`); }
  await tapButton(page, 'BeginnerLevel1');
  return intoLevel(page, name);
}

// Waits for the condition, closing the interstitial stand-in whenever it opens on the way (as a
// player does: it shows when a level opens, at most every two minutes).
async function past(page, condition, what, name = null) {
  const end = Date.now() + 20000;
  while (Date.now() < end) {
    if (await closeAdvert(page, name ? () => shot(page, `${name}-advert`) : null)) name = null;
    const state = await probe(page);
    if (state && condition(state)) return state;
    await pause(100);
  }
  await shot(page, 'failed-waiting');
  return waitForGame(page, condition, what, 1);
}

const intoLevel = (page, name) =>
  past(page, (s) => s.scene === SCENES.play && s.letters.length > 0 && s.answers.length > 0, 'level 1 with its wheel', name);

const scrolled = (page) => page.evaluate(() => window.scrollX !== 0 || window.scrollY !== 0 || document.scrollingElement.scrollTop !== 0);
const saved = (page) => page.waitForFunction(() => window.quilloryPage?.saved(), { timeout: 10000 });

test('phone: a word spelled by touch is kept across a reload, a closed tab, a killed browser and offline', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'quillory-profile-'));
  let browser = await launch(profile);
  try {
    let page = await openPage(browser, PHONE, server.url);
    await menu(page);
    await pause(800);
    await shot(page, 'phone-menu');
    let state = await openLevelOne(page, 'phone');
    await pause(800);
    await shot(page, 'phone-level');
    const word = state.answers[0].word;
    assert.equal(state.answers[0].filled, false, 'a fresh player starts with no answer found');

    await page.evaluate(() => { window.quilloryScrolled = false; addEventListener('scroll', () => { window.quilloryScrolled = true; }, true); });
    await spell(page, word);
    state = await waitForGame(page, (s) => s.answers[0]?.filled, `the boxes of ${word} filled`);
    assert.equal(await page.evaluate(() => window.quilloryScrolled), false, 'the page scrolled during the drag');
    assert.equal(await scrolled(page), false);
    await pause(800);
    await shot(page, 'phone-word-found');
    // At this canvas's pixel ratio the logical screen maps onto no whole number of pixels; the
    // unchanging layers are still kept, and the picture over them is the picture drawn whole, but
    // for the GPU's rounding of a blend into a texture (one level, on a few pixels in ten thousand).
    const layers = await probe(page, 'layers');
    assert.equal(layers.kept, true, 'the unchanging layers are kept on the phone\'s canvas');
    assert.ok(layers.differing >= 0 && layers.differing <= layers.pixels / 1000 && layers.most <= 1,
      `the kept layers change the picture: ${JSON.stringify(layers)}`);
    // A reload: the answer comes back from the browser's storage.
    await saved(page);
    await page.reload();
    state = await openLevelOne(page);
    assert.equal(state.answers[0].filled, true, `${word} is still found after a reload`);

    // The tab closed mid-level, then opened again: the level resumes with the answer found.
    await page.close({ runBeforeUnload: true });
    page = await openPage(browser, PHONE, server.url);
    state = await openLevelOne(page);
    assert.equal(state.answers[0].filled, true, `${word} is still found after the tab was closed`);
    assert.deepEqual(page.errors, [], 'the console shows no errors');

    // A second word, then the browser killed outright once the save is out.
    const second = state.answers.find((a) => !a.filled).word;
    await spell(page, second);
    await waitForGame(page, (s) => s.answers.find((a) => a.word === second)?.filled, `the boxes of ${second} filled`);
    await saved(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
    browser.process().kill('SIGKILL');
    await pause(500);

    // Offline: the server stopped, the browser started again on the same profile.
    await server.stop();
    browser = await launch(profile);
    page = await openPage(browser, PHONE, server.url);
    state = await openLevelOne(page);
    assert.equal(state.answers.find((a) => a.word === second).filled, true, `${second} survived the killed browser`);
    // The last word completes the level offline; its diamonds are kept across a reload.
    const before = (await probe(page, 'store Diamonds')).value ?? 0;
    await spell(page, state.answers.find((a) => !a.filled).word);
    const diamonds = (await waitForGame(page, (s) => s.value !== null && s.value !== before, 'the level\'s diamonds', 20, 'store Diamonds')).value;
    await pause(1500);
    await shot(page, 'phone-level-complete');
    await saved(page);
    await page.reload();
    await menu(page);
    assert.equal((await probe(page, 'store Diamonds')).value, diamonds, 'the diamonds are kept');
    assert.deepEqual(page.errors, [], 'the console shows no errors offline');
  } finally {
    await server.start();
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  }
});

test('phone: a 90 px top inset keeps every button below it, and a turn to landscape and back lays the screen out', async () => {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => document.addEventListener('DOMContentLoaded', () => document.documentElement.style.setProperty('--inset-top', '90px')));
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.setUserAgent(PHONE.userAgent);
    await page.setViewport(PHONE.viewport);
    await page.goto(server.url);
    const clearOfInset = (s) => {
      const [, h] = s.screen;
      assert.ok(s.safeArea[0] > 0, 'the game was told of the inset');
      for (const b of s.buttons.filter((x) => x.usable)) {
        assert.ok(b.y + b.h <= h - s.safeArea[0] + 0.5, `${b.name} reaches under the 90 px inset (${JSON.stringify(b)})`);
      }
    };
    let state = await menu(page);
    // 90 CSS px is the inset's share of the page's height, in the game's logical pixels.
    const cssHeight = PHONE.viewport.height;
    assert.ok(Math.abs(state.safeArea[0] - (90 * state.screen[1]) / cssHeight) < 2, `inset ${state.safeArea[0]}`);
    clearOfInset(state);
    await pause(600);
    await shot(page, 'phone-inset-menu');
    state = await openLevelOne(page);
    clearOfInset(state);
    for (const l of state.letters) assert.ok(l.at[1] < state.screen[1] - state.safeArea[0], `letter ${l.letter} under the inset`);
    await pause(600);
    await shot(page, 'phone-inset-level');

    // Landscape: the canvas follows the page at the device's pixel ratio, and a drag still spells.
    const portrait = state.screen;
    await page.setViewport({ ...PHONE.viewport, width: PHONE.viewport.height, height: PHONE.viewport.width });
    await page.waitForFunction((w) => document.getElementById('canvas').width === w, { timeout: 5000 },
      Math.floor(PHONE.viewport.height * PHONE.viewport.deviceScaleFactor));
    await pause(500);
    await shot(page, 'phone-landscape');
    state = await probe(page);
    await spell(page, state.answers.find((a) => !a.filled).word);
    await waitForGame(page, (s) => s.answers.some((a) => a.filled), 'a word spelled in landscape');
    // Back to portrait: the same shape as before, and the next screen is laid out for it.
    await page.setViewport(PHONE.viewport);
    await page.waitForFunction((w) => document.getElementById('canvas').width === w, { timeout: 5000 },
      Math.floor(PHONE.viewport.width * PHONE.viewport.deviceScaleFactor));
    await pause(300);
    state = await probe(page);
    assert.deepEqual(state.screen, portrait);
    assert.deepEqual(errors, [], 'the console shows no errors');
  } finally {
    await browser.close();
  }
});

test('desktop: the mouse plays a level', async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser, DESKTOP, server.url);
    let state = await openLevelOne(page);
    const word = state.answers[0].word;
    await spell(page, word, { mouse: true });
    state = await waitForGame(page, (s) => s.answers[0].filled, `${word} spelled with the mouse`);
    await pause(600);
    await page.screenshot({ path: join(screens, 'desktop-level.png') });
    assert.deepEqual(page.errors, [], 'the console shows no errors');
  } finally {
    await browser.close();
  }
});

test('bad data: a damaged or missing data file shows one clear line and a Reload button', async () => {
  const cases = [
    { name: 'damaged', respond: (r) => r.respond({ status: 200, contentType: 'application/octet-stream', body: Buffer.alloc(4096, 7) }), line: /damaged/ },
    { name: 'missing', respond: (r) => r.respond({ status: 404, body: 'no' }), line: /could not be fetched/ },
  ];
  const browser = await launch();
  try {
    for (const c of cases) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(PHONE.viewport);
      await page.setRequestInterception(true);
      page.on('request', (r) => (r.url().endsWith('/quillory.data') ? c.respond(r) : r.continue()));
      await page.goto(server.url);
      await page.waitForSelector('#problem:not([hidden])', { timeout: 10000 });
      const line = await page.$eval('#problem-line', (e) => e.textContent);
      assert.match(line, c.line, c.name);
      assert.equal(await page.$eval('#reload', (e) => e.textContent), 'Reload');
      if (c.name === 'damaged') await shot(page, 'phone-damaged-data');
      await context.close();
    }
  } finally {
    await browser.close();
  }
});

test('phone: at rest the game asks for no frames yet keeps time, and a tap wakes it at once', async () => {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.quilloryFrames = 0;
      const ask = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => { ++window.quilloryFrames; return ask(f); };
    });
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.setUserAgent(PHONE.userAgent);
    await page.setViewport(PHONE.viewport);
    await page.goto(server.url);
    await menu(page);
    // Once the menu has opened, a whole second passes with no frame asked of the browser, while
    // the game's clock keeps the page's time (what is due on it comes on time).
    const end = Date.now() + 10000;
    let quiet = null;
    while (Date.now() < end && !quiet) {
      const before = { frames: await page.evaluate(() => window.quilloryFrames), clock: await probe(page, 'rest'), at: Date.now() };
      await pause(1000);
      const frames = await page.evaluate(() => window.quilloryFrames) - before.frames;
      const clock = await probe(page, 'rest');
      if (frames === 0 && clock.resting) quiet = { clock: clock.seconds - before.clock.seconds, wall: (Date.now() - before.at) / 1000 };
    }
    assert.ok(quiet, 'the menu never came to rest');
    assert.ok(Math.abs(quiet.clock - quiet.wall) < 0.25, `the game's clock ran ${quiet.clock} s in ${quiet.wall} s of rest`);

    // A tap wakes it: the settings open, drawn by the frame callback again.
    const drawn = (await probe(page)).frames;
    const asked = await page.evaluate(() => window.quilloryFrames);
    await tapButton(page, 'SettingsButton');
    await waitForGame(page, (s) => s.frames > drawn && s.buttons.some((b) => b.name === 'MuteButton' && b.usable), 'the settings', 2);
    assert.ok(await page.evaluate(() => window.quilloryFrames) > asked, 'the tap brought the frame callback back');
    assert.deepEqual(errors, [], 'the console shows no errors');
  } finally {
    await browser.close();
  }
});

// The loudest sample an output's master gain passes in `ms` (an analyser tapped onto it as soon
// as the output has one: it is made with its first sound).
const loudest = (page, output, ms) => page.evaluate(async (name, ms) => {
  const out = Module.quillorySound;
  let master = null, probe = null, samples = null, peak = 0;
  for (const end = performance.now() + ms; performance.now() < end;) {
    await new Promise((r) => setTimeout(r, 10));
    if (!master && out[name + 'Gain']) {
      master = out[name + 'Gain'];
      probe = master.context.createAnalyser();
      master.connect(probe);
      samples = new Float32Array(probe.fftSize);
    }
    if (!probe) continue;
    probe.getFloatTimeDomainData(samples);
    for (const x of samples) peak = Math.max(peak, Math.abs(x));
  }
  if (master) master.disconnect(probe);
  return peak;
}, output, ms);

test('phone: at rest on the menu only the music\'s output runs and plays it; a tap\'s sound wakes the prompt output; hidden, muted (as saved) both stop', async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser, PHONE, server.url);
    const states = () => page.evaluate(() => ({ music: Module.quillorySound.music.state, effects: Module.quillorySound.effects.state }));
    const outputsAre = (music, effects, what) => page.waitForFunction((m, e) => {
      const out = Module.quillorySound;
      return out.music.state === m && out.effects.state === e;
    }, { timeout: 4000 }, music, effects).catch(async () => assert.fail(`${what}: the outputs are ${JSON.stringify(await states())}`));
    await menu(page);
    await pause(1000);
    if ((await probe(page)).buttons.some((b) => b.name === 'LaterButton')) await tapButton(page, 'LaterButton');
    await outputsAre('running', 'suspended', 'at rest on the menu');
    assert.ok(await loudest(page, 'music', 600) > 0.01, 'the menu\'s music is heard');

    // A tap on a button plays its click on the prompt output, which stops again once it is over.
    await tapButton(page, 'SettingsButton');
    const click = await loudest(page, 'effects', 400);
    assert.equal((await states()).effects, 'running', 'the tap woke the prompt output');
    assert.ok(click > 0.01, `the tap's click is heard (loudest ${click})`);
    await outputsAre('running', 'suspended', 'two seconds after the tap');

    // Hidden: the game is in the background, nothing is heard; shown again, the music goes on.
    await page.evaluate(() => Module._quillory_page_hidden(1));
    await outputsAre('suspended', 'suspended', 'hidden');
    await page.evaluate(() => Module._quillory_page_hidden(0));
    await outputsAre('running', 'suspended', 'shown again');
    assert.ok(await loudest(page, 'music', 600) > 0.01, 'the music plays on once the page is shown again');

    // Muted: both stop, and stay stopped after a reload, as the setting is saved.
    await waitForGame(page, (s) => s.buttons.some((b) => b.name === 'MuteButton' && b.usable), 'the settings');
    await tapButton(page, 'MuteButton');
    await outputsAre('suspended', 'suspended', 'muted');
    // A click tapped while muted is silent, as on the desktop: it is not kept to sound later.
    await tapButton(page, 'MusicBackButton');
    await waitForGame(page, (s) => s.buttons.some((b) => b.name === 'PlayButton' && b.usable), 'the menu again');
    await pause(300);
    assert.equal(await page.evaluate(() => Object.values(quilloryVoices).filter((v) => !v.loop).length), 0, 'no muted click waits');
    await saved(page);
    await page.reload();
    await menu(page);
    await pause(1500);
    await outputsAre('suspended', 'suspended', 'muted, after a reload');
    await tapButton(page, 'SettingsButton');
    await tapButton(page, 'UnmuteButton');
    await outputsAre('running', 'suspended', 'the sound on again');
    assert.deepEqual(page.errors, [], 'the console shows no errors');
  } finally {
    await browser.close();
  }
});

test('links: Share uses the browser\'s share sheet (else the clipboard), Like us and More games open a new tab (else the sheet)', async () => {
  // What the page has: a share sheet or not, and whether the browser opens tabs.
  const cases = [
    { name: 'share sheet', share: true, tabs: true },
    { name: 'no share sheet', share: false, tabs: true },
    { name: 'no tabs', share: true, tabs: false },
  ];
  const browser = await launch();
  try {
    for (const c of cases) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument((c) => {
        window.quilloryCalls = [];
        const record = (kind) => (arg) => { window.quilloryCalls.push([kind, arg]); return Promise.resolve(); };
        Object.defineProperty(Navigator.prototype, 'share', { value: c.share ? record('share') : undefined, configurable: true });
        Object.defineProperty(Navigator.prototype, 'clipboard', { value: { writeText: record('clipboard') }, configurable: true });
        window.open = (url) => { window.quilloryCalls.push(['tab', url]); return c.tabs ? {} : null; };
      }, c);
      await page.setUserAgent(PHONE.userAgent);
      await page.setViewport(PHONE.viewport);
      await page.goto(server.url);
      await menu(page);
      await pause(800);
      const calls = async (n) => {
        await page.waitForFunction((n) => window.quilloryCalls.length >= n, { timeout: 5000 }, n);
        return page.evaluate(() => window.quilloryCalls.splice(0));
      };
      await tapButton(page, 'ShareButton');
      const [shared] = await calls(1);
      assert.equal(shared[0], c.share ? 'share' : 'clipboard', c.name);
      const line = c.share ? shared[1].text : shared[1];
      assert.match(line, /Come and play/, c.name);
      if (c.share) assert.equal(shared[1].title, 'Quillory');
      const store = line.match(/https?:\/\/\S+/)[0];

      await tapButton(page, 'LikeButton');
      const liked = await calls(c.tabs ? 1 : 2);
      assert.deepEqual(liked, c.tabs ? [['tab', store]] : [['tab', store], ['share', { url: store }]], c.name);

      await tapButton(page, 'MoreGamesButton');
      await tapButton(page, 'StoreButton');
      const more = await calls(1);
      assert.equal(more[0][0], 'tab', c.name);
      assert.match(more[0][1], /^https?:\/\//);
      await context.close();
    }
  } finally {
    await browser.close();
  }
});
