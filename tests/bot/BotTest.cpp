// The bot: its decisions come from the pictures it is shown and from nothing else.

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include "bot/Bot.h"

namespace {

using engine::DrawnPicture;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kCentre{540.0f, 600.0f};
constexpr float kRadius = 300.0f;

bot::Skill Steady() {
  bot::Skill s;
  s.name = "steady";
  s.reactionMean = 0.2f;
  s.reactionSpread = 0.0f;
  s.clearance = 15.0f;
  s.mistakeRate = 0.0f;
  s.patience = 30.0f;
  return s;
}

// A frame as the renderer would list it: the target turned by `turn` degrees, knives stuck at
// `stuck` (degrees in the target's own frame, clockwise from its right) and a knife waiting.
std::vector<DrawnPicture> Frame(float turn, const std::vector<float>& stuck, bool extras = false) {
  std::vector<DrawnPicture> pictures;
  if (extras) pictures.push_back({"backdrop", {540.0f, 960.0f}, {1080.0f, 1920.0f}, 0.0f});
  pictures.push_back({"target_log", kCentre, {2.0f * kRadius, 2.0f * kRadius}, turn});
  for (float a : stuck) {
    const float r = (a + turn) * 3.14159265f / 180.0f;
    pictures.push_back(
        {"knife_kitchen", kCentre + Vec2{std::cos(r), std::sin(r)} * kRadius, {40.0f, 230.0f}, a + turn - 90.0f});
  }
  if (extras) pictures.push_back({"particle_wood_chip", {500.0f, 800.0f}, {20.0f, 20.0f}, 12.0f});
  pictures.push_back({"knife_kitchen", {540.0f, 1500.0f}, {40.0f, 230.0f}, 0.0f});
  return pictures;
}

// The frames at which the bot taps, over `frames` frames of a target turning at `speed`.
std::vector<int> TapFrames(bot::Bot& b, float speed, const std::vector<float>& stuck, int frames, bool extras = false) {
  std::vector<int> taps;
  for (int i = 0; i < frames; ++i) {
    const auto pictures = Frame(speed * kFrame * static_cast<float>(i), stuck, extras);
    if (b.See(kFrame, pictures)) taps.push_back(i);
  }
  return taps;
}

TEST(Bot, TapsOnlyWhenTheLandingSpotIsClear) {
  const struct {
    const char* why;
    float speed;
    std::vector<float> stuck;
    bool atOnce;  // decides on the first frame the knife rests, so the finger lands 0.2 s later
  } cases[] = {
      {"an empty target is always clear", 0.0f, {}, true},
      {"a knife straight above the centre leaves the bottom free", 0.0f, {270.0f}, true},
      {"a knife right at the landing spot", 0.0f, {90.0f}, false},
      {"a knife inside the clearance", 0.0f, {100.0f}, false},
      {"a knife that has just turned past the spot", 200.0f, {150.0f}, true},
      {"a knife that will turn onto the spot while the knife is on its way", 200.0f, {40.0f}, false},
  };
  for (const auto& c : cases) {
    bot::Bot b(Steady(), bot::Looks{}, 4000.0f, 1);
    const std::vector<int> taps = TapFrames(b, c.speed, c.stuck, 20);
    EXPECT_EQ(!taps.empty() && taps.front() == 13, c.atOnce) << c.why;
  }
}

TEST(Bot, TheTouchComesAReactionTimeAfterTheKnifeRests) {
  bot::Bot b(Steady(), bot::Looks{}, 4000.0f, 1);
  const std::vector<int> taps = TapFrames(b, 0.0f, {}, 40);
  ASSERT_FALSE(taps.empty());
  // Frame 1 is the first that shows the knife still; 0.2 s (12 frames) later the finger lands.
  EXPECT_EQ(taps.front(), 13);
  EXPECT_EQ(taps.size(), 1u) << "one touch per knife: it waits to see the knife leave";
}

TEST(Bot, DecisionsDependOnlyOnThePictures) {
  bot::Skill skill = Steady();
  skill.reactionSpread = 0.06f;
  skill.mistakeRate = 0.3f;
  // Two bots with the same seed, one also shown pictures that mean nothing to it, see the same
  // play: they decide the same frames. A different seed draws other reaction times.
  bot::Bot a(skill, bot::Looks{}, 4000.0f, 9), same(skill, bot::Looks{}, 4000.0f, 9),
      other(skill, bot::Looks{}, 4000.0f, 10);
  std::vector<int> fromA, fromSame, fromOther;
  for (int knife = 0; knife < 6; ++knife) {
    // Each knife: a few frames with the knife resting, then it leaves (a frame without it).
    for (int i = 0; i < 40; ++i) {
      const float turn = 90.0f * static_cast<float>(knife * 40 + i) * kFrame;
      const int frame = knife * 40 + i;
      std::vector<float> rim;
      for (int k = 0; k < knife; ++k) rim.push_back(static_cast<float>(k) * 61.0f);
      const auto plain = i < 38 ? Frame(turn, rim) : std::vector<DrawnPicture>{};
      const auto noisy = i < 38 ? Frame(turn, rim, true) : std::vector<DrawnPicture>{};
      if (a.See(kFrame, plain)) fromA.push_back(frame);
      if (same.See(kFrame, noisy)) fromSame.push_back(frame);
      if (other.See(kFrame, plain)) fromOther.push_back(frame);
    }
  }
  EXPECT_FALSE(fromA.empty());
  EXPECT_EQ(fromA, fromSame);
  EXPECT_NE(fromA, fromOther);
}

// A frame's pictures are told apart by their whole sprite name, even where two names share
// their characters' storage (one a prefix of the other), and with more distinct names in the
// frame than the bot remembers at once.
TEST(Bot, NamesSharingTheirCharactersAreToldApartByTheWholeName) {
  const std::string storage = "knife_kitchen";
  const std::string_view knife(storage);               // a knife
  const std::string_view notKnife(storage.data(), 5);  // "knife": no picture the bot knows
  std::vector<std::string> others;
  for (int i = 0; i < 12; ++i) others.push_back("leaf_" + std::to_string(i));
  auto onRim = [](std::string_view sprite, float a) {
    const float r = a * 3.14159265f / 180.0f;
    return DrawnPicture{sprite, kCentre + Vec2{std::cos(r), std::sin(r)} * kRadius, {40.0f, 230.0f}, a - 90.0f};
  };
  const struct {
    const char* why;
    bool knifeFirst;  // the real knife above the centre drawn before the one at the landing spot
    std::string_view atLandingSpot;
    bool taps;
  } cases[] = {
      {"\"knife\" at the spot after a knife with its characters", true, notKnife, true},
      {"a knife at the spot after \"knife\" with its characters", false, knife, false},
  };
  for (const auto& c : cases) {
    std::vector<DrawnPicture> pictures;
    for (const std::string& o : others) pictures.push_back({o, {100.0f, 1800.0f}, {10.0f, 10.0f}, 0.0f});
    pictures.push_back({"target_log", kCentre, {2.0f * kRadius, 2.0f * kRadius}, 0.0f});
    const DrawnPicture above = onRim(c.knifeFirst ? knife : notKnife, 270.0f);
    const DrawnPicture spot = onRim(c.atLandingSpot, 90.0f);
    pictures.push_back(above);
    pictures.push_back(spot);
    pictures.push_back({knife, {540.0f, 1500.0f}, {40.0f, 230.0f}, 0.0f});
    bot::Bot b(Steady(), bot::Looks{}, 4000.0f, 1);
    bool tapped = false;
    for (int i = 0; i < 20; ++i) tapped = b.See(kFrame, pictures) || tapped;
    EXPECT_EQ(tapped, c.taps) << c.why;
  }
}

TEST(Bot, LearnsTheKnifeSpeedByWatchingAThrow) {
  bot::Bot b(Steady(), bot::Looks{}, 1000.0f, 1);
  TapFrames(b, 0.0f, {}, 20);
  // The knife flies up at 2400 px/s.
  for (int i = 1; i <= 5; ++i) {
    auto pictures = Frame(0.0f, {});
    pictures.back().position.y -= 2400.0f * kFrame * static_cast<float>(i);
    b.See(kFrame, pictures);
  }
  EXPECT_NEAR(b.knifeSpeed(), 2400.0f, 1.0f);
}

TEST(Bot, ArcIsClear) {
  using Rim = bot::Bot::RimObject;
  const struct {
    const char* why;
    float from, to;
    std::vector<Rim> rim;
    float clearance;
    bool clear;
  } cases[] = {
      {"nothing on the rim", 80.0f, 100.0f, {}, 20.0f, true},
      {"inside the swept arc", 80.0f, 100.0f, {{90.0f, 2.0f}}, 0.0f, false},
      {"far enough before it", 80.0f, 100.0f, {{50.0f, 5.0f}}, 20.0f, true},
      {"just too near", 80.0f, 100.0f, {{50.0f, 5.0f}}, 26.0f, false},
      {"swept backwards", 100.0f, 80.0f, {{125.0f, 2.0f}}, 20.0f, true},
      {"across the wrap", 350.0f, 370.0f, {{5.0f, 1.0f}}, 0.0f, false},
      {"a whole turn meets everything", 0.0f, 400.0f, {{200.0f, 1.0f}}, 0.0f, false},
  };
  for (const auto& c : cases) EXPECT_EQ(bot::Bot::ArcIsClear(c.from, c.to, c.rim, c.clearance), c.clear) << c.why;
}

}  // namespace
