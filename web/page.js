// The page around the game: loads and checks the packed data, keeps saves in the browser's
// storage, passes the page's safe area, lifecycle and first gesture to the game, and shows one
// clear line with a Reload button when something cannot load. The build fills in the @…@ values.
'use strict';
(function () {
  const DATA = { file: 'quillory.data', size: Number('@DATA_SIZE@'), sha256: '@DATA_SHA256@' };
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

  // --- the first gesture starts the sound ---
  function resumeAudio() {
    const ctx = window.SDL2 && SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume();
    if (ctx && ctx.state === 'running') for (const k of ['pointerdown', 'touchend', 'keydown']) removeEventListener(k, resumeAudio, true);
  }
  for (const k of ['pointerdown', 'touchend', 'keydown']) addEventListener(k, resumeAudio, true);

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
    started() { started = true; status.textContent = ''; },
    // For tests and tools: a question to the running game (see the game's probe).
    probe(question) { return started ? JSON.parse(UTF8ToString(Module.ccall('quillory_probe', 'number', ['string'], [question]))) : null; },
    failed: () => failed,
    saved: () => started && !save.busy && !save.again,
    // The game was asked to quit: a page cannot close itself, so it says so and offers a new start.
    quit() {
      document.getElementById('problem-line').textContent = 'Thanks for playing. Your progress is saved.';
      document.getElementById('reload').textContent = 'Play again';
      document.getElementById('problem').hidden = false;
    },
  };

  const dataReady = fetchData();
  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: ['--assets', '/assets', '--data', '/save'],
    print: log,
    printErr: log,
    preRun: [mountSaves],
    getPreloadedPackage: () => Module.packedData,
    postRun: [() => { if (!started) showProblem('the game could not start; reload to try again'); }],
    onAbort: () => showProblem('the game stopped with an error; reload to start it again'),
    locateFile: (path) => path,
  };
  window.addEventListener('error', (e) => { if (!started) showProblem('the game could not load (' + e.message + ')'); });

  dataReady.then((buffer) => {
    Module.packedData = buffer;
    for (const src of ['quillory-data.js', 'quillory.js']) {
      const s = document.createElement('script');
      s.src = src;
      s.async = false;
      s.onerror = () => showProblem('a part of the game could not be fetched; check the connection and reload');
      document.body.appendChild(s);
    }
  }, (err) => showProblem(err.message));

  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch((e) => console.warn('quillory: no offline copy (' + e.message + ')'));
})();
