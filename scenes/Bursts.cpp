/*
 * Turns a BurstLook into a particle system component on an object the caller has already made.
 * Position is not set here; it comes from the object.
 */
#include "scenes/Bursts.h"

engine::ParticleSystem* AddBurst(engine::GameObject& object, const GameContent& content, const BurstLook& look,
                                 int sortingOrder) {
  auto* p = object.AddComponent<engine::ParticleSystem>();
  p->sprite = content.Sprite(look.sprite);
  p->sortingOrder = sortingOrder;
  p->duration = look.duration;
  p->startLifetime = look.startLifetime;
  p->startSpeed = look.startSpeed;
  p->startSize = look.startSize;
  p->angularVelocity = look.angularVelocity;
  p->startColor = look.startColor;
  p->endColor = look.endColor;
  p->endSize = look.endSize;
  p->gravity = look.gravity;
  p->bursts = look.bursts;
  p->shape = look.shape;
  if (look.shape == engine::ParticleSystem::Shape::Cone) p->shapeAngle = look.coneAngle;
  p->shapeRadius = look.shapeRadius;
  p->blend = look.blend;
  p->maxParticles = look.maxParticles;
  // Handed back so the caller can keep it, as the character screen does for its unlock sparkles.
  return p;
}
