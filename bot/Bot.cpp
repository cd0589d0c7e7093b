#include "bot/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bot {
namespace {

constexpr float kDegrees = 57.29577951308232f;
// A knife counts as resting when it moved less than this between two frames (pixels).
constexpr float kStill = 0.5f;
// Anything nearer the target's centre than this many of its half heights is on its rim; the
// knife waiting at the bottom is many times further away.
constexpr float kRimReach = 1.5f;
// A touch the game did not take (the knife was not ready for it) is given up after this long.
constexpr double kTouchTimeout = 0.3;

// An angle in (-180, 180].
float Wrap180(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

// An angle in [0, 360).
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

double Uniform(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace

Bot::Bot(const Skill& skill, const Looks& looks, float knifeSpeedGuess, std::uint64_t seed)
    : skill_(skill), looks_(looks), random_(seed), knifeSpeed_(knifeSpeedGuess) {
  kinds_.reserve(256);
}

bool Bot::ArcIsClear(float from, float to, std::span<const RimObject> rim, float clearance) {
  const float lo = std::min(from, to);
  const float length = std::fabs(to - from);
  for (const RimObject& o : rim) {
    float distance = 0.0f;
    if (length < 360.0f) {
      const float d = Wrap360(o.angle - lo);
      distance = d <= length ? 0.0f : std::min(d - length, 360.0f - d);
    }
    if (distance - o.halfWidth < clearance) return false;
  }
  return true;
}

void Bot::Read(std::span<const engine::DrawnPicture> pictures, Seen& seen) {
  // Each picture is told apart once; the list keeps its room from frame to frame.
  // A frame shows few distinct sprites many times over (the stuck knives), and a sprite's name
  // is one string in the sprite library, so within this frame the same characters at the same
  // place are the same name: those are told apart once. The table starts empty every frame.
  kinds_.clear();
  struct Known {
    const char* data;
    std::size_t size;
    Looks::Kind kind;
  };
  std::array<Known, 8> known;
  std::size_t knownCount = 0, nextSlot = 0;
  for (const engine::DrawnPicture& p : pictures) {
    const Known* hit = nullptr;
    for (std::size_t k = 0; k < knownCount; ++k)
      if (known[k].data == p.sprite.data() && known[k].size == p.sprite.size()) {
        hit = &known[k];
        break;
      }
    if (hit) {
      kinds_.push_back(hit->kind);
      continue;
    }
    const Looks::Kind kind = looks_.Classify(p.sprite);
    kinds_.push_back(kind);
    known[nextSlot] = {p.sprite.data(), p.sprite.size(), kind};
    nextSlot = (nextSlot + 1) % known.size();
    knownCount = std::min(knownCount + 1, known.size());
  }
  float biggest = 0.0f;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const engine::DrawnPicture& p = pictures[i];
    if (kinds_[i] != Looks::Kind::Target || p.size.y <= biggest) continue;
    biggest = p.size.y;
    seen.target = true;
    seen.centre = p.position;
    seen.targetAngle = p.angle;
    seen.targetHalfHeight = p.size.y * 0.5f;
  }
  if (!seen.target) return;
  float radiusSum = 0.0f;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const engine::DrawnPicture& p = pictures[i];
    const Looks::Kind kind = kinds_[i];
    if (kind != Looks::Kind::Knife && kind != Looks::Kind::Obstacle) continue;
    const float distance = (p.position - seen.centre).Length();
    if (distance < kRimReach * seen.targetHalfHeight) {
      if (seen.rimCount < static_cast<int>(rimPoints_.size())) {
        rimPoints_[seen.rimCount] = p.position;
        rimWidths_[seen.rimCount] = p.size.x;
        ++seen.rimCount;
        radiusSum += distance;
      }
    } else if (kind == Looks::Kind::Knife) {
      if (seen.looseKnives++ == 0 || p.position.y > seen.knife.y) {
        seen.knife = p.position;
        seen.knifeWidth = p.size.x;
      }
    }
  }
  if (seen.rimCount > 0) seen.rimRadius = radiusSum / static_cast<float>(seen.rimCount);
}

bool Bot::JudgeClear(const Seen& seen) const {
  const float radius = seen.rimRadius > 0.0f ? seen.rimRadius : seen.targetHalfHeight;
  const float landing = seen.centre.y + radius;
  const float flight = std::max(0.0f, seen.knife.y - landing) / knifeSpeed_;
  const float start = skill_.reactionMean;
  const float arrive = start + flight;
  // A point fixed on the target at angle b shows on screen at b plus the target's turn; the
  // landing spot is straight below the centre (90 degrees, clockwise from the right).
  const float from = 90.0f - seen.targetAngle - omega_ * start;
  const float to = 90.0f - seen.targetAngle - omega_ * arrive;

  std::array<RimObject, 64> rim{};
  for (int i = 0; i < seen.rimCount; ++i) {
    const engine::Vec2 d = rimPoints_[i] - seen.centre;
    const float angle = std::atan2(d.y, d.x) * kDegrees - seen.targetAngle;
    const float halfWidth = std::atan((rimWidths_[i] + seen.knifeWidth) * 0.5f / radius) * kDegrees;
    rim[i] = {Wrap180(angle), halfWidth};
  }

  const float waited = static_cast<float>(now_ - readySince_);
  float ask = skill_.clearance;
  if (waited > skill_.patience) ask *= std::max(0.0f, 1.0f - (waited - skill_.patience) / skill_.patience);
  return ArcIsClear(from, to, std::span<const RimObject>(rim.data(), static_cast<std::size_t>(seen.rimCount)), ask);
}

float Bot::DrawDelay() {
  // Box and Muller's pair from two even draws: the same seed gives the same delays everywhere.
  const double u1 = std::max(Uniform(random_), 1e-12);
  const double u2 = Uniform(random_);
  const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  return std::max(0.0f, skill_.reactionMean + skill_.reactionSpread * static_cast<float>(z));
}

bool Bot::See(float dt, std::span<const engine::DrawnPicture> pictures) {
  now_ += dt;
  Seen seen;
  Read(pictures, seen);
  if (!seen.target) {
    // No round on the screen: whatever was in hand is gone.
    hasLast_ = false;
    ready_ = tapPending_ = thrown_ = false;
    return false;
  }
  const bool had = hasLast_;
  const Seen before = last_;
  last_ = seen;
  hasLast_ = true;
  if (!had || dt <= 0.0f) return false;

  omega_ = Wrap180(seen.targetAngle - before.targetAngle) / dt;

  const bool oneKnife = seen.looseKnives == 1 && before.looseKnives == 1;
  const float rise = before.knife.y - seen.knife.y;
  if (oneKnife && rise > kStill && restPoint_.y > 0.0f && seen.knife.y < restPoint_.y - kStill)
    knifeSpeed_ = rise / dt;  // a knife in flight, above where knives wait
  const bool still = oneKnife && std::fabs(rise) < kStill && std::fabs(before.knife.x - seen.knife.x) < kStill;

  if (thrown_) {
    if (!still) {
      thrown_ = false;  // it left
      ready_ = false;
    } else if (now_ - thrownAt_ > kTouchTimeout) {
      thrown_ = false;  // the game did not take the touch: judge again
    }
    return false;
  }
  if (!still) {
    ready_ = tapPending_ = false;
    return false;
  }
  if (!ready_) {
    ready_ = true;
    readySince_ = now_;
    restPoint_ = seen.knife;
    blind_ = Uniform(random_) < skill_.mistakeRate;
  }
  if (!tapPending_ && (blind_ || JudgeClear(seen))) {
    tapPending_ = true;
    tapAt_ = now_ + DrawDelay();
    if (blind_) ++blindTaps_;
  }
  if (tapPending_ && now_ + 1e-9 >= tapAt_) {
    tapPending_ = false;
    thrown_ = true;
    thrownAt_ = now_;
    ++taps_;
    tapPoint_ = {seen.knife.x, (seen.knife.y + seen.centre.y) * 0.5f};
    return true;
  }
  return false;
}

}  // namespace bot
