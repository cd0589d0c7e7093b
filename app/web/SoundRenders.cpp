// What the page's worker calls (sounds and pictures) (app/web/page-worker.js, started by
// platform/sound/web/PageSoundWorker.cpp): the worker runs this same program, compiled once for
// the page and handed to it, without its main, so the game's sounds are rendered off the page's
// thread and no frame waits for the music loop. The worker writes each recipe the page sends to
// /recipes/NAME.json and calls zuzod_render_sound; the samples go back to the page, and the
// render is kept in /cache, a folder of IndexedDB, so the next visit reads it instead of
// rendering it again (the cache key is the recipe's text and the synthesiser's fingerprint, as
// on the desktop). It draws the art's pictures too (zuzod_draw_art), from the same packed
// assets, for platform/render/web/PageArtWorker.cpp.

#include <cstdint>
#include <cstdio>
#include <emscripten/emscripten.h>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/sdl/SvgRasterizer.h"
#include "platform/sound/synth/SoundLibrary.h"

namespace {

engine::AudioClipPtr gLast;  // the last render, until the next call
std::string gError;
SDL_Surface* gPicture = nullptr;  // the last picture drawn, until the next call

}  // namespace

extern "C" {

// Renders /recipes/NAME.json through the cache folder (empty: no cache) and returns the sample
// count, or -1 with the reason in zuzod_render_error. The samples stay at zuzod_render_samples
// until the next call.
EMSCRIPTEN_KEEPALIVE int zuzod_render_sound(const char* recipeFile, const char* cacheFolder) {
  gLast.reset();
  gError.clear();
  try {
    gLast = engine::synth::LoadSound(recipeFile, cacheFolder);
    return static_cast<int>(gLast->Samples().size());
  } catch (const std::exception& e) {
    gError = e.what();
    return -1;
  }
}
EMSCRIPTEN_KEEPALIVE const std::int16_t* zuzod_render_samples() { return gLast ? gLast->Samples().data() : nullptr; }
EMSCRIPTEN_KEEPALIVE int zuzod_render_rate() { return gLast ? gLast->SampleRate() : 0; }
EMSCRIPTEN_KEEPALIVE int zuzod_render_channels() { return gLast ? gLast->Channels() : 0; }
EMSCRIPTEN_KEEPALIVE const char* zuzod_render_error() { return gError.c_str(); }

// Draws the SVG at `path` (the packed assets) at `width` x `height` as RGBA rows without
// padding, as SvgRasterizer draws it on the page's thread; returns the pixels (kept until the
// next call) or null with the reason in zuzod_render_error.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zuzod_draw_art(const char* path, int width, int height) {
  if (gPicture) SDL_FreeSurface(gPicture);
  gPicture = nullptr;
  gError.clear();
  SDL_Surface* drawn = engine::SvgRasterizer::Rasterise(path, width, height, gError);
  if (!drawn) return nullptr;
  gPicture = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!gPicture || gPicture->pitch != gPicture->w * 4) {
    gError = std::string(path) + ": cannot convert the picture (" + SDL_GetError() + ")";
    return nullptr;
  }
  return static_cast<const std::uint8_t*>(gPicture->pixels);
}
EMSCRIPTEN_KEEPALIVE int zuzod_art_width() { return gPicture ? gPicture->w : 0; }
EMSCRIPTEN_KEEPALIVE int zuzod_art_height() { return gPicture ? gPicture->h : 0; }
}
