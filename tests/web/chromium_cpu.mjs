// Chromium's processor time from /proc, for the whole browser and for each kind of process in it
// (the browser itself, the page's renderer, the GPU process, the audio service, the rest).
import { readdirSync, readFileSync } from 'node:fs';

const TICKS = 100;  // the kernel's clock ticks a second (USER_HZ)

// What a Chromium process is, from its command line.
function kindOf(pid) {
  let cmd = '';
  try { cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' '); } catch { return 'other'; }
  const type = cmd.match(/--type=(\S+)/)?.[1];
  if (!type) return 'browser';
  if (type === 'renderer') return 'renderer';
  if (type === 'gpu-process') return 'gpu';
  if (type === 'utility') return /AudioService/.test(cmd) ? 'audio' : 'utility';
  return 'other';
}

// Processor seconds used so far by a process and all its descendants, by kind.
export function seconds(root) {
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
  const byKind = { total: 0 };
  const todo = [root];
  while (todo.length) {
    const p = todo.pop();
    const t = times.get(p) ?? 0;
    const kind = kindOf(p);
    byKind[kind] = (byKind[kind] ?? 0) + t;
    byKind.total += t;
    todo.push(...(children.get(p) ?? []));
  }
  return byKind;
}

// Share of one core each kind of process used while `work` ran (`total` is all of them).
export async function shares(root, work) {
  const c0 = seconds(root), t0 = performance.now();
  await work();
  const c1 = seconds(root), wall = (performance.now() - t0) / 1000;
  const out = {};
  for (const k of new Set([...Object.keys(c0), ...Object.keys(c1)])) out[k] = ((c1[k] ?? 0) - (c0[k] ?? 0)) / wall;
  return out;
}

// "audio 2.2, renderer 2.6, gpu 0.1, browser 0.4, utility 0.0" in percent of a core.
export function split(s) {
  return ['audio', 'renderer', 'gpu', 'browser', 'utility', 'other'].filter((k) => k in s)
    .map((k) => `${k} ${(s[k] * 100).toFixed(1)}`).join(', ');
}
