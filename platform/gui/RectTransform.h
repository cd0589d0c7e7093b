#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle as common UI
// toolkits do. Units are canvas units (the 1080 x 1920 reference scale), y up; anchors and
// the pivot are fractions of a rectangle with (0, 0) at its bottom-left corner and (1, 1) at
// its top-right corner.
//
//   anchor points  = parent corner + anchor * parent size (min and max);
//   own corners    = anchor points + offsetMin / offsetMax;
//   offsetMin      = anchoredPosition - sizeDelta * pivot;
//   offsetMax      = anchoredPosition + sizeDelta * (1 - pivot).
// So with both anchors at one point, sizeDelta is the size and anchoredPosition the pivot's
// distance from that point; with stretched anchors, the offsets are the margins.
//
// The object's Transform adds its local scale (x, y) and z rotation about the pivot; its local
// position is not used by the UI. Layout groups set the fields of their children.

#include <array>
#include <string>

#include "platform/gui/Affine2.h"
#include "platform/gui/UiBehaviour.h"
#include "platform/render/RenderDevice.h"

namespace engine {

class RectTransform : public UiBehaviour {
 public:
  Role uiRole() const override { return Role::RectTransform; }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100.0f, 100.0f};

  Vec2 offsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  Vec2 offsetMax() const {
    return anchoredPosition + Vec2{sizeDelta.x * (1.0f - pivot.x), sizeDelta.y * (1.0f - pivot.y)};
  }
  // Move one corner's offset, keeping the other corner where it is.
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
  // Changes the anchors only: the offsets stay, so an element with zero offsets follows its
  // anchors exactly (the safe-area panel relies on this).
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchors to the whole parent with zero offsets.
  void Stretch();

  struct Anchors {
    Vec2 min;
    Vec2 max;
  };
  // Anchors that cover `area`, a rectangle of the screen in pixels with the origin at the
  // screen's bottom-left corner (how devices report the safe area), on a screen of `screenSize`
  // pixels, for an element whose parent covers the whole screen.
  static Anchors AnchorsForScreenArea(RectF area, Vec2 screenSize);

  // This element's rectangle in its parent's space, given the parent's rectangle there
  // (x, y = bottom-left corner).
  RectF RectIn(RectF parentRect) const;
  // This element's rectangle in its own space, whose origin is its pivot (as in the parent's
  // space before this element's scale and rotation): computed up the parent chain to the
  // canvas, whose rectangle is its size at the output size it last laid out for.
  RectF rect() const;

  // Where the element was on screen at its canvas's last layout (each drawn frame, and each
  // frame with a press or release): the map from its own space to output pixels, and its
  // corners in pixels (bottom left, top left, top right, bottom right).
  const Affine2& toScreen() const { return toScreen_; }
  // This element's rectangle in its own space at that layout (origin at its pivot).
  const RectF& laidOutRect() const { return laidOutRect_; }
  std::array<Vec2, 4> ScreenCorners() const;
  // The smallest upright pixel rectangle holding the corners (origin top left, y down).
  RectF ScreenBounds() const;

 private:
  friend class Canvas;
  Affine2 toScreen_{};
  RectF laidOutRect_{};
};

// The rectangle that `object`'s children are placed in, in the object's own space: the canvas
// rectangle for a canvas object, the rect() of an object with a RectTransform, and for a plain
// object its parent's (a plain object fills its parent). Zero size outside any canvas.
RectF UiRectOf(const GameObject& object);

// A new UI element under `parent`: both anchors at one point of the parent's rectangle, its
// pivot `pos` from there, `size` across.
GameObject* CreateUiElement(std::string name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                            Vec2 pivot = {0.5f, 0.5f});

}  // namespace engine
