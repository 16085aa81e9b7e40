// The JavaScript side of the browser backend, linked into the game's .js.
mergeInto(LibraryManager.library, {
  // SDL's audio reaches these from its own JavaScript; naming them here keeps them in the build.
  quillory_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  quillory_keep_sdl_helpers: function () {},
});
