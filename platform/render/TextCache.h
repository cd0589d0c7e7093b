#pragma once
// The rule both render devices keep their text textures by, so a long run (a countdown that
// shows a new text every second for hours) holds a bounded number of them: once more than
// kEntryLimit texts are kept, those not drawn for kIdleFrames are forgotten at the next sweep,
// and the device's text generation rises so that holders look theirs up again.

#include <cstdint>
#include <iterator>

namespace engine::text_cache {

inline constexpr std::size_t kEntryLimit = 512;
inline constexpr std::uint64_t kIdleFrames = 300;
// Frames between two sweeps; a sweep walks every entry.
inline constexpr std::uint64_t kSweepEvery = 60;

// Forgets the idle entries of `texts` (a map of TextKey to a pointer with a `lastUsed` frame),
// calling `release` on each first. Returns true when any went.
template <class Map, class Release>
bool ForgetIdle(Map& texts, std::uint64_t frame, Release&& release) {
  if (texts.size() <= kEntryLimit) return false;
  bool forgot = false;
  for (auto it = texts.begin(); it != texts.end();) {
    if (!it->second || frame - it->second->lastUsed > kIdleFrames) {
      if (it->second) release(*it->second);
      it = texts.erase(it);
      forgot = true;
    } else {
      ++it;
    }
  }
  return forgot;
}

}  // namespace engine::text_cache
