// The page's side of the program's start (emscripten runs this before main): the assets are
// packed at /assets; the saved game's folder is an IndexedDB-backed file system, loaded before
// the game starts and copied back whenever the program asks (after each commit that wrote
// something). Module.zuzodStore tells the program whether the folder is kept, and if not, why:
// a private window or a browser that refuses storage still plays, from memory. (Sound starts
// at the player's first touch: SDL's audio asks for that itself.)
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['ZUZOD_ASSETS'] = '/assets';
  // The program's default home, named here so the folder below is the one it looks in.
  ENV['HOME'] = '/home/web_user';
  var folder = ENV['HOME'] + '/.local/share/zuzod';
  var store = { folder: folder, problem: '', syncing: false, again: false };
  Module['zuzodStore'] = store;
  FS.mkdirTree(folder);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('IndexedDB is not available');
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    store.problem = String(e && e.message || e);
    return;
  }
  addRunDependency('zuzod-store');
  FS.syncfs(true, function (err) {
    if (err) store.problem = 'IndexedDB cannot be read: ' + String(err && err.message || err);
    removeRunDependency('zuzod-store');
  });
});

Module['zuzodSyncStore'] = function () {
  var store = Module['zuzodStore'];
  if (!store || store.problem) return;
  if (store.syncing) { store.again = true; return; }
  store.syncing = true;
  FS.syncfs(false, function (err) {
    store.syncing = false;
    if (err) {
      // Said once; the game goes on from memory.
      store.problem = 'IndexedDB cannot be written: ' + String(err && err.message || err);
      console.warn('zuzod: storage: ' + store.problem + '; progress from now on lasts until the page is closed');
      return;
    }
    if (store.again) { store.again = false; Module['zuzodSyncStore'](); }
  });
};
