// DEPENDENCIES: the page's worker (app/web/page-worker.js, started by page-pre.js), which runs this same program and draws with SDL2_image there.
// LIMITATIONS: only in a page with workers; pictures come back a frame or more later, so a picture needed at once is drawn on the page's thread.
#include "platform/render/web/PageArtWorker.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>

// The worker's answers are kept in Module.zuzodSounds.art by number: {art, width, height,
// pixels} (RGBA, rows without padding) or {art, error}.
// clang-format off
EM_JS(int, zuzod_art_worker_ask, (const char* path, int width, int height), {
  var w = Module['zuzodWorker'] ? Module['zuzodWorker']() : null;
  if (!w) return 0;
  w.nextArt = (w.nextArt || 0) + 1;
  w.artAsked++;
  w.worker.postMessage({art: w.nextArt, path: UTF8ToString(path), width: width, height: height});
  return w.nextArt;
});

// 1 when picture `number` is back drawn (its size written out), 0 while it is not, -1 when it
// will not come (its reason kept for zuzod_art_worker_error).
EM_JS(int, zuzod_art_worker_poll, (int number, int* width, int* height), {
  var w = Module['zuzodSounds'];
  if (!w) return -1;
  var m = w.art[number];
  if (!m) return w.failed || !w.worker ? -1 : 0;
  if (m.error || !m.pixels) return -1;
  HEAP32[width >> 2] = m.width;
  HEAP32[height >> 2] = m.height;
  return 1;
});

EM_JS(void, zuzod_art_worker_copy, (int number, uint8_t* out), {
  var w = Module['zuzodSounds'];
  var m = w.art[number];
  delete w.art[number];
  HEAPU8.set(m.pixels, out);
});

EM_JS(char*, zuzod_art_worker_error, (int number), {
  var w = Module['zuzodSounds'];
  var m = w && w.art[number];
  if (w) delete w.art[number];
  return allocateUTF8(m && m.error ? String(m.error) : (w && w.failed) || "the page's worker has stopped");
});

EM_JS(void, zuzod_art_worker_drop, (int number), {
  var w = Module['zuzodSounds'];
  if (!w) return;
  if (w.art[number]) { delete w.art[number]; return; }
  w.dropped = w.dropped || {};
  w.dropped[number] = true;
});
// clang-format on

namespace engine::art_worker {

int Ask(const std::string& path, int width, int height) { return zuzod_art_worker_ask(path.c_str(), width, height); }

Outcome Take(int number, SDL_Surface*& surface, std::string& error) {
  int width = 0;
  int height = 0;
  const int state = zuzod_art_worker_poll(number, &width, &height);
  if (state == 0) return Outcome::Waiting;
  if (state < 0 || width <= 0 || height <= 0) {
    char* why = zuzod_art_worker_error(number);
    error = why ? why : "";
    std::free(why);
    return Outcome::Failed;
  }
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot make a surface (") + SDL_GetError() + ")";
    zuzod_art_worker_drop(number);
    return Outcome::Failed;
  }
  if (surface->pitch == width * 4) {
    zuzod_art_worker_copy(number, static_cast<std::uint8_t*>(surface->pixels));
  } else {
    auto* rows = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(width) * 4 * height));
    zuzod_art_worker_copy(number, rows);
    for (int y = 0; y < height; ++y)
      std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                  rows + static_cast<std::size_t>(y) * width * 4, static_cast<std::size_t>(width) * 4);
    std::free(rows);
  }
  return Outcome::Done;
}

void Drop(int number) { zuzod_art_worker_drop(number); }

}  // namespace engine::art_worker
