#pragma once
// The game's particle bursts (a knife's chips, a coin's sparkle, a boss's explosion, a newly
// unlocked knife's sparkle) are all set up from one description of how they look.

#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"
#include "scenes/GameContent.h"

// What a burst looks like. A circle burst leaves the component's cone angle as it is.
struct BurstLook {
  const char* sprite;  // the content's particle picture
  float duration;
  engine::RandomRange startLifetime, startSpeed, startSize, angularVelocity;
  engine::Color startColor, endColor;
  float endSize;
  engine::Vec2 gravity;
  std::vector<engine::ParticleSystem::Burst> bursts;
  float shapeRadius = 0.0f;
  engine::ParticleSystem::Shape shape = engine::ParticleSystem::Shape::Circle;
  float coneAngle = 0.0f;  // a cone's shapeAngle
  engine::BlendMode blend = engine::BlendMode::Alpha;
  int maxParticles = 64;
};

// Adds the burst to `object`, drawn at `sortingOrder`.
engine::ParticleSystem* AddBurst(engine::GameObject& object, const GameContent& content, const BurstLook& look,
                                 int sortingOrder);
