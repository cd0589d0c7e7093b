#pragma once
// A list taller than its window, moved up and down by a drag or the mouse wheel. The component
// sits on the window (an element with a RectTransform, usually with a RectMask2D and a
// see-through raycast image so a drag can start between the items); `content` is a child
// anchored along the window's top edge. Each frame the content is sized to its
// GridLayoutGroup's rows (when it has one) and kept between showing its top and its bottom.
//
// A press that begins on the window or on anything inside it and then moves more than
// dragThreshold canvas units becomes a drag: the list follows the pointer, the press no longer
// clicks the button it began on, and after the release the list glides on and slows down. A
// press that does not move still clicks, so a tap picks an item. The wheel scrolls while the
// pointer is over the window. Presses that land on something over the window (a pop-up) do not
// scroll it.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
 public:
  Handle<RectTransform> content;
  float dragThreshold = 24.0f;      // canvas units
  float wheelStep = 160.0f;         // canvas units per notch
  float decelerationRate = 0.135f;  // part of the glide speed left after one second

  // How far the content is moved up from showing its top, and the most it can be.
  float offset() const { return offset_; }
  float maxOffset() const;
  void SetOffset(float offset);
  bool dragging() const { return dragging_; }

  // Moves the list the least that shows all of `item` (a descendant of the content laid out
  // at least once), and lays the canvas out again so the item's place on screen is current.
  void ScrollIntoView(const RectTransform& item);

  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Apply();
  // Lays out the canvas the window is on, so what is on screen reflects the offset now.
  void Relayout();
  float ViewHeight() const;

  float offset_ = 0.0f;
  float velocity_ = 0.0f;  // canvas units per second, while gliding
  float startPointer_ = 0.0f;
  float startOffset_ = 0.0f;
  bool tracking_ = false;
  bool dragging_ = false;
};

}  // namespace engine
