#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawnPicture.h"
#include "platform/render/RenderDevice.h"

namespace engine {

namespace {
// How much of each side faces the camera: a sprite tipped about y (x) shows cos of that angle
// of its width (height). Nearly every sprite lies flat, and the cosine of 0 is exactly 1.
float Facing(float degrees) { return degrees == 0.0f ? 1.0f : std::cos(degrees * kDegToRad); }

// The object's world scale as seen from the front: lossy scale times the cosine of the turns
// about y (for x) and about x (for y), so a half turn about x mirrors vertically.
Vec2 ProjectedScale(const Transform& transform, Vec3 euler) {
  const Vec3 scale = transform.lossyScale();
  return {scale.x * Facing(euler.y), scale.y * Facing(euler.x)};
}
}  // namespace

bool SpriteRenderer::Place(const Camera& camera, Placement& out) const {
  if (!sprite) return false;
  const Transform& t = transform();
  const Vec3 euler = t.eulerAngles();  // its z is the world angle: read up the chain once
  const Vec2 scale = ProjectedScale(t, euler);
  const float ppu = camera.PixelsPerUnit();
  const Vec2 size = sprite->WorldSize();
  const float w = size.x * std::fabs(scale.x) * ppu;
  const float h = size.y * std::fabs(scale.y) * ppu;
  if (!(w > 0.01f && h > 0.01f)) return false;
  out.mirrorX = (scale.x < 0.0f) != flipX;
  out.mirrorY = (scale.y < 0.0f) != flipY;
  // The pivot is measured from the bottom left of the art; mirroring keeps it in place.
  const float px = (out.mirrorX ? 1.0f - sprite->pivot.x : sprite->pivot.x) * w;
  const float py = (out.mirrorY ? sprite->pivot.y : 1.0f - sprite->pivot.y) * h;
  const Vec3 screen = camera.WorldToScreenPoint(t.position());
  out.dst = {screen.x - px, screen.y - py, w, h};
  out.pivot = {px, py};
  out.angle = -euler.z;  // world angles turn counter-clockwise, the screen's clockwise
  return true;
}

void SpriteRenderer::Draw(RenderDevice& device, const Camera& camera) {
  if (!sprite || !sprite->texture || color.a <= 0.0f || !device.KeepsPixels()) return;
  Placement p;
  if (Place(camera, p)) DrawPlaced(device, p);
}

bool SpriteRenderer::Describe(const Camera& camera, DrawnPicture& out) const {
  if (!sprite || !sprite->texture || color.a <= 0.0f) return false;
  Placement p;
  if (!Place(camera, p)) return false;
  DescribePlaced(p, out);
  return true;
}

bool SpriteRenderer::DrawAndDescribe(RenderDevice& device, const Camera& camera, DrawnPicture& out) {
  if (!sprite || !sprite->texture || color.a <= 0.0f) return false;
  Placement p;
  if (!Place(camera, p)) return false;
  if (device.KeepsPixels()) DrawPlaced(device, p);
  DescribePlaced(p, out);
  return true;
}

void SpriteRenderer::DrawPlaced(RenderDevice& device, const Placement& p) const {
  RectF src = sprite->uv;
  if (p.mirrorX) {
    src.x += src.w;
    src.w = -src.w;
  }
  if (p.mirrorY) {
    src.y += src.h;
    src.h = -src.h;
  }
  device.DrawTexture(*sprite->texture, src, p.dst, p.angle, p.pivot, color);
}

void SpriteRenderer::DescribePlaced(const Placement& p, DrawnPicture& out) const {
  out.sprite = sprite->name;
  out.position = {p.dst.x + p.pivot.x, p.dst.y + p.pivot.y};
  out.size = {p.dst.w, p.dst.h};
  out.angle = p.angle;
  out.alpha = color.a;
  out.sortingOrder = sortingOrder;
}

}  // namespace engine
