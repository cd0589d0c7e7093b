#pragma once
// A picture in the UI: a sprite tinted by a colour, stretched over the element's rectangle (or
// fitted inside it keeping the sprite's proportions). Without a sprite it is a rectangle of its
// colour (full-screen fade covers). Filled images show only a part of themselves: a pie slice
// growing round the centre (countdown rings) or a bar growing from one side.

#include <cstdint>

#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type : std::uint8_t { Simple, Filled };
  enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
  // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 the
  // side the slice starts from, 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin : int { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum RadialOrigin : int { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial fills grow clockwise as the player sees them
  float fillAmount = 1.0f;    // 0..1
  bool preserveAspect = false;
  // Drawn over the picture, in the same place, while the player asks for high contrast: an
  // outline of the picture's shape (white art, tinted by contrastColor).
  const Sprite* contrastOutline = nullptr;
  Color contrastColor{1.0f, 1.0f, 1.0f, 1.0f};

  void DrawUi(const UiDrawContext& context) override;

  // The rectangle the picture covers inside `rect` (smaller than it when preserveAspect fits
  // the sprite's proportions, kept at the pivot's side as `pivot` says).
  RectF DrawnRect(RectF rect, Vec2 pivot) const;
};

}  // namespace engine
