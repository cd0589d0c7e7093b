/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen. The
 * conversions rest on HalfHeight() and one shared screen size, so SetScreenSize() affects all
 * cameras at once. Cameras join the list in OnEnable() and leave it in OnDisable() or, at the
 * latest, on destruction.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace engine {
namespace {

Vec2 gScreenSize{1080.0f, 1920.0f};

// Built on first use, so it doesn't depend on static initialisation order; the pointers are not
// owned.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}

}  // namespace

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Vec2 Camera::ScreenSize() { return gScreenSize; }
void Camera::SetScreenSize(Vec2 pixels) {
  // Ignoring zero or negative sizes keeps the divisions by screen size valid.
  if (pixels.x > 0.0f && pixels.y > 0.0f) gScreenSize = pixels;
}

float Camera::aspect() const { return gScreenSize.x / gScreenSize.y; }
float Camera::HalfHeight() const {
  const float a = aspect();
  // With size 5 and threshold 0.5625, an aspect of 0.45 gives 5 * 0.5625 / 0.45 = 6.25; the width
  // stays 5.625.
  return a < keepWidthBelowAspect ? orthographicSize * keepWidthBelowAspect / a : orthographicSize;
}
Vec2 Camera::ViewSize() const {
  const float h = HalfHeight();
  return {2.0f * h * aspect(), 2.0f * h};
}
float Camera::PixelsPerUnit() const { return gScreenSize.y / (2.0f * HalfHeight()); }

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec3 c = transform().position();
  const Vec2 view = ViewSize();
  return {c.x + (viewport.x - 0.5f) * view.x, c.y + (viewport.y - 0.5f) * view.y, c.z + viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 c = transform().position();
  const Vec2 view = ViewSize();
  return {(world.x - c.x) / view.x + 0.5f, (world.y - c.y) / view.y + 0.5f, world.z - c.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  // Viewport y runs up and screen y down, hence the flip.
  return {v.x * gScreenSize.x, (1.0f - v.y) * gScreenSize.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint({screen.x / gScreenSize.x, 1.0f - screen.y / gScreenSize.y, screen.z});
}

void Camera::OnEnable() {
  if (listed_) return;
  Cameras().push_back(this);
  listed_ = true;
}

void Camera::OnDisable() { Leave(); }

Camera::~Camera() { Leave(); }

void Camera::Leave() {
  // Makes a second call harmless: erasing end() would be undefined.
  if (!listed_) return;
  auto& list = Cameras();
  list.erase(std::find(list.begin(), list.end(), this));  // keeps the others' order: main() is "first"
  listed_ = false;
}

}  // namespace engine
