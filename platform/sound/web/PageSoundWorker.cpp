// DEPENDENCIES: the page's worker (app/web/page-worker.js, running app/web/SoundRenders.cpp), a Web Worker.
// LIMITATIONS: only in a page (a browser with workers); the driver under node has none and renders on its own thread.
#include "platform/sound/web/PageSoundWorker.h"

#include <cstdint>
#include <emscripten/emscripten.h>
#include <vector>

// The page's side, in Module.zuzodSounds (page-pre.js starts the worker, Module.zuzodWorker):
// the sounds it sent back by name, whether it failed. The worker answers each recipe with
// {name, rate, channels, samples} (an Int16Array) or {name, error}.
// clang-format off
EM_JS(int, zuzod_sound_worker_render, (const char* name, const char* text), {
  var w = Module['zuzodWorker'] ? Module['zuzodWorker']() : null;
  if (!w) return 0;
  w.asked++;
  w.worker.postMessage({name: UTF8ToString(name), text: UTF8ToString(text)});
  return 1;
});

// The sound's sample count once it is back, -1 while it is not, -2 when it will not come.
EM_JS(int, zuzod_sound_worker_poll, (const char* name), {
  var w = Module['zuzodSounds'];
  if (!w) return -2;
  var m = w.done[UTF8ToString(name)];
  if (!m) return w.failed ? -2 : -1;
  if (m.error || !m.samples) return -2;
  return m.samples.length;
});

EM_JS(void, zuzod_sound_worker_take, (const char* name, int16_t* out, int* rate, int* channels), {
  var w = Module['zuzodSounds'];
  var key = UTF8ToString(name);
  var m = w.done[key];
  delete w.done[key];
  HEAP16.set(m.samples, out >> 1);
  HEAP32[rate >> 2] = m.rate;
  HEAP32[channels >> 2] = m.channels;
});

EM_JS(void, zuzod_sound_worker_finish, (), {
  var w = Module['zuzodSounds'];
  if (w) w.finished = true;
});
// clang-format on

namespace engine::sound_worker {

bool Render(const std::string& name, const std::string& recipeText) {
  return zuzod_sound_worker_render(name.c_str(), recipeText.c_str()) != 0;
}

Outcome Take(const std::string& name, std::optional<AudioClip>& clip) {
  const int count = zuzod_sound_worker_poll(name.c_str());
  if (count == -1) return Outcome::Waiting;
  if (count < 0) return Outcome::Failed;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  int rate = 0;
  int channels = 0;
  zuzod_sound_worker_take(name.c_str(), samples.data(), &rate, &channels);
  if (rate <= 0 || channels < 1 || channels > 2 || samples.size() % static_cast<std::size_t>(channels) != 0)
    return Outcome::Failed;
  clip.emplace(name, rate, channels, std::move(samples));
  return Outcome::Done;
}

void Finish() { zuzod_sound_worker_finish(); }

}  // namespace engine::sound_worker
