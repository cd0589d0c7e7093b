// The page's side of the program's start (emscripten runs this before main): the assets are
// packed at /assets; the saved game's folder is an IndexedDB-backed file system, loaded before
// the game starts and copied back whenever the program asks (after each commit that wrote
// something). Module.zuzodStore tells the program whether the folder is kept, and if not, why:
// a private window or a browser that refuses storage still plays, from memory. (Sound starts
// at the player's first touch: SDL's audio asks for that itself.)
// Where the browser keeps nothing, the player sees it too: one line over the game.
Module['zuzodShowNotKept'] = function () {
  var line = typeof document !== 'undefined' && document.getElementById('not-kept');
  if (line) line.style.display = 'block';
};
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The same program runs in the page's worker, which keeps no saved game.
  if (Module['zuzodSoundWorker']) return;
  ENV['ZUZOD_ASSETS'] = '/assets';
  // The player's languages as the browser lists them, for gettext (LANGUAGE: "es_ES:es:en"); the
  // game's own choice, kept with the saved game, goes over them.
  var languages = Module['zuzodLanguages']((typeof navigator !== 'undefined' && navigator.languages) || []);
  if (languages) ENV['LANGUAGE'] = languages;
  // The face the loader fetched for them (index.html), in place before the game starts; if it
  // could not be had, the game asks again (Module.zuzodFetchFace) and stays in English meanwhile.
  var first = Module['zuzodFaceFirst'];
  if (first && Module['zuzodFaces'][first]) {
    addRunDependency('zuzod-face');
    Module['zuzodFaces'][first].then(function (bytes) { Module['zuzodPutFace'](first, bytes); }, function () {})
      .then(function () { removeRunDependency('zuzod-face'); });
  }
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
    Module['zuzodShowNotKept']();
    return;
  }
  addRunDependency('zuzod-store');
  FS.syncfs(true, function (err) {
    if (err) {
      store.problem = 'IndexedDB cannot be read: ' + String(err && err.message || err);
      Module['zuzodShowNotKept']();
    }
    removeRunDependency('zuzod-store');
  });
});

// The faces for Japanese, Chinese and Korean are files of the page of their own, fetched only
// for a player who speaks the language (index.html lists them as Module.zuzodFaceFiles): the
// program asks for one (app/web/BrowserMain.cpp) and hears back through _zuzod_page_face, with
// an empty problem once it is at /fonts/NAME. The service worker keeps a fetched face.
Module['zuzodPutFace'] = function (code, bytes) {
  var file = '/' + Module['zuzodFaceFiles'][code].file;
  FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
  FS.writeFile(file, new Uint8Array(bytes));
};
Module['zuzodFetchFace'] = function (code) {
  var report = function (problem) {
    var codeText = allocateUTF8(code);
    var problemText = allocateUTF8(problem);
    Module['_zuzod_page_face'](codeText, problemText);
    _free(codeText);
    _free(problemText);
  };
  var face = (Module['zuzodFaceFiles'] || {})[code];
  if (!face) { Promise.resolve().then(function () { report('the page has no face for it'); }); return; }
  var faces = Module['zuzodFaces'];
  var bytes = faces[code] || (faces[code] = Module['zuzodFetchBytes'](face.file));
  bytes.then(function (data) {
    Module['zuzodPutFace'](code, data);
    report('');
  }, function (e) {
    delete faces[code];  // asked again, it is fetched again
    report(String(e && e.message || e));
  });
};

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
      console.warn('warning: storage: ' + store.problem + '; progress from now on lasts until the page is closed');
      Module['zuzodShowNotKept']();
      return;
    }
    if (store.again) { store.again = false; Module['zuzodSyncStore'](); }
  });
};

// The phone around the game, once the program runs (postRun: its exported calls exist).
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  if (typeof window === 'undefined' || typeof document === 'undefined') return;
  var standalone = function () {
    return ['standalone', 'fullscreen', 'minimal-ui'].some(function (mode) {
      return window.matchMedia && window.matchMedia('(display-mode: ' + mode + ')').matches;
    });
  };
  var portrait = function () {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function () {});
  };
  // Installed, the app keeps to portrait where the phone lets it.
  if (standalone()) portrait();

  // Hidden (another tab, the home screen, a locked phone) or held sideways under the card that
  // asks to turn the phone: held still and silent, the round paused. In view again, the sound
  // comes back; a paused round waits for the player.
  var turn = window.matchMedia ? window.matchMedia('(orientation: landscape) and (max-height: 500px) and (pointer: coarse)') : null;
  var hidden = -1;
  var look = function () {
    var now = document.visibilityState === 'hidden' || (turn && turn.matches) ? 1 : 0;
    if (now === hidden) return;
    hidden = now;
    Module['_zuzod_page_hidden'](now);
  };
  document.addEventListener('visibilitychange', look);
  if (turn) {
    if (turn.addEventListener) turn.addEventListener('change', look);
    else if (turn.addListener) turn.addListener(look);
  }
  look();

  // The back button: an entry of our own on the page's history, which back takes off; the game
  // hears the back key and the entry goes back on, so the next back comes here too. Browsers
  // skip entries a page adds before the player touched it, so it goes on at the first touch.
  // When the player chose to leave (the game quits), back is let through.
  var guarded = false;
  var leaving = false;
  var guard = function () {
    if (guarded || leaving) return;
    guarded = true;
    history.pushState({ zuzodGuard: true }, '');
  };
  ['pointerdown', 'keydown', 'touchstart'].forEach(function (type) {
    window.addEventListener(type, guard, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    if (leaving || !guarded) return;
    guarded = false;
    Module['_zuzod_page_back']();
    guard();
  });
  Module['zuzodLeave'] = function () {
    leaving = true;
    var store = Module['zuzodStore'];
    var waited = 0;
    var go = function () {
      // The last writes reach IndexedDB first (a second at most).
      if (store && store.syncing && waited < 1000) { waited += 50; setTimeout(go, 50); return; }
      if (guarded) history.go(-2);
      else history.back();
      // Nothing to go back to (the first page of a tab, an app opened from the home screen):
      // an installed app closes; a tab says the game has ended and starts it again at a tap.
      setTimeout(function () {
        if (window.close) window.close();
        var loader = document.getElementById('loader');
        var line = document.getElementById('status');
        if (!loader || !line) return;
        loader.classList.remove('done');
        line.textContent = (Module['zuzodTexts'] || {}).ended || 'The game has ended. Tap to play again.';
        loader.addEventListener('click', function () { location.reload(); });
      }, 400);
    };
    go();
  };

  // Full screen at the first tap on play, in a tab: an installed app is standalone already.
  var askedFullscreen = false;
  Module['zuzodRoundStarted'] = function () {
    if (askedFullscreen || standalone() || document.fullscreenElement) return;
    askedFullscreen = true;
    var root = document.documentElement;
    if (!root.requestFullscreen) return;
    var asked = root.requestFullscreen({ navigationUI: 'hide' });
    if (asked && asked.then) asked.then(portrait).catch(function () {});
  };
});

// The page's worker (page-worker.js), started at the first call, or null where there is none
// (not a page, or it failed): it runs this same program, handed the compiled module and the
// packed assets the page loaded (index.html keeps them as Module.zuzodWasmModule and
// Module.zuzodData), and renders the sounds (platform/sound/web/PageSoundWorker.cpp) and draws
// the art (platform/render/web/PageArtWorker.cpp) off the page's thread. Its state is
// Module.zuzodSounds: sounds back by name in `done`, pictures back by number in `art`, how many
// of each are asked for and not back. Once the sounds are all made and no picture waits, it is
// let go.
Module['zuzodWorker'] = function () {
  var w = Module['zuzodSounds'];
  if (w) return w.failed || !w.worker ? null : w;
  if (typeof Worker === 'undefined' || typeof document === 'undefined') return null;
  if (!Module['zuzodWasmModule'] || !Module['zuzodData']) return null;
  w = Module['zuzodSounds'] = { worker: null, done: {}, art: {}, failed: '', asked: 0, artAsked: 0, finished: false };
  w.letGo = function () {
    if (w.worker && w.finished && w.asked === 0 && w.artAsked === 0) { w.worker.terminate(); w.worker = null; }
  };
  try {
    w.worker = new Worker('page-worker.js');
    w.worker.postMessage({ module: Module['zuzodWasmModule'], data: Module['zuzodData'] });
    w.worker.onmessage = function (event) {
      var m = event.data || {};
      if (m.idle) { w.letGo(); return; }
      if (m.art) {
        w.artAsked--;
        if (w.dropped && w.dropped[m.art]) delete w.dropped[m.art];
        else w.art[m.art] = m;
        return;
      }
      w.asked--;
      w.done[m.name] = m;
    };
    w.worker.onerror = function (event) {
      w.failed = String(event && event.message || 'the page\'s worker stopped');
      if (event && event.preventDefault) event.preventDefault();
    };
  } catch (e) {
    w.failed = String(e && e.message || e);
    return null;
  }
  return w;
};
