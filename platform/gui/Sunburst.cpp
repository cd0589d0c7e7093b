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

std::size_t Sunburst::Build(const UiDrawContext& ctx, Color base) {
  const Vec2 centre{ctx.rect.x + ctx.rect.w * 0.5f, ctx.rect.y + ctx.rect.h * 0.5f};
  const float radius = std::min(ctx.rect.w, ctx.rect.h) * 0.5f;
  auto shade = [&](float alpha) { return Color{base.r, base.g, base.b, base.a * alpha}; };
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

  const int rays = std::clamp(rayCount, 1, kMaxRays);
  const float period = 2.0f * kPi / static_cast<float>(rays);
  const float half = period * std::clamp(rayFill, 0.0f, 1.0f) * 0.5f;
  for (int i = 0; i < rays; ++i) {
    const float mid = period * static_cast<float>(i);
    const Vec2 kneeA = at(mid - half, kKnee);
    const Vec2 kneeB = at(mid + half, kKnee);
    const Vec2 rimA = at(mid - half, 1.0f);
    const Vec2 rimB = at(mid + half, 1.0f);
    triangle(middle, shade(kCentreAlpha), kneeA, shade(kKneeAlpha), kneeB, shade(kKneeAlpha));
    triangle(kneeA, shade(kKneeAlpha), rimA, shade(0.0f), rimB, shade(0.0f));
    triangle(kneeA, shade(kKneeAlpha), rimB, shade(0.0f), kneeB, shade(kKneeAlpha));
  }
  const float step = 2.0f * kPi / static_cast<float>(kGlowSegments);
  for (int i = 0; i < kGlowSegments; ++i) {
    triangle(middle, shade(kGlowAlpha), at(step * static_cast<float>(i), kGlowRadius), shade(0.0f),
             at(step * static_cast<float>(i + 1), kGlowRadius), shade(0.0f));
  }
  return n;
}

void Sunburst::DrawUi(const UiDrawContext& ctx) {
  const Color base = Multiply(color, ctx.tint);
  if (base.a <= 0.0f || ctx.rect.w <= 0.0f || ctx.rect.h <= 0.0f || !ctx.device.KeepsPixels()) return;

  // The element as it lands on the output: its centre, and where its two axes go.
  const Vec2 centre{ctx.rect.x + ctx.rect.w * 0.5f, ctx.rect.y + ctx.rect.h * 0.5f};
  const float radius = std::min(ctx.rect.w, ctx.rect.h) * 0.5f;
  const Vec2 middle = ctx.toPixels.Apply(centre);
  const Vec2 xAxis = ctx.toPixels.Apply({centre.x + radius, centre.y}) - middle;
  const Vec2 yAxis = ctx.toPixels.Apply({centre.x, centre.y + radius}) - middle;
  const float reach = std::hypot(xAxis.x, xAxis.y);
  const float cross = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
  const bool even = reach > 0.0f && std::fabs(std::hypot(yAxis.x, yAxis.y) - reach) <= 0.01f * reach &&
                    std::fabs(xAxis.x * yAxis.x + xAxis.y * yAxis.y) <= 0.01f * reach * reach;
  const float scale = ctx.device.PixelScale();
  const int side = static_cast<int>(std::lround(2.0f * reach * scale)) + 2;  // steady under any turn
  if (even && side <= 8192) {
    // One picture of the rays at rest for this count, fill, size, handedness and colour; the
    // canvas's tint (a fade) tints the copy, so an untinted frame copies it as it is.
    const auto byte = [](float v) { return static_cast<std::uint64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::uint64_t key = 1469598103934665603ull;
    for (const std::uint64_t part : {byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24,
                                     static_cast<std::uint64_t>(std::clamp(rayCount, 1, kMaxRays)),
                                     static_cast<std::uint64_t>(std::lround(std::clamp(rayFill, 0.0f, 1.0f) * 1e6f)),
                                     static_cast<std::uint64_t>(side), static_cast<std::uint64_t>(cross > 0.0f)})
      key = (key ^ part) * 1099511628211ull;
    const float turn = std::atan2(xAxis.y, xAxis.x);
    const Texture* picture = ctx.device.ShapePicture(key, {}, side, side);
    if (!picture) {
      // Not made yet: the rays in their colour, turned back to rest, in the picture's real
      // pixels round its middle.
      const std::size_t n = Build(ctx, color);
      const float c = std::cos(-turn), s = std::sin(-turn), half = static_cast<float>(side) * 0.5f;
      for (std::size_t i = 0; i < n; ++i) {
        const Vec2 d = vertices_[i].position - middle;
        vertices_[i].position = {half + (d.x * c - d.y * s) * scale, half + (d.x * s + d.y * c) * scale};
      }
      picture = ctx.device.ShapePicture(key, std::span<const Vertex>(vertices_.data(), n), side, side);
    }
    if (picture) {
      const float extent = static_cast<float>(side) / scale;
      ctx.device.DrawTexture(*picture, {0.0f, 0.0f, 1.0f, 1.0f},
                             {middle.x - extent * 0.5f, middle.y - extent * 0.5f, extent, extent},
                             turn * 180.0f / kPi, {extent * 0.5f, extent * 0.5f}, ctx.tint);
      return;
    }
  }
  const std::size_t n = Build(ctx, base);
  ctx.device.DrawTriangles(nullptr, std::span<const Vertex>(vertices_.data(), n));
}

}  // namespace engine
