#include "platform/gui/Graphic.h"

#include <array>
#include <cmath>

namespace engine {

void DrawUiQuad(RenderDevice& device, const Affine2& m, RectF local, const Texture* texture, RectF uv, Color color) {
  if (color.a <= 0.0f || local.w <= 0.0f || local.h <= 0.0f || !device.KeepsPixels()) return;
  // The picture's top-left, top-right and bottom-left corners on screen.
  const Vec2 tl = m.Apply({local.x, local.y + local.h});
  const Vec2 tr = m.Apply({local.x + local.w, local.y + local.h});
  const Vec2 bl = m.Apply({local.x, local.y});
  const Vec2 ex = tr - tl;  // the picture's x axis on screen
  const Vec2 ey = bl - tl;  // its downward axis on screen
  const float w = ex.Length();
  const float h = ey.Length();
  if (w < 0.01f || h < 0.01f) return;

  // Orthogonal axes: an upright or turned rectangle, possibly mirrored.
  const float cosAxes = Dot(ex, ey) / (w * h);
  if (std::fabs(cosAxes) < 1e-3f) {
    // The y axis a plain turn gives is the x axis turned a quarter clockwise on screen.
    const bool mirrored = (ex.x * ey.y - ex.y * ey.x) < 0.0f;
    const float angle = std::atan2(ex.y, ex.x) * kRadToDeg;
    const Vec2 centre = tl + (ex + ey) * 0.5f;
    const RectF dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    if (!texture) {
      if (std::fabs(angle) < 1e-3f) {
        device.FillRect(dst, color);
        return;
      }
    } else {
      RectF src = uv;
      if (mirrored) {  // drawn upside down: mirror vertically inside the turned rectangle
        src.y += src.h;
        src.h = -src.h;
      }
      device.DrawTexture(*texture, src, dst, angle, {w * 0.5f, h * 0.5f}, color);
      return;
    }
  }
  const Vec2 br = tr + ey;
  const std::array<Vertex, 6> v{{
      {tl, color, {uv.x, uv.y}},
      {tr, color, {uv.x + uv.w, uv.y}},
      {br, color, {uv.x + uv.w, uv.y + uv.h}},
      {tl, color, {uv.x, uv.y}},
      {br, color, {uv.x + uv.w, uv.y + uv.h}},
      {bl, color, {uv.x, uv.y + uv.h}},
  }};
  device.DrawTriangles(texture, v);
}

}  // namespace engine
