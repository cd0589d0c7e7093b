/*
 * Builds a sunburst as one batch of coloured triangles each draw: the rays first, then a glow disc
 * over the same centre. Points are worked out as an angle and a share of the radius, mapped to
 * pixels, and collected in a member array that goes to the device in a single call. The fade comes
 * from the alpha given to each corner, so no texture is needed.
 */
#include "platform/gui/Sunburst.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {
namespace {

// How bright the light is along a ray: full at the centre, a little over half at the knee, none
// at the rim.
constexpr float kCentreAlpha = 0.55f;
constexpr float kKnee = 0.35f;
constexpr float kKneeAlpha = 0.33f;
// The glow: a disc of this share of the radius, this bright at its centre.
constexpr float kGlowRadius = 0.39f;
constexpr float kGlowAlpha = 0.28f;
constexpr int kGlowSegments = 12;
constexpr float kPi = 3.14159265358979f;

}  // namespace

void Sunburst::DrawUi(const UiDrawContext& ctx) {
  const Color base = Multiply(color, ctx.tint);
  if (base.a <= 0.0f || ctx.rect.w <= 0.0f || ctx.rect.h <= 0.0f || !ctx.device.KeepsPixels()) return;
  const Vec2 centre{ctx.rect.x + ctx.rect.w * 0.5f, ctx.rect.y + ctx.rect.h * 0.5f};
  const float radius = std::min(ctx.rect.w, ctx.rect.h) * 0.5f;
  auto shade = [&](float alpha) { return Color{base.r, base.g, base.b, base.a * alpha}; };
  // Angle 0 points along positive y and distance is a share of the radius, so 1 lies on the rim.
  auto at = [&](float angle, float distance) {
    const Vec2 local{centre.x + std::sin(angle) * distance * radius, centre.y + std::cos(angle) * distance * radius};
    return ctx.toPixels.Apply(local);
  };
  const Vec2 middle = ctx.toPixels.Apply(centre);

  std::size_t n = 0;
  auto triangle = [&](Vec2 a, Color ca, Vec2 b, Color cb, Vec2 c, Color cc) {
    vertices_[n++] = {a, ca, {}};
    vertices_[n++] = {b, cb, {}};
    vertices_[n++] = {c, cc, {}};
  };

  // The upper limit keeps the writes inside vertices_, and the lower one keeps the division below
  // from being by zero.
  const int rays = std::clamp(rayCount, 1, kMaxRays);
  const float period = 2.0f * kPi / static_cast<float>(rays);
  // Half the lit angle, taken to both sides of the ray's middle: 18 rays at a fill of 0.54 give a
  // period of 20 degrees and 5.4 degrees to each side.
  const float half = period * std::clamp(rayFill, 0.0f, 1.0f) * 0.5f;
  for (int i = 0; i < rays; ++i) {
    const float mid = period * static_cast<float>(i);
    const Vec2 kneeA = at(mid - half, kKnee);
    const Vec2 kneeB = at(mid + half, kKnee);
    const Vec2 rimA = at(mid - half, 1.0f);
    const Vec2 rimB = at(mid + half, 1.0f);
    triangle(middle, shade(kCentreAlpha), kneeA, shade(kKneeAlpha), kneeB, shade(kKneeAlpha));
    // The band from knee to rim has four corners, so it is split along the line from kneeA to
    // rimB.
    triangle(kneeA, shade(kKneeAlpha), rimA, shade(0.0f), rimB, shade(0.0f));
    triangle(kneeA, shade(kKneeAlpha), rimB, shade(0.0f), kneeB, shade(kKneeAlpha));
  }
  const float step = 2.0f * kPi / static_cast<float>(kGlowSegments);
  for (int i = 0; i < kGlowSegments; ++i) {
    triangle(middle, shade(kGlowAlpha), at(step * static_cast<float>(i), kGlowRadius), shade(0.0f),
             at(step * static_cast<float>(i + 1), kGlowRadius), shade(0.0f));
  }
  ctx.device.DrawTriangles(nullptr, std::span<const Vertex>(vertices_.data(), n));
}

}  // namespace engine
