// SDL's audio for the browser calls autoResumeAudioContext and dynCall from
// its JavaScript; this emscripten links library functions only when something
// asks for them, so this empty function asks.
mergeInto(LibraryManager.library, {
  brickvale_sdl_audio__deps: ['$autoResumeAudioContext', '$dynCall'],
  brickvale_sdl_audio: function () {},
});
