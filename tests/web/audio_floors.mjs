// What a running sound output costs this Chromium at rest, on bare pages (nothing drawn): a
// context in silence at each latency hint and sample rate, a script processor of each size
// filling a tone, a looping buffer of a tone. Each case in a fresh browser, the cases taken in
// turn round after round so that a change in the machine's load touches them all alike.
//   node audio_floors.mjs [--rounds N] [--seconds S] [--only NAME,NAME]
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir, loadavg } from 'node:os';
import { join } from 'node:path';
import { serve, launch } from './browser.mjs';
import { shares, split } from './chromium_cpu.mjs';

const arg = (name, fallback) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : fallback; };
const rounds = Number(arg('--rounds', 2));
const windowSeconds = Number(arg('--seconds', 10));
const only = arg('--only', null)?.split(',');
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Each case: the context's options and what plays in it.
const CASES = [
  { name: 'no context' },
  { name: 'silence interactive 48000', ctx: { sampleRate: 48000 } },
  { name: 'silence interactive 44100', ctx: { sampleRate: 44100 } },
  { name: 'silence interactive 22050', ctx: { sampleRate: 22050 } },
  { name: 'silence interactive', ctx: {} },
  { name: 'silence playback', ctx: { latencyHint: 'playback' } },
  { name: 'silence 0.05 s', ctx: { latencyHint: 0.05 } },
  { name: 'silence 0.1 s', ctx: { latencyHint: 0.1 } },
  { name: 'silence playback 44100', ctx: { latencyHint: 'playback', sampleRate: 44100 } },
  { name: 'silence playback 22050', ctx: { latencyHint: 'playback', sampleRate: 22050 } },
  ...[1024, 2048, 4096, 8192].map((n) => ({ name: `script ${n} interactive`, ctx: {}, play: `script ${n}` })),
  ...[1024, 4096].map((n) => ({ name: `script ${n} playback`, ctx: { latencyHint: 'playback' }, play: `script ${n}` })),
  { name: 'buffer loop interactive', ctx: {}, play: 'loop' },
  { name: 'buffer loop playback', ctx: { latencyHint: 'playback' }, play: 'loop' },
  { name: 'buffer loop 0.1 s', ctx: { latencyHint: 0.1 }, play: 'loop' },
].filter((c) => !only || only.some((o) => c.name.includes(o)));

const PAGE = `<!doctype html><meta charset="utf-8"><title>floor</title><body><script>
window.start = async (ctxOptions, play) => {
  if (!ctxOptions) return { state: 'none' };
  const ctx = new AudioContext(ctxOptions);
  window.ctx = ctx;
  const tone = (t) => 0.1 * Math.sin(2 * Math.PI * 440 * t);
  if (play && play.startsWith('script')) {
    const size = Number(play.split(' ')[1]);
    const node = ctx.createScriptProcessor(size, 0, 2);
    let frame = 0;
    node.onaudioprocess = (e) => {
      const out = e.outputBuffer, n = out.length, rate = ctx.sampleRate;
      for (let c = 0; c < out.numberOfChannels; ++c) { const d = out.getChannelData(c); for (let j = 0; j < n; ++j) d[j] = tone((frame + j) / rate); }
      frame += n;
    };
    node.connect(ctx.destination);
    window.keep = node;
  } else if (play === 'loop') {
    const seconds = 2, buffer = ctx.createBuffer(2, seconds * ctx.sampleRate, ctx.sampleRate);
    for (let c = 0; c < 2; ++c) { const d = buffer.getChannelData(c); for (let j = 0; j < d.length; ++j) d[j] = tone(j / ctx.sampleRate); }
    const source = ctx.createBufferSource();
    source.buffer = buffer; source.loop = true;
    const gain = ctx.createGain(); gain.gain.value = 0.5;
    source.connect(gain).connect(ctx.destination);
    source.start();
    window.keep = source;
  }
  await ctx.resume();
  return { state: ctx.state, rate: ctx.sampleRate, base: ctx.baseLatency, output: ctx.outputLatency };
};
</script>`;

const folder = mkdtempSync(join(tmpdir(), 'quillory-floors-'));
writeFileSync(join(folder, 'index.html'), PAGE);
const server = await serve(folder);
const results = new Map(CASES.map((c) => [c.name, []]));
const facts = new Map();
const loads = [];
try {
  for (let r = 0; r < rounds; ++r) {
    for (const c of CASES) {
      const browser = await launch();
      try {
        const page = await browser.newPage();
        await page.goto(server.url);
        const info = await page.evaluate((o, p) => window.start(o ?? null, p ?? null).catch((e) => ({ error: String(e) })), c.ctx, c.play);
        if (info.error) { facts.set(c.name, info.error); continue; }
        await pause(2000);  // past the start
        if (c.ctx) Object.assign(info, await page.evaluate(() => ({ output: ctx.outputLatency, state: ctx.state })));
        facts.set(c.name, info);
        loads.push(loadavg()[0]);
        results.get(c.name).push(await shares(browser.process().pid, () => pause(windowSeconds * 1000)));
      } finally {
        await browser.close();
      }
    }
  }
} finally {
  await server.stop();
  rmSync(folder, { recursive: true, force: true });
}

const ms = (s) => (typeof s === 'number' ? `${(s * 1000).toFixed(1)}` : '-');
console.log(`${rounds} rounds of ${windowSeconds} s, load average ${Math.min(...loads).toFixed(1)} to ${Math.max(...loads).toFixed(1)}`);
console.log('case'.padEnd(28), 'all %'.padStart(12), '  latency base/output ms, rate   per process % (each round)');
for (const c of CASES) {
  const runs = results.get(c.name), f = facts.get(c.name);
  if (typeof f === 'string') { console.log(c.name.padEnd(28), `refused: ${f}`); continue; }
  const all = runs.map((s) => (s.total * 100).toFixed(1)).join(' / ');
  const lat = f && f.rate ? `${ms(f.base)}/${ms(f.output)}, ${f.rate} ${f.state}` : '';
  console.log(c.name.padEnd(28), all.padStart(12), ' ', lat.padEnd(28), runs.map(split).join(' | '));
}
