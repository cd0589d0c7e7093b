/*
 * Turns anchors, pivot and offsets into rectangles. Sizes are worked out on demand by rect() and
 * UiRectOf calling each other up the parent chain until a canvas or the root ends it, so they
 * follow field changes at once. The screen corners and bounds instead read the map and rectangle
 * stored at the last layout, and lag behind such changes until the next one.
 */
#include "platform/gui/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/gui/Canvas.h"

namespace engine {

// The pivot's share of the shift goes into the position so the far corner stays put: with pivot
// 0.25 and width 100, a shift of 20 gives width 80 and moves the position by 15, leaving offsetMax
// unchanged.
void RectTransform::SetOffsetMin(Vec2 value) {
  const Vec2 shift = value - offsetMin();
  sizeDelta -= shift;
  anchoredPosition += Vec2{shift.x * (1.0f - pivot.x), shift.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 value) {
  const Vec2 shift = value - offsetMax();
  sizeDelta += shift;
  anchoredPosition += Vec2{shift.x * pivot.x, shift.y * pivot.y};
}

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {};
  sizeDelta = {};
}

// Both sides of screenSize must be non-zero, as they are divisors. A area from y 100, 1800 high,
// on a 2000 pixel screen gives anchors 0.05 and 0.95.
RectTransform::Anchors RectTransform::AnchorsForScreenArea(RectF area, Vec2 screenSize) {
  return {{area.x / screenSize.x, area.y / screenSize.y},
          {(area.x + area.w) / screenSize.x, (area.y + area.h) / screenSize.y}};
}

RectF RectTransform::RectIn(RectF p) const {
  const Vec2 lo = offsetMin();
  const Vec2 hi = offsetMax();
  const float x0 = p.x + p.w * anchorMin.x + lo.x;
  const float y0 = p.y + p.h * anchorMin.y + lo.y;
  const float x1 = p.x + p.w * anchorMax.x + hi.x;
  const float y1 = p.y + p.h * anchorMax.y + hi.y;
  // Offsets that cross give a negative size; nothing is clamped here.
  return {x0, y0, x1 - x0, y1 - y0};
}

RectF RectTransform::rect() const {
  if (const Canvas* canvas = gameObject().GetComponent<Canvas>()) return canvas->rect();
  const GameObject* parent = gameObject().parent();
  const RectF inParent = RectIn(parent ? UiRectOf(*parent) : RectF{});
  // Only the size is kept from inParent; the corner is rebuilt so that the pivot lies at the
  // origin.
  return {-inParent.w * pivot.x, -inParent.h * pivot.y, inParent.w, inParent.h};
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  const RectF r = laidOutRect_;
  return {toScreen_.Apply({r.x, r.y}), toScreen_.Apply({r.x, r.y + r.h}), toScreen_.Apply({r.x + r.w, r.y + r.h}),
          toScreen_.Apply({r.x + r.w, r.y})};
}

RectF RectTransform::ScreenBounds() const {
  const auto c = ScreenCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

RectF UiRectOf(const GameObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->rect();
  if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->rect();
  return object.parent() ? UiRectOf(*object.parent()) : RectF{};
}

GameObject* CreateUiElement(std::string name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
  GameObject* object = GameObject::Create(std::move(name), parent);
  auto* rt = object->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return object;
}

}  // namespace engine
