/*
 * Draws its own texture or, failing that, the sprite's, with uvRect then taken as fractions of the
 * sprite's part of its texture.
 */
#include "platform/gui/RawImage.h"

namespace engine {

void RawImage::DrawUi(const UiDrawContext& ctx) {
  const Texture* t = texture;
  RectF uv = uvRect;
  if (!t && sprite) {
    t = sprite->texture;
    const RectF s = sprite->uv;
    uv = {s.x + uvRect.x * s.w, s.y + uvRect.y * s.h, uvRect.w * s.w, uvRect.h * s.h};
  }
  if (!t) return;
  DrawUiQuad(ctx.device, ctx.toPixels, ctx.rect, t, uv, Multiply(color, ctx.tint));
}

}  // namespace engine
