#include "platform/gui/Image.h"

#include <array>
#include <cmath>

#include "platform/engine/Access.h"
#include "platform/engine/GameObject.h"

namespace engine {

namespace {

// The point where a ray from the centre of the square [-1, 1]^2 at `degrees` (counter-clockwise
// from +x) leaves the square.
Vec2 SquarePoint(float degrees) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  const float m = std::max(std::fabs(c), std::fabs(s));
  return {c / m, s / m};
}

}  // namespace

RectF Image::DrawnRect(RectF rect, Vec2 pivot) const {
  if (!preserveAspect || !sprite || sprite->sizePixels.x <= 0.0f || sprite->sizePixels.y <= 0.0f || rect.w <= 0.0f ||
      rect.h <= 0.0f)
    return rect;
  const float aspect = sprite->sizePixels.x / sprite->sizePixels.y;
  float w = rect.w;
  float h = rect.w / aspect;
  if (h > rect.h) {
    h = rect.h;
    w = rect.h * aspect;
  }
  return {rect.x + (rect.w - w) * pivot.x, rect.y + (rect.h - h) * pivot.y, w, h};
}

void Image::DrawUi(const UiDrawContext& ctx) {
  if (!ctx.device.KeepsPixels()) return;  // pictures only: nothing to look up or keep
  const Texture* texture = nullptr;
  RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
  if (sprite) {
    if (!sprite->texture) return;  // a picture that failed to load draws as nothing
    texture = sprite->texture;
    uv = sprite->uv;
  }
  const Color c = Multiply(color, ctx.tint);
  if (c.a <= 0.0f) return;
  // The element's pivot in its own space is the origin, so the pivot fraction follows from it.
  const Vec2 pivot = ctx.rect.w > 0.0f && ctx.rect.h > 0.0f ? Vec2{-ctx.rect.x / ctx.rect.w, -ctx.rect.y / ctx.rect.h}
                                                            : Vec2{0.5f, 0.5f};
  const RectF r = DrawnRect(ctx.rect, pivot);
  const float amount = Clamp01(fillAmount);
  if (type == Type::Simple || amount >= 1.0f) {
    DrawUiQuad(ctx.device, ctx.toPixels, r, texture, uv, c);
    if (contrastOutline && contrastOutline->texture && Access::HighContrast())
      DrawUiQuad(ctx.device, ctx.toPixels, r, contrastOutline->texture, contrastOutline->uv,
                 Multiply(contrastColor, Color{1.0f, 1.0f, 1.0f, c.a}));
    return;
  }
  if (amount <= 0.0f) return;

  if (fillMethod == FillMethod::Horizontal) {
    const bool fromRight = fillOrigin == Right;
    const float w = r.w * amount;
    const RectF part{fromRight ? r.x + r.w - w : r.x, r.y, w, r.h};
    const RectF partUv{fromRight ? uv.x + uv.w * (1.0f - amount) : uv.x, uv.y, uv.w * amount, uv.h};
    DrawUiQuad(ctx.device, ctx.toPixels, part, texture, partUv, c);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    const bool fromTop = fillOrigin == Top;
    const float h = r.h * amount;
    const RectF part{r.x, fromTop ? r.y + r.h - h : r.y, r.w, h};
    // Texture v runs downwards: the bottom of the picture is the end of its uv range.
    const RectF partUv{uv.x, fromTop ? uv.y : uv.y + uv.h * (1.0f - amount), uv.w, uv.h * amount};
    DrawUiQuad(ctx.device, ctx.toPixels, part, texture, partUv, c);
    return;
  }

  // Radial: a fan round the centre over the part of the rectangle swept from the origin side.
  static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kOriginAngle[static_cast<unsigned>(fillOrigin) & 3u];
  const float dir = fillClockwise ? -1.0f : 1.0f;  // clockwise on screen is clockwise in y-up space too
  const float sweep = 360.0f * amount;
  // Boundary points: the start, the square's corners passed on the way, the end.
  std::array<float, 7> angles{};
  std::size_t n = 0;
  angles[n++] = start;
  for (int k = 0; k < 4; ++k) {
    // Corners at 45 + 90k; their distance from the start along the sweep direction.
    const float corner = 45.0f + 90.0f * static_cast<float>(k);
    float along = (corner - start) * dir;
    along = std::fmod(along, 360.0f);
    if (along < 0.0f) along += 360.0f;
    if (along > 0.0f && along < sweep) angles[n++] = start + dir * along;
  }
  // Keep them in sweep order (at most four corners, a tiny insertion sort).
  for (std::size_t i = 2; i < n; ++i)
    for (std::size_t j = i; j > 1 && (angles[j] - start) * dir < (angles[j - 1] - start) * dir; --j)
      std::swap(angles[j], angles[j - 1]);
  angles[n++] = start + dir * sweep;

  const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  auto vertex = [&](Vec2 unit) {
    const Vec2 local{centre.x + unit.x * r.w * 0.5f, centre.y + unit.y * r.h * 0.5f};
    const Vec2 tex{uv.x + (unit.x + 1.0f) * 0.5f * uv.w, uv.y + (1.0f - unit.y) * 0.5f * uv.h};
    return Vertex{ctx.toPixels.Apply(local), c, tex};
  };
  std::array<Vertex, 18> verts{};
  std::size_t count = 0;
  const Vertex mid = vertex({0.0f, 0.0f});
  Vertex prev = vertex(SquarePoint(angles[0]));
  for (std::size_t i = 1; i < n; ++i) {
    const Vertex next = vertex(SquarePoint(angles[i]));
    verts[count++] = mid;
    verts[count++] = prev;
    verts[count++] = next;
    prev = next;
  }
  ctx.device.DrawTriangles(texture, std::span<const Vertex>(verts.data(), count));
}

}  // namespace engine
