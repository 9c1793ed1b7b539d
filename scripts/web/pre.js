// Runs before the game starts, inside the page's module.
// Saves: the data folder lives in IndexedDB. It is read in before main() runs
// and written back after every save the game reports and when the page hides.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/saves';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  ENV.XDG_DATA_HOME = folder;
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('brickvale: saves could not be read from IndexedDB: ' + error);
    removeRunDependency('saves');
  });

  // One sync at a time; a save during a sync asks for one more after it.
  var syncing = false, again = false;
  Module.brickvaleSyncSaves = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('brickvale: saves could not be written to IndexedDB: ' + error);
      Module.brickvaleSavesSynced = (Module.brickvaleSavesSynced || 0) + 1;
      if (again) { again = false; Module.brickvaleSyncSaves(); }
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.brickvaleSyncSaves();
  });
  window.addEventListener('pagehide', function () { Module.brickvaleSyncSaves(); });
});

// Browsers start audio suspended until the player touches the page.
Module.brickvaleResumeAudio = function () {
  var contexts = [];
  if (typeof SDL2 !== 'undefined' && SDL2.audioContext) contexts.push(SDL2.audioContext);
  if (Module.SDL2 && Module.SDL2.audioContext) contexts.push(Module.SDL2.audioContext);
  contexts.forEach(function (context) {
    if (context.state === 'suspended') context.resume();
  });
};
['touchend', 'mousedown', 'keydown'].forEach(function (kind) {
  window.addEventListener(kind, Module.brickvaleResumeAudio, { capture: true });
});

// The page's hook for tests: the same report as --report writes on the desktop.
Module.brickvaleReport = function () {
  var file = '/tmp/brickvale-report.json';
  if (!Module.ccall('brickvale_write_report', 'number', ['string'], [file])) return null;
  return JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
};
