// Runs before the game starts, inside the page's module (and again in each of
// the game's worker threads, which have no window and leave the page alone).
//
// Saves: the data folder lives in IndexedDB. It is read in before main() runs
// and written back after every save the game reports and when the page hides.
// Each write-back copies the whole folder in one go, between two file
// operations of the game, and stores that copy in one IndexedDB transaction:
// what IndexedDB holds is always the folder as it was at one instant, which
// the stores recover from as from a power cut.
if (typeof window !== 'undefined') {
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var folder = '/saves';
    var storeName = 'files';
    var database = null;
    var storedPaths = {};
    // Set when the saves could not be read: writing back then would put an
    // empty folder over the player's saves.
    var readFailed = false;

    FS.mkdir(folder);
    ENV.XDG_DATA_HOME = folder;

    function parentOf(path) { return path.substring(0, path.lastIndexOf('/')); }
    function makeFolders(path) {
      var parts = path.split('/').filter(function (p) { return p.length > 0; });
      var at = '';
      parts.forEach(function (part) {
        at += '/' + part;
        try { FS.mkdir(at); } catch (e) { /* already there */ }
      });
    }

    function readIn(done) {
      if (typeof indexedDB === 'undefined') return done('this browser has no IndexedDB');
      var request;
      try { request = indexedDB.open('brickvale-saves', 1); } catch (e) { return done(e); }
      request.onupgradeneeded = function () { request.result.createObjectStore(storeName); };
      request.onerror = function () { done(request.error); };
      request.onsuccess = function () {
        database = request.result;
        var cursor = database.transaction(storeName, 'readonly').objectStore(storeName).openCursor();
        cursor.onerror = function () { done(cursor.error); };
        cursor.onsuccess = function () {
          var entry = cursor.result;
          if (!entry) return done(null);
          makeFolders(parentOf(entry.key));
          FS.writeFile(entry.key, entry.value.contents);
          storedPaths[entry.key] = true;
          entry.continue();
        };
      };
    }

    addRunDependency('saves');
    readIn(function (error) {
      if (error) {
        readFailed = true;
        console.error('brickvale: saves could not be read from IndexedDB (' + error + '); this visit is not kept');
      }
      removeRunDependency('saves');
    });

    function snapshot(path, files) {
      FS.readdir(path).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var child = path + '/' + name;
        var stat = FS.stat(child);
        if (FS.isDir(stat.mode)) snapshot(child, files);
        else if (FS.isFile(stat.mode)) files[child] = FS.readFile(child);
      });
      return files;
    }

    // IndexedDB runs write transactions on one store in the order they were
    // made, and each holds the whole folder, so the last one made wins. Saves
    // that come while one is running are gathered into one more after it; a
    // hiding page stores at once.
    var running = 0, again = false;
    function finished(error) {
      running -= 1;
      if (error) {
        console.error('brickvale: saves could not be written to IndexedDB: ' + error);
        again = true;
        setTimeout(function () { Module.brickvaleSyncSaves(); }, 2000);
        return;
      }
      Module.brickvaleSavesSynced = (Module.brickvaleSavesSynced || 0) + 1;
      if (again && running === 0) Module.brickvaleSyncSaves();
    }
    Module.brickvaleSyncSaves = function (now) {
      if (readFailed || !database) return;
      if (running > 0 && !now) { again = true; return; }
      again = false;
      var files = snapshot(folder, {});
      var transaction;
      try { transaction = database.transaction(storeName, 'readwrite'); } catch (e) { running += 1; return finished(e); }
      running += 1;
      var store = transaction.objectStore(storeName);
      Object.keys(storedPaths).forEach(function (path) {
        if (!(path in files)) store.delete(path);
      });
      Object.keys(files).forEach(function (path) { store.put({ contents: files[path] }, path); });
      storedPaths = {};
      Object.keys(files).forEach(function (path) { storedPaths[path] = true; });
      transaction.oncomplete = function () { finished(null); };
      transaction.onabort = function () { finished(transaction.error || 'the write was aborted'); };
    };

    // A page that hides may never come back: the game saves and the saves are stored.
    function pageHidden(hidden) {
      if (runtimeInitialized) Module.ccall('brickvale_page_hidden', null, ['number'], [hidden ? 1 : 0]);
      if (hidden) Module.brickvaleSyncSaves(true);
    }
    document.addEventListener('visibilitychange', function () { pageHidden(document.visibilityState === 'hidden'); });
    window.addEventListener('pagehide', function () { pageHidden(true); });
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
    var text = Module.ccall('brickvale_report', 'number', [], []);
    return text ? JSON.parse(UTF8ToString(text)) : null;
  };
}
