// The recording backend over a long run: it keeps the most recent plays, within a bound, and
// still tells its listener about every one.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/sound/null/NullAudioBackend.h"

namespace engine {
namespace {

TEST(NullAudioBackend, AnHourOfPlaysKeepsTheMostRecentWithinTheBoundAndTellsEveryOne) {
  NullAudioBackend backend;
  int heard = 0;
  backend.SetPlayListener([&](const NullPlay&) { ++heard; });
  const auto clip = std::make_shared<const AudioClip>("hitCoin", 1000, 2, std::vector<std::int16_t>(2, 0));
  const int plays = 3 * static_cast<int>(NullAudioBackend::kKeptPlays) + 7;
  VoiceId last{};
  for (int i = 0; i < plays; ++i) {
    last = backend.StartVoice(clip, VoiceStart{"SoundManager", 1.0f, 1.0f, false, true});
    backend.Update(0.01);
    ASSERT_LE(backend.Plays().size(), NullAudioBackend::kKeptPlays);
  }
  EXPECT_EQ(heard, plays);
  ASSERT_FALSE(backend.Plays().empty());
  EXPECT_EQ(backend.Plays().back().voice, last) << "the newest play is always kept";
  EXPECT_GE(backend.Plays().size(), NullAudioBackend::kKeptPlays / 2);
}

}  // namespace
}  // namespace engine
