#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/engine/Access.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace engine {
namespace {

constexpr int kDotVertices = ParticleSystem::kDotSegments * 3;
constexpr int kQuadVertices = 6;
constexpr std::size_t kFirstDrawVertices = 128 * static_cast<std::size_t>(kDotVertices);

const std::array<Vec2, ParticleSystem::kDotSegments + 1>& UnitCircle() {
  static const auto table = [] {
    std::array<Vec2, ParticleSystem::kDotSegments + 1> t{};
    for (int i = 0; i <= ParticleSystem::kDotSegments; ++i) {
      const float a = static_cast<float>(i) * 360.0f / ParticleSystem::kDotSegments * kDegToRad;
      t[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
    }
    return t;
  }();
  return table;
}

float Pick(RandomRange r) { return Random::Range(r.min, r.max); }

// The vertices of the effect being drawn. Effects draw one at a time on the main thread, so one
// buffer serves them all; it grows when an effect is created or played (never while drawing) to
// what the largest effect so far needs.
std::vector<Vertex>& DrawVertices() {
  static std::vector<Vertex> vertices;
  return vertices;
}

}  // namespace

void ParticleSystem::OnCreate() { Reserve(); }

void ParticleSystem::OnRendererEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::OnRendererDisable() {
  Clear();
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Reserve() {
  const std::size_t n = static_cast<std::size_t>(std::max(0, maxParticles));
  if (particles_.capacity() < n) particles_.reserve(n);
  const std::size_t v = n * static_cast<std::size_t>(std::max(kDotVertices, kQuadVertices));
  // Room for the game's largest effect from the first one on, so the buffer is taken once, as
  // the first effect is made, not when the first boss explodes an hour later.
  if (DrawVertices().size() < v) DrawVertices().resize(std::max(v, kFirstDrawVertices));
}

void ParticleSystem::Play() {
  if (!IsActiveAndEnabled()) return;
  Reserve();
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  FireBursts(-std::numeric_limits<float>::infinity(), 0.0f);
}

void ParticleSystem::Stop() {
  emitting_ = false;
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnUpdate() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }
  if (emitting_) {
    const float before = time_;
    time_ += dt;
    FireBursts(before, std::min(time_, duration));
    if (time_ >= duration) {
      if (loop && duration > 0.0f) {
        time_ = std::fmod(time_, duration);
        FireBursts(-std::numeric_limits<float>::infinity(), time_);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::FireBursts(float after, float upTo) {
  for (const Burst& b : bursts)
    if (b.time > after && b.time <= upTo && b.time < duration + 1e-6f) Emit(b.count);
}

void ParticleSystem::Emit(int count) {
  const std::size_t room = std::min(particles_.capacity(), static_cast<std::size_t>(std::max(0, maxParticles)));
  const Transform& t = transform();
  const Vec2 origin = t.position().xy();
  const float angle = t.rotationZ();
  // Local directions as the world sees them: mirrored by turns about x and y, then turned.
  const float sx = std::cos(t.eulerAngles().y * kDegToRad);
  const float sy = std::cos(t.eulerAngles().x * kDegToRad);
  auto toWorld = [&](Vec2 local) { return Rotate({local.x * sx, local.y * sy}, angle); };

  for (int i = 0; i < count && particles_.size() < room; ++i) {
    Vec2 dir;
    Vec2 offset;
    if (shape == Shape::Circle) {
      const float a = Random::Range(0.0f, 360.0f) * kDegToRad;
      dir = {std::cos(a), std::sin(a)};
      offset = dir * (shapeRadius * std::sqrt(Random::Value()));
    } else {
      dir = Rotate(Vec2::Up(), Random::Range(-shapeAngle, shapeAngle));
      offset = Vec2::Right() * Random::Range(-shapeRadius, shapeRadius);
    }
    Particle p;
    p.position = origin + toWorld(offset);
    p.velocity = toWorld(dir).Normalized() * Pick(startSpeed);
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.rotation = angle + Pick(startRotation);
    p.angularVelocity = Pick(angularVelocity);
    particles_.push_back(p);
  }
}

void ParticleSystem::Draw(RenderDevice& device, const Camera& camera) {
  if (particles_.empty() || !device.KeepsPixels()) return;
  const float ppu = camera.PixelsPerUnit();
  const auto& circle = UnitCircle();
  const bool useSprite = sprite && sprite->texture;
  Vec2 spriteHalf{0.5f, 0.5f};  // half size of the quad per unit of particle size
  if (useSprite) {
    const Vec2 s = sprite->WorldSize();
    const float longest = std::max(s.x, s.y);
    if (longest > 0.0f) spriteHalf = {0.5f * s.x / longest, 0.5f * s.y / longest};
  }
  std::vector<Vertex>& vertices = DrawVertices();
  std::size_t n = 0;
  const std::size_t per = useSprite ? kQuadVertices : kDotVertices;
  for (const Particle& p : particles_) {
    if (n + per > vertices.size()) break;
    const float life = Clamp01(p.age / p.lifetime);
    const Color c = Lerp(startColor, endColor, life);
    if (c.a <= 0.0f) continue;
    const float size = p.size * Lerp(1.0f, endSize, life) * ppu;
    if (size <= 0.05f) continue;
    const Vec3 s = camera.WorldToScreenPoint(Vec3(p.position));
    const Vec2 centre{s.x, s.y};
    if (useSprite) {
      // Screen y runs down, so a counter-clockwise world turn is negated.
      const Vec2 ax = Rotate({spriteHalf.x * size, 0.0f}, -p.rotation);
      const Vec2 ay = Rotate({0.0f, spriteHalf.y * size}, -p.rotation);
      const RectF uv = sprite->uv;
      const Vertex tl{centre - ax - ay, c, {uv.x, uv.y}};
      const Vertex tr{centre + ax - ay, c, {uv.x + uv.w, uv.y}};
      const Vertex br{centre + ax + ay, c, {uv.x + uv.w, uv.y + uv.h}};
      const Vertex bl{centre - ax + ay, c, {uv.x, uv.y + uv.h}};
      vertices[n++] = tl;
      vertices[n++] = tr;
      vertices[n++] = br;
      vertices[n++] = tl;
      vertices[n++] = br;
      vertices[n++] = bl;
    } else {
      // A fan whose rim fades to nothing: a soft dot without any texture.
      const float r = 0.5f * size;
      const Color rim{c.r, c.g, c.b, 0.0f};
      for (int k = 0; k < kDotSegments; ++k) {
        vertices[n++] = {centre, c, {}};
        vertices[n++] = {centre + circle[static_cast<std::size_t>(k)] * r, rim, {}};
        vertices[n++] = {centre + circle[static_cast<std::size_t>(k + 1)] * r, rim, {}};
      }
    }
  }
  if (n == 0) return;
  // Light added to light flashes: with reduced motion the particles are only laid over.
  const BlendMode mode = blend == BlendMode::Additive && Access::ReduceMotion() ? BlendMode::Alpha : blend;
  device.DrawTriangles(useSprite ? sprite->texture : nullptr, std::span<const Vertex>(vertices.data(), n), mode);
}

}  // namespace engine
