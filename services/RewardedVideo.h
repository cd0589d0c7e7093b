#pragma once
// Whether a rewarded video is ready to be shown. The advertising controller registers itself
// as the source; without one nothing is ever ready, so a lost throw ends the round.

#include <functional>

class RewardedVideo {
 public:
  static bool IsLoaded() { return source_ ? source_() : false; }
  static void SetSource(std::function<bool()> source) { source_ = std::move(source); }

 private:
  static inline std::function<bool()> source_;
};
