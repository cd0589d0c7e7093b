#pragma once
// A small particle effect: bursts of particles thrown from the object's position in a circle
// or a cone, flying under gravity, changing colour and size over their life, drawn as a sprite
// or a soft dot. The game's hit sparks, coin bursts and boss explosions are these.
//
// Particles live in a buffer of maxParticles reserved when the component is created, so
// playing and steady frames allocate nothing; a burst that would overflow it is cut short.
// They move in world space (moving the object later does not drag them along) and are
// simulated in OnUpdate with Time::DeltaTime(), drawing every random value from
// engine::Random, so a fixed frame time and seed repeat an effect exactly. Deactivating the
// object (or disabling the component) ends every particle at once.
//
// Orientation: the cone opens around the object's up direction; a half turn about x (Euler
// angles (180, 0, 0)) points it down, as the orthographic view of that turn would.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/BlockPool.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

// A value drawn uniformly from [min, max] for each particle.
struct RandomRange {
  float min = 0.0f;
  float max = 0.0f;
};

class ParticleSystem : public Renderer {
 public:
  // `count` particles at `time` seconds into each cycle of the effect.
  struct Burst {
    float time = 0.0f;
    int count = 10;
  };
  enum class Shape : std::uint8_t {
    Circle,  // all around, from within shapeRadius of the centre, outwards
    Cone,    // within shapeAngle either side of up, from a base 2 * shapeRadius wide
  };
  struct Particle {
    Vec2 position;  // world
    Vec2 velocity;  // world units per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;      // world units across, at the start
    float rotation = 0.0f;  // degrees, counter-clockwise
    float angularVelocity = 0.0f;
  };

  // --- one cycle of the effect ---
  float duration = 1.0f;  // seconds; bursts later than this never fire
  bool loop = false;      // start the cycle again when it ends
  bool playOnEnable = false;
  RandomRange startLifetime{0.5f, 0.8f};  // seconds
  RandomRange startSpeed{2.0f, 4.0f};     // world units per second
  RandomRange startSize{0.15f, 0.25f};    // world units across
  RandomRange startRotation{0.0f, 0.0f};  // degrees, added to the object's angle
  RandomRange angularVelocity{0.0f, 0.0f};
  Color startColor = Color::White();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of life (lerped over it)
  float endSize = 1.0f;                    // size at the end of life, as a factor of the start
  Vec2 gravity{0.0f, 0.0f};                // world units per second squared
  std::vector<Burst> bursts{{0.0f, 12}};

  // --- where particles start ---
  Shape shape = Shape::Circle;
  float shapeAngle = 25.0f;  // degrees either side of the cone's axis
  float shapeRadius = 0.0f;  // world units

  // --- drawing ---
  const Sprite* sprite = nullptr;  // null: a soft round dot
  BlendMode blend = BlendMode::Alpha;
  int maxParticles = 64;

  // Starts a cycle now (bursts at time 0 fire at once). Playing again while particles are
  // alive adds the new ones to them, within maxParticles. Does nothing while the component is
  // not active and enabled.
  void Play();
  // Stops emitting; living particles finish their lives.
  void Stop();
  // Ends every particle now.
  void Clear();
  // From Play until the cycle ended (or Stop) and the last particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // How long the effect's particles can live: the upper end of startLifetime. Whoever plays
  // an effect waits this long before taking it back.
  float startLifetimeMultiplier() const { return startLifetime.max; }

  std::size_t particleCount() const { return particles_.size(); }
  std::size_t particleCapacity() const { return particles_.capacity(); }
  std::span<const Particle> particles() const { return particles_; }

  // Advances the effect by `dt` seconds; OnUpdate calls it with Time::DeltaTime().
  void Simulate(float dt);

  void OnCreate() override;
  void OnUpdate() override;
  void Draw(RenderDevice& device, const Camera& camera) override;

  static constexpr int kDotSegments = 12;

 protected:
  void OnRendererEnable() override;
  void OnRendererDisable() override;

 private:
  void Reserve();
  void FireBursts(float after, float upTo);
  void Emit(int count);

  // From the engine's block pool: a stage's effects take the buffers the last stage's left.
  // (The vertices of a draw are one buffer for all effects, as they draw one at a time.)
  std::vector<Particle, block_pool::Allocator<Particle>> particles_;
  float time_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
