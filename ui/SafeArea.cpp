/*
 * Converts the device's safe area from pixels to fractions of the screen and sets them as the
 * panel's anchors, skipping the work when the rectangle has not changed.
 */
#include "ui/SafeArea.h"

#include "platform/engine/Services.h"

void SafeArea::Refresh() {
  const engine::RectF r = GetSafeArea();
  if (r.x != LastSafeArea.x || r.y != LastSafeArea.y || r.w != LastSafeArea.w || r.h != LastSafeArea.h)
    ApplySafeArea(r);
}

engine::RectF SafeArea::GetSafeArea() const {
  const engine::PixelRect area = engine::Device::screen().SafeArea();
  return {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
          static_cast<float>(area.height)};
}

void SafeArea::ApplySafeArea(engine::RectF r) {
  LastSafeArea = r;
  const engine::Screen& screen = engine::Device::screen();
  const float w = static_cast<float>(screen.Width());
  const float h = static_cast<float>(screen.Height());
  engine::RectTransform* panel = Panel.Get();
  if (!panel || w <= 0.0f || h <= 0.0f) return;
  // On a 1080 x 1920 screen, an area with y 96 and height 1824 gives y anchors 0.05 and 1.0.
  panel->anchorMin = {r.x / w, r.y / h};
  panel->anchorMax = {(r.x + r.w) / w, (r.y + r.h) / h};
}
