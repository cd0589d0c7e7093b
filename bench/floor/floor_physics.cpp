// The floor of the physics step: plain Box2D doing the step a stage in play asks for, as well as
// the library can. The target is one kinematic body turning at 3 degrees a step that carries
// its circle and the 16 things on its rim as fixtures of its own (stuck knives and obstacles
// solid, coins sensors); the knife in flight is one body with a sensor moving up 0.3 a step,
// starting again below once past the target, and Box2D's own contact manager reports what the
// knife begins to touch. It is honest because the game's step (figures' "physics step" row)
// moves the same shapes the same way and finds the same entries; giving every rim object a body
// of its own, syncing transforms and running a trigger pass of its own are the game's choices.
// Box2D's step profile is left out here as the game leaves it out (platform/physics), so
// neither side pays for the clock.
//
//   floor_physics STEPS      prints the median and 99th percentile of a step in microseconds

#include <algorithm>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(__linux__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace {

constexpr float kStep = 0.02f;
constexpr float kPi = 3.14159265358979f;

// Counts what the knife begins to touch, as the game's trigger entries are counted.
struct Entries final : b2ContactListener {
  long count = 0;
  void BeginContact(b2Contact*) override { ++count; }
};

b2Vec2 Rotate(b2Vec2 v, float degrees) {
  const float r = degrees * kPi / 180.0f;
  return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
  b2World world(b2Vec2(0.0f, -9.81f));
  Entries entries;
  world.SetContactListener(&entries);

  b2BodyDef targetDef;
  targetDef.type = b2_kinematicBody;
  targetDef.position = {0.0f, 2.0f};
  targetDef.angularVelocity = 3.0f * kPi / 180.0f / kStep;
  b2Body* target = world.CreateBody(&targetDef);
  b2CircleShape circle;
  circle.m_radius = 1.0f;
  target->CreateFixture(&circle, 1.0f);
  for (int i = 0; i < 16; ++i) {
    const float angle = 360.0f / 16.0f * static_cast<float>(i);
    const b2Vec2 at = Rotate({0.0f, -1.4f}, angle);
    b2FixtureDef def;
    def.density = 1.0f;
    b2PolygonShape box;
    b2EdgeShape edges[2];
    switch (i % 3) {
      case 0:  // a stuck knife
        box.SetAsBox(0.1f, 0.6f, at, angle * kPi / 180.0f);
        def.shape = &box;
        target->CreateFixture(&def);
        break;
      case 1: {  // an obstacle on the rim: two edges
        const b2Vec2 p[3] = {at + Rotate({-0.3f, 0.0f}, angle), at + Rotate({0.0f, 0.3f}, angle),
                             at + Rotate({0.3f, 0.0f}, angle)};
        for (int e = 0; e < 2; ++e) {
          edges[e].SetTwoSided(p[e], p[e + 1]);
          def.shape = &edges[e];
          target->CreateFixture(&def);
        }
        break;
      }
      default:  // a coin
        box.SetAsBox(0.2f, 0.2f, at, angle * kPi / 180.0f);
        def.shape = &box;
        def.isSensor = true;
        target->CreateFixture(&def);
    }
  }

  // Dynamic, so that Box2D makes its contacts with the kinematic target; it flies by its
  // velocity, not by gravity.
  b2BodyDef knifeDef;
  knifeDef.type = b2_dynamicBody;
  knifeDef.position = {0.0f, -4.0f};
  knifeDef.gravityScale = 0.0f;
  knifeDef.linearVelocity = {0.0f, 0.3f / kStep};
  knifeDef.allowSleep = false;
  b2Body* knife = world.CreateBody(&knifeDef);
  b2PolygonShape blade;
  blade.SetAsBox(0.1f, 0.6f);
  b2FixtureDef bladeDef;
  bladeDef.shape = &blade;
  bladeDef.isSensor = true;
  bladeDef.density = 1.0f;
  knife->CreateFixture(&bladeDef);

  auto step = [&] {
    if (knife->GetPosition().y > 4.0f) knife->SetTransform({0.0f, -4.0f}, 0.0f);
    world.Step(kStep, 8, 3);
  };
  for (int i = 0; i < 2000; ++i) step();  // warm: every list at its working size
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(steps));
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < steps; ++i) {
    const auto start = Clock::now();
    step();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(us.begin(), us.end());
  std::printf("%f %f %ld\n", us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)], entries.count);
  return entries.count > 0 ? 0 : 1;
}
