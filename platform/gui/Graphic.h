#pragma once
// Base of the UI components that draw something (images, raw images, texts), and the drawing
// helpers they share. A canvas calls DrawUi for every active, enabled graphic of its tree, in
// tree order, with the element's map to output pixels and its rectangle in its own space.

#include <span>

#include "platform/gui/Affine2.h"
#include "platform/gui/UiBehaviour.h"
#include "platform/render/RenderDevice.h"

namespace engine {

struct UiDrawContext {
  RenderDevice& device;
  Affine2 toPixels;   // the element's own space (canvas units, y up) to output pixels
  RectF rect;         // the element's rectangle in its own space
  Color tint;         // multiplies the graphic's colour: canvas-group alpha, button looks
  float canvasScale;  // output pixels per canvas unit
};

class Graphic : public UiBehaviour {
 public:
  Role uiRole() const override { return Role::Graphic; }

  Color color = Color::White();
  // Whether a press on this graphic lands on it (and on the button it belongs to); when
  // false, presses pass through to what lies under it.
  bool raycastTarget = true;

  virtual void DrawUi(const UiDrawContext& context) = 0;
};

// Component-wise product of two colours.
constexpr Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Draws `local` (a rectangle in the element's space) through `toPixels`, with the part `uv` of
// `texture` (top-left origin, 0..1) or, with no texture, filled with `color`. Upright and turned
// rectangles go through DrawTexture / FillRect; a map that shears (a turned parent of a
// stretched child) goes through triangles.
void DrawUiQuad(RenderDevice& device, const Affine2& toPixels, RectF local, const Texture* texture, RectF uv,
                Color color);

}  // namespace engine
