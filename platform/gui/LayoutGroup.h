#pragma once
// Containers that place their active children in child order, as the canvas lays the tree out
// each frame: in a row (HorizontalLayoutGroup, first child at the left), in a column
// (VerticalLayoutGroup, first child at the top) or in a grid of equal cells
// (GridLayoutGroup, rows from the top left). Children are placed by setting their
// RectTransform: both anchors at the container's bottom-left corner and the offsets that put
// them in their slot (their pivot, scale and turn are theirs). Children without a
// RectTransform, and inactive ones, take no slot.
//
// The block of children sits inside the padding by childAlignment. Row and column keep each
// child's size unless told to control it: childControlWidth / childControlHeight set it, across
// the row or column to the free space, along it to an equal share.

#include <cstdint>
#include <vector>

#include "platform/gui/Alignment.h"
#include "platform/gui/UiBehaviour.h"
#include "platform/render/RenderDevice.h"

namespace engine {

class GameObject;
class RectTransform;

struct Padding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

class LayoutGroup : public UiBehaviour {
 public:
  Role uiRole() const override { return Role::Layout; }

  Padding padding;
  Alignment childAlignment = Alignment::UpperLeft;

  // Places the children of this object inside `rect` (this object's rectangle in its own space).
  void Arrange(RectF rect);

 protected:
  struct Child {
    RectTransform* rt;
    Vec2 size;
  };
  // Places the gathered children; rect is the inner rectangle (padding removed).
  virtual void Place(std::vector<Child>& children, RectF inner) = 0;
  // Moves `rt` so that it covers `slot` (in the container's space whose rectangle is `rect`).
  static void PlaceInSlot(RectTransform& rt, RectF slot, RectF rect);

  RectF outer_{};

 private:
  std::vector<Child> scratch_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  // Children that would run past the row's or column's ends are made smaller, all by one factor
  // and keeping their proportions, until they fit; the size they are given is theirs from then
  // on (they do not grow back when the row gets longer or loses a child).
  bool shrinkToFit = false;

 protected:
  void PlaceAlong(std::vector<Child>& children, RectF inner, bool horizontal);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  void Place(std::vector<Child>& children, RectF inner) override { PlaceAlong(children, inner, true); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  void Place(std::vector<Child>& children, RectF inner) override { PlaceAlong(children, inner, false); }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  // Flexible: as many columns as fit the width; otherwise a fixed number of columns or rows.
  enum class Constraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // The height the grid's active children take, padding included, in a container `width`
  // wide: what a scrolling list sizes its content to.
  float PreferredHeight(float width) const;

 protected:
  void Place(std::vector<Child>& children, RectF inner) override;
};

}  // namespace engine
