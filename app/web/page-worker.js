// The page's worker (started by page-pre.js for platform/sound/web/PageSoundWorker.cpp and
// platform/render/web/PageArtWorker.cpp): it runs the
// page's own program, compiled once by the page and handed over with the first message
// ({module, data}), without its main, and renders the game's sound recipes with it
// (app/web/SoundRenders.cpp), so the page's thread never stops for a sound. Recipes come one
// message at a time ({name, text}) and go back rendered ({name, rate, channels, samples}, the
// samples an Int16Array handed over without a copy) or as {name, error}. Renders are kept in
// /cache, a folder of IndexedDB, stored after each one, so a later visit reads them instead;
// once stored with nothing waiting, the worker says {idle: true}, and the page may let it go.
var jobs = [];
var ready = false;
var cache = '/cache';
var storing = false;
var storeAgain = false;

function fail(what) {
  // Every recipe waiting, and any to come, goes back unrendered: the page makes them itself.
  ready = false;
  self.onmessage = function (event) {
    if (event.data.art) postMessage({ art: event.data.art, error: what });
    else postMessage({ name: event.data.name, error: what });
  };
  while (jobs.length) postMessage({ name: jobs.shift().name, error: what });
  while (pictures.length) postMessage({ art: pictures.shift().art, error: what });
}

function store() {
  if (!cache) { if (!jobs.length) postMessage({ idle: true }); return; }
  if (storing) { storeAgain = true; return; }
  storing = true;
  Module.FS.syncfs(false, function () {
    storing = false;
    if (storeAgain) { storeAgain = false; store(); return; }
    if (!jobs.length) postMessage({ idle: true });
  });
}

function next() {
  drawPictures();
  if (!ready || !jobs.length) return;
  var job = jobs.shift();
  var file = '/recipes/' + String(job.name).replace(/[^A-Za-z0-9_-]/g, '_') + '.json';
  try {
    Module.FS.writeFile(file, job.text);
    var fileText = allocateUTF8(file);
    var cacheText = allocateUTF8(cache);
    var count = Module._zuzod_render_sound(fileText, cacheText);
    Module._free(fileText);
    Module._free(cacheText);
    Module.FS.unlink(file);
    if (count < 0) {
      postMessage({ name: job.name, error: UTF8ToString(Module._zuzod_render_error()) });
    } else {
      var at = Module._zuzod_render_samples() >> 1;
      var samples = Module.HEAP16.slice(at, at + count);
      postMessage({ name: job.name, rate: Module._zuzod_render_rate(), channels: Module._zuzod_render_channels(),
                    samples: samples }, [samples.buffer]);
    }
  } catch (e) {
    postMessage({ name: job.name, error: String(e && e.message || e) });
  }
  store();
  // One render a turn, so new messages are taken in between.
  setTimeout(next, 0);
}

// A picture of the art ({art, path, width, height}) goes back at once as {art, width, height,
// pixels} (RGBA rows) or {art, error}; it is never waited for behind the sounds.
var pictures = [];
function drawPictures() {
  while (ready && pictures.length) {
    var job = pictures.shift();
    try {
      var pathText = allocateUTF8(job.path);
      var at = Module._zuzod_draw_art(pathText, job.width, job.height);
      Module._free(pathText);
      if (!at) {
        postMessage({ art: job.art, error: UTF8ToString(Module._zuzod_render_error()) });
        continue;
      }
      var width = Module._zuzod_art_width();
      var height = Module._zuzod_art_height();
      var pixels = Module.HEAPU8.slice(at, at + width * height * 4);
      postMessage({ art: job.art, width: width, height: height, pixels: pixels }, [pixels.buffer]);
    } catch (e) {
      postMessage({ art: job.art, error: String(e && e.message || e) });
    }
  }
}

self.onmessage = function (event) {
  var start = event.data;
  self.onmessage = function (later) {
    if (later.data.art) {
      pictures.push(later.data);
      drawPictures();
      return;
    }
    jobs.push(later.data);
    next();
  };
  self.Module = {
    noInitialRun: true,
    zuzodSoundWorker: true,
    print: function () {},
    printErr: function (text) { if (/^(zuzod: )?(warning|error): /.test(text)) console.warn('page worker: ' + text); },
    instantiateWasm: function (imports, done) {
      WebAssembly.instantiate(start.module, imports).then(function (instance) { done(instance, start.module); })
        .catch(function (e) { fail(String(e && e.message || e)); });
      return {};
    },
    getPreloadedPackage: function () { return start.data; },
    preRun: [function () {
      var FS = self.Module.FS;
      FS.mkdirTree('/recipes');
      FS.mkdirTree(cache);
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
        FS.mount(self.Module.IDBFS, {}, cache);
      } catch (e) {
        cache = '';  // rendered every time, as without a cache
        return;
      }
      self.Module.addRunDependency('zuzod-sound-cache');
      FS.syncfs(true, function (err) {
        if (err) cache = '';
        self.Module.removeRunDependency('zuzod-sound-cache');
      });
    }],
    onRuntimeInitialized: function () {
      ready = true;
      drawPictures();
      next();
    },
    onAbort: function (what) { fail('the page worker stopped: ' + what); },
  };
  try {
    importScripts('zuzod.js');
  } catch (e) {
    fail(String(e && e.message || e));
  }
};
