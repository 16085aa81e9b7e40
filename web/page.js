// The page around the game: loads and checks the packed data, keeps saves in the browser's
// storage, passes the page's safe area, lifecycle and first gesture to the game, and shows one
// clear line with a Reload button when something cannot load. The build fills in the @…@ values.
'use strict';
(function () {
  const DATA = { file: 'quillory.data', size: Number('@DATA_SIZE@'), sha256: '@DATA_SHA256@', files: @DATA_FILES@ };
  const status = document.getElementById('status');
  let failed = false;
  let started = false;

  function showProblem(line) {
    if (failed) return;
    failed = true;
    console.warn('quillory: ' + line);
    status.textContent = '';
    document.getElementById('problem-line').textContent = line;
    document.getElementById('problem').hidden = false;
    document.getElementById('canvas').style.visibility = 'hidden';
  }
  document.getElementById('reload').addEventListener('click', () => location.reload());

  // --- saves: /save lives in IndexedDB; links into the packed data are never stored there ---
  const save = { busy: false, again: false, refused: false };
  function saveNow() {
    if (save.refused) return;
    if (save.busy) { save.again = true; return; }
    save.busy = true;
    FS.syncfs(false, (err) => {
      save.busy = false;
      if (err) refuseStorage(err);
      else if (save.again) { save.again = false; saveNow(); }
    });
  }
  function refuseStorage(err) {
    if (save.refused) return;
    save.refused = true;
    console.warn('quillory: this browser refuses to store progress (' + (err && (err.message || err.name || err)) +
                 '); playing on without saving');
  }
  function skipLinks(idbfs) {
    const localSet = idbfs.getLocalSet;
    idbfs.getLocalSet = (mount, callback) => localSet(mount, (err, set) => {
      if (!err) for (const path of Object.keys(set.entries)) {
        try { if (FS.isLink(FS.lstat(path).mode)) delete set.entries[path]; } catch (e) { delete set.entries[path]; }
      }
      callback(err, set);
    });
  }
  function mountSaves() {
    FS.mkdir('/save');
    let idb = null;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb) { refuseStorage(new Error('no IndexedDB')); linkPackedDatabases(); return; }
    skipLinks(IDBFS);
    FS.mount(IDBFS, {}, '/save');
    Module.addRunDependency('saves');
    FS.syncfs(true, (err) => {
      if (err) {
        refuseStorage(err);
        try { FS.unmount('/save'); } catch (e) { /* already plain memory */ }
      }
      linkPackedDatabases();
      Module.removeRunDependency('saves');
    });
  }
  // The dictionary is read in place from the packed data: the data folder holds a link to it.
  function linkPackedDatabases() {
    for (const name of ['ab.db']) {
      try { FS.lstat('/save/' + name); } catch (e) { FS.symlink('/assets/' + name, '/save/' + name); }
    }
  }

  // --- the packed data, checked before the game sees it ---
  async function digest(buffer) {
    if (!(window.crypto && crypto.subtle)) return null;  // plain http off this machine: size only
    const hash = await crypto.subtle.digest('SHA-256', buffer);
    return Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, '0')).join('');
  }
  async function fetchData() {
    let response;
    try { response = await fetch(DATA.file); } catch (e) { throw new Error('the game\'s data could not be fetched; check the connection'); }
    if (!response.ok) throw new Error('the game\'s data could not be fetched (' + response.status + ')');
    const buffer = await response.arrayBuffer();
    const sum = await digest(buffer);
    if (buffer.byteLength !== DATA.size || (sum !== null && sum !== DATA.sha256))
      throw new Error('the game\'s data is damaged; reload to fetch it again');
    return buffer;
  }

  // --- the page's safe area, for the game (see PageSafeArea) ---
  const insetBox = document.getElementById('insets');
  function inset(side) {
    const s = getComputedStyle(insetBox);
    return parseFloat([s.paddingTop, s.paddingBottom, s.paddingLeft, s.paddingRight][side]) || 0;
  }

  // --- the sound: two outputs (see the game's BrowserAudio) ---
  // The music plays on one with a long buffer, which the browser's audio thread wakes for about
  // ten times a second; a prompt one, which it wakes for a hundred times a second and which costs
  // it three times as much, plays a tap's sounds and runs only while they play or a finger is on
  // the game. Both start with the first touch, because browsers hold audio until a gesture.
  const SOUND = { music: { latencyHint: 0.1 }, effects: { latencyHint: 'interactive' } };
  const EFFECTS_HOLD_MS = 2000;  // the prompt output stays on this long after a sound or a touch
  let soundNeeds = 7;  // what the game needs of them (BrowserAudio::Outputs); all until it says
  let effectsRest = 0;
  // An output started or stopped; asked the other way meanwhile, it is set right once it settles.
  function run(ctx, on) {
    if (!ctx || ctx.state === 'closed') return;
    ctx.wanted = Boolean(on);
    const settle = () => { if (ctx.wanted !== (ctx.state === 'running')) run(ctx, ctx.wanted); };
    if (on && ctx.state !== 'running') ctx.resume().then(settle, () => {});
    else if (!on && ctx.state === 'running') ctx.suspend().then(settle, () => {});
  }
  function followSound(touched) {
    const out = window.Module && Module.quillorySound;
    if (!out) return;
    const prompt = out.effects !== out.music ? out.effects : null;
    const effects = (soundNeeds & 2) !== 0;
    run(out.music, (soundNeeds & 1) || (!prompt && effects));
    if (effects || (touched && (soundNeeds & 4))) run(prompt, true);
    clearTimeout(effectsRest);
    if (!(soundNeeds & 4)) run(prompt, false);
    else if (!effects) effectsRest = setTimeout(() => { if (!(soundNeeds & 2)) run(prompt, false); }, EFFECTS_HOLD_MS);
  }
  for (const k of ['pointerdown', 'touchend', 'keydown']) addEventListener(k, () => followSound(true), true);

  // --- at rest the game steps on a slow timer; what a player does brings its frames back ---
  function wake() { if (started) Module._quillory_wake(); }
  for (const k of ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend', 'touchcancel',
                   'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'resize', 'orientationchange', 'focus']) {
    addEventListener(k, wake, { capture: true, passive: true });
  }

  // --- lifecycle: hidden is the game in the background ---
  function visibility() {
    if (started) Module._quillory_page_hidden(document.visibilityState === 'hidden' ? 1 : 0);
  }
  document.addEventListener('visibilitychange', visibility);
  addEventListener('pagehide', () => { if (started) { Module._quillory_page_hidden(1); } });

  function log(line) {
    if (line.startsWith('error: ')) console.error(line);
    else if (line.startsWith('warning: ')) console.warn(line);
    else console.log(line);
  }

  window.quilloryPage = {
    inset,
    save: saveNow,
    started() {
      started = true;
      quilloryPage.startedAt = performance.now();
      status.textContent = '';
      setTimeout(() => {
        if (Module.quillorySound) Module.quillorySound.makeEffects();
        followSound(false);
      }, 0);
      // The offline copy downloads the whole site again: once the game runs, not during its start.
      if ('serviceWorker' in navigator) {
        setTimeout(() => navigator.serviceWorker.register('sw.js').catch((e) => console.warn('quillory: no offline copy (' + e.message + ')')), 1500);
      }
    },
    // For tests and tools: a question to the running game (see the game's probe).
    probe(question) { return started ? JSON.parse(UTF8ToString(Module.ccall('quillory_probe', 'number', ['string'], [question]))) : null; },
    // What the game needs of the sound outputs (BrowserAudio::Outputs): one not needed is stopped,
    // which spares the browser's audio thread; the first gesture's rule still decides when they
    // may start.
    sound(needs) {
      soundNeeds = needs;
      followSound(false);
    },
    // The game's share: the browser's share sheet where it has one (1), else the game puts the
    // line on the clipboard (0). A share the player cancels is no error.
    share(title, text) {
      if (typeof navigator.share !== 'function') return 0;
      navigator.share({ title, text }).catch((e) => {
        if (e && e.name !== 'AbortError') {
          console.warn('quillory: the share sheet could not open (' + (e.message || e.name) + '); the line is on the clipboard');
          if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
        }
      });
      return 1;
    },
    // A link: a new tab, or the share sheet with the link where the browser opens no tab.
    open(url) {
      const tab = window.open(url, '_blank');
      if (tab) { try { tab.opener = null; } catch (e) { /* another origin already */ } return; }
      if (typeof navigator.share === 'function') navigator.share({ url }).catch(() => {});
      else console.warn('quillory: the browser opened no tab for ' + url);
    },
    failed: () => failed,
    saved: () => started && !save.busy && !save.again,
    // The game was asked to quit: a page cannot close itself, so it says so and offers a new start.
    quit() {
      document.getElementById('problem-line').textContent = 'Thanks for playing. Your progress is saved.';
      document.getElementById('reload').textContent = 'Play again';
      document.getElementById('problem').hidden = false;
    },
  };

  // --- the game's code, compiled while the data downloads ---
  async function compileGame() {
    const fetchCode = async () => {
      let response;
      try { response = await fetch('quillory.wasm'); } catch (e) { throw new Error('a part of the game could not be fetched; check the connection and reload'); }
      if (!response.ok) throw new Error('a part of the game could not be fetched (' + response.status + ')');
      return response;
    };
    // Compiled as it arrives where the server names it application/wasm; from the whole file otherwise.
    if (WebAssembly.compileStreaming) {
      try { return await WebAssembly.compileStreaming(fetchCode()); } catch (e) { if (e instanceof Error && /fetched/.test(e.message)) throw e; }
    }
    return WebAssembly.compile(await (await fetchCode()).arrayBuffer());
  }

  // The packed data's files, placed in the game's file system where it looks for its assets.
  function placeData(buffer) {
    const bytes = new Uint8Array(buffer);
    for (const f of DATA.files) {
      const slash = f.filename.lastIndexOf('/');
      FS.createPath('/', f.filename.slice(1, slash), true, true);
      FS.createDataFile(f.filename, null, bytes.subarray(f.start, f.end), true, true, true);
    }
  }

  // The browser's slow first step is taken while the downloads run, not after them: the sound
  // outputs (the sound layer plays on the ones it is given). The drawing context is the game's
  // to make, after the rest of its start: the browser starts its graphics process on its own as
  // the page opens, and a context asked for before that is ready holds the page until it is,
  // downloads and all, since this page reads them.
  function warmUp() {
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      // The prompt output is made once the game runs (see started): a second one made now slows
      // a first visit's start by a tenth of a second.
      if (Context) {
        Module.quillorySound = {
          music: new Context(SOUND.music),
          effects: null,
          // Where the browser refuses a second output, a tap's sounds play on the music's.
          makeEffects() {
            if (!this.effects) { try { this.effects = new Context(SOUND.effects); } catch (e) { this.effects = this.music; } }
            return this.effects;
          },
        };
      }
    } catch (e) { /* the game plays without sound */ }
  }

  const dataReady = fetchData();
  const codeReady = compileGame();
  dataReady.catch(() => {});
  codeReady.catch(() => {});
  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: ['--assets', '/assets', '--data', '/save'],
    print: log,
    printErr: log,
    // The saves and the data both arrive before the game's first line runs.
    preRun: [() => {
      Module.addRunDependency('data');
      dataReady.then((buffer) => { placeData(buffer); mountSaves(); Module.removeRunDependency('data'); },
                     (err) => showProblem(err.message));
    }],
    instantiateWasm(imports, receive) {
      codeReady.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((err) => showProblem(err instanceof Error && /fetched/.test(err.message) ? err.message : 'the game could not load (' + err + ')'));
      return {};
    },
    postRun: [() => { if (!started) showProblem('the game could not start; reload to try again'); }],
    onAbort: () => showProblem('the game stopped with an error; reload to start it again'),
    locateFile: (path) => path,
  };
  window.addEventListener('error', (e) => { if (!started) showProblem('the game could not load (' + e.message + ')'); });
  dataReady.catch((err) => showProblem(err.message));
  const script = document.createElement('script');
  script.src = 'quillory.js';
  script.onerror = () => showProblem('a part of the game could not be fetched; check the connection and reload');
  document.body.appendChild(script);
  warmUp();

})();
