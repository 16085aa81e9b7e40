// The game's sound on the browser's audio graph (see browser_audio.h): the page's two outputs in
// Module.quillorySound, { music, effects, makeEffects }, each an AudioContext; clips as audio
// buffers; a voice as a buffer source through its own gain into its output's master gain.
mergeInto(LibraryManager.library, {
  $quilloryVoices: {},

  // Where a voice is in its clip now, in seconds (looped clips wrap).
  $quilloryVoiceAt: function (v) {
    const at = v.ctx.currentTime - v.startedAt;
    return v.loop ? at % v.clip.duration : at;
  },

  $quilloryVoiceStart__deps: ['$quilloryVoices'],
  $quilloryVoiceStart: function (voice, v, offset) {
    const source = v.ctx.createBufferSource();
    source.buffer = v.clip;
    source.loop = v.loop;
    source.connect(v.gain);
    source.onended = () => {
      if (v.source !== source || v.loop) return;
      v.gain.disconnect();
      if (quilloryVoices[voice] === v) delete quilloryVoices[voice];
    };
    source.start(0, offset);
    v.source = source;
    v.startedAt = v.ctx.currentTime - offset;
  },

  // Stops the voice's source where it is; its place is kept for a resume.
  $quilloryVoiceHalt__deps: ['$quilloryVoiceAt'],
  $quilloryVoiceHalt: function (v) {
    if (!v.source) return;
    v.offset = quilloryVoiceAt(v);
    v.source.onended = null;
    try { v.source.stop(); } catch (e) { /* never started */ }
    v.source.disconnect();
    v.source = null;
  },

  quillory_sound_open: function () {
    const out = Module.quillorySound;
    if (!out || !out.music) return 0;
    out.clips = [];
    out.master = 1;
    return 1;
  },

  // An output's master gain, made with its first sound; the prompt output itself is made by the
  // page once the game runs (see page.js), or here if a sound comes sooner.
  $quilloryOutput: function (name) {
    const out = Module.quillorySound;
    if (name === 'effects' && !out.effects) out.makeEffects();
    if (!out[name + 'Gain']) {
      const master = out[name].createGain();
      master.gain.value = out.master;
      master.connect(out[name].destination);
      out[name + 'Gain'] = master;
    }
    return out[name + 'Gain'];
  },

  // A mono 16-bit clip as an audio buffer at its own rate (the browser resamples it as it plays);
  // its number, or -1 when the browser refuses it.
  quillory_sound_clip: function (samples, count, rate) {
    const out = Module.quillorySound;
    let buffer;
    try { buffer = out.music.createBuffer(1, count, rate); } catch (e) { return -1; }
    const data = buffer.getChannelData(0);
    const from = samples >> 1;
    for (let i = 0; i < count; ++i) data[i] = HEAP16[from + i] / 32768;
    out.clips.push(buffer);
    return out.clips.length - 1;
  },

  quillory_sound_play__deps: ['$quilloryVoices', '$quilloryVoiceStart', '$quilloryOutput', 'quillory_sound_stop'],
  quillory_sound_play: function (voice, clip, loop, volume) {
    _quillory_sound_stop(voice);
    // Muted, a short sound is silent to its end, as in the mixer: with its output stopped it
    // would wait and sound once the sound is on again.
    if (!loop && Module.quillorySound.master <= 0) return;
    const master = quilloryOutput(loop ? 'music' : 'effects');
    const ctx = master.context;
    const v = { ctx, clip: Module.quillorySound.clips[clip], loop: loop !== 0, gain: ctx.createGain(), source: null, paused: false, held: false, offset: 0, startedAt: 0 };
    v.gain.gain.value = volume;
    v.gain.connect(master);
    quilloryVoices[voice] = v;
    quilloryVoiceStart(voice, v, 0);
  },

  quillory_sound_pause__deps: ['$quilloryVoices', '$quilloryVoiceHalt'],
  quillory_sound_pause: function (voice) {
    const v = quilloryVoices[voice];
    if (!v || v.paused) return;
    v.paused = true;
    if (!v.held) quilloryVoiceHalt(v);
  },

  quillory_sound_resume__deps: ['$quilloryVoices', '$quilloryVoiceStart'],
  quillory_sound_resume: function (voice) {
    const v = quilloryVoices[voice];
    if (!v || !v.paused) return;
    v.paused = false;
    if (!v.held) quilloryVoiceStart(voice, v, v.offset);
  },

  quillory_sound_stop__deps: ['$quilloryVoices', '$quilloryVoiceHalt'],
  quillory_sound_stop: function (voice) {
    const v = quilloryVoices[voice];
    if (!v) return;
    quilloryVoiceHalt(v);
    v.gain.disconnect();
    delete quilloryVoices[voice];
  },

  quillory_sound_volume__deps: ['$quilloryVoices'],
  quillory_sound_volume: function (voice, volume) {
    const v = quilloryVoices[voice];
    if (v) v.gain.gain.value = volume;
  },

  quillory_sound_master__deps: ['$quilloryVoices', 'quillory_sound_stop'],
  quillory_sound_master: function (volume) {
    const out = Module.quillorySound;
    out.master = volume;
    for (const master of [out.musicGain, out.effectsGain]) if (master) master.gain.value = volume;
    // Muted, the short sounds under way end (the music holds its place).
    if (volume <= 0) for (const voice of Object.keys(quilloryVoices)) if (!quilloryVoices[voice].loop) _quillory_sound_stop(Number(voice));
  },

  // The game in the background (1) or back (0): what is heard holds still and carries on where it
  // was; a voice the game paused itself stays paused.
  quillory_sound_hold__deps: ['$quilloryVoices', '$quilloryVoiceHalt', '$quilloryVoiceStart'],
  quillory_sound_hold: function (hold) {
    for (const voice of Object.keys(quilloryVoices)) {
      const v = quilloryVoices[voice];
      if (hold && !v.held) {
        v.held = true;
        if (!v.paused) quilloryVoiceHalt(v);
      } else if (!hold && v.held) {
        v.held = false;
        if (!v.paused) quilloryVoiceStart(Number(voice), v, v.offset);
      }
    }
  },

  // Voices heard now among the looped ones (1) or the others (0).
  quillory_sound_playing__deps: ['$quilloryVoices'],
  quillory_sound_playing: function (loops) {
    let n = 0;
    for (const v of Object.values(quilloryVoices)) if (v.source && v.loop === (loops !== 0)) ++n;
    return n;
  },
});
