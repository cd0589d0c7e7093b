#pragma once
// A player made of code. It sees what a player sees and nothing else: the pictures the renderer
// drew in a frame (their names, where they were drawn, how they were turned, how big) and the
// time that passed since the frame before. From them it tells the target, the knives stuck in
// it, the obstacles and the knife waiting at the bottom, follows the target's turn, and taps
// when it judges the spot where the knife will land to be clear, the way its skill allows:
// - it decides now for a touch that lands a reaction time later (drawn around the skill's
//   mean with its spread) and aims for that moment by carrying the turn it sees forward;
// - it wants the arc the landing spot sweeps, from the touch until the knife arrives, to keep
//   the skill's clearance from anything on the rim; the longer it waits the less it asks;
// - now and then (the mistake rate, per knife) it throws without looking.
// It learns how fast a knife flies by watching its own throws.
//
// The bot never reads the game's objects: its only input is See(). Callers turn its decision
// into a tap through the same input path as a player's finger.

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "bot/BotSettings.h"
#include "platform/base/Math.h"
#include "platform/render/DrawnPicture.h"

namespace bot {

class Bot {
 public:
  Bot(const Skill& skill, const Looks& looks, float knifeSpeedGuess, std::uint64_t seed);

  // One frame's pictures, `dt` seconds after the previous frame's. Returns true when the finger
  // touches the screen now (at TapPoint()).
  bool See(float dt, std::span<const engine::DrawnPicture> pictures);
  engine::Vec2 TapPoint() const { return tapPoint_; }

  const Skill& skill() const { return skill_; }
  int taps() const { return taps_; }
  int blindTaps() const { return blindTaps_; }
  // Screen pixels per second of a thrown knife as last seen (the guess until then).
  float knifeSpeed() const { return knifeSpeed_; }

  // The free arc test at the heart of a decision, exposed for tests: whether the landing spot,
  // sweeping from `from` to `to` degrees in the target's own frame, keeps `clearance` degrees
  // from every rim object (relative angle and half width in degrees).
  struct RimObject {
    float angle;
    float halfWidth;
  };
  static bool ArcIsClear(float from, float to, std::span<const RimObject> rim, float clearance);

 private:
  // What this frame showed, read from the pictures.
  struct Seen {
    bool target = false;
    engine::Vec2 centre;
    float targetAngle = 0.0f;
    float targetHalfHeight = 0.0f;
    int looseKnives = 0;  // knives away from the target: the waiting one, or one in flight
    engine::Vec2 knife;   // the lowest of them
    float knifeWidth = 0.0f;
    int rimCount = 0;
    float rimRadius = 0.0f;  // mean distance of rim objects from the centre (0: none)
  };
  void Read(std::span<const engine::DrawnPicture> pictures, Seen& seen);
  bool JudgeClear(const Seen& seen) const;
  float DrawDelay();

  Skill skill_;
  Looks looks_;
  std::mt19937_64 random_;

  std::array<engine::Vec2, 64> rimPoints_{};  // this frame's rim objects: screen positions
  std::array<float, 64> rimWidths_{};         // and drawn widths
  std::array<RimObject, 64> rim_{};           // in the target's frame
  std::vector<Looks::Kind> kinds_;            // this frame's pictures, told apart

  double now_ = 0.0;
  Seen last_;
  bool hasLast_ = false;
  float omega_ = 0.0f;  // degrees per second, clockwise on screen
  float knifeSpeed_;

  // The knife in hand.
  bool ready_ = false;  // a knife rests at the bottom and this knife has not been thrown
  double readySince_ = 0.0;
  bool blind_ = false;  // this knife goes without looking
  bool tapPending_ = false;
  double tapAt_ = 0.0;
  bool thrown_ = false;  // tapped; waiting to see the knife leave
  double thrownAt_ = 0.0;
  engine::Vec2 restPoint_{};

  engine::Vec2 tapPoint_{540.0f, 1200.0f};
  int taps_ = 0;
  int blindTaps_ = 0;
};

}  // namespace bot
