/*
 * Turns drags, glides and wheel steps into offset_, in canvas units, and moves the content by it.
 * Input handling, SetOffset and ScrollIntoView may set offset_ out of range; each then calls
 * Apply, which sizes a grid's content, clamps the offset and writes the position.
 */
#include "platform/gui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {

bool IsWithin(const GameObject* object, const GameObject& root) {
  for (; object; object = object->parent())
    if (object == &root) return true;
  return false;
}

// Output pixels per canvas unit of the element, as last laid out.
float PixelsPerUnit(const RectTransform& rt) {
  const RectF local = rt.rect();
  const RectF screen = rt.ScreenBounds();
  // Zero stands for no usable size on screen; OnUpdate then neither tracks nor drags, and so does
  // not divide by it.
  return local.h > 0.0f && screen.h > 0.0f ? screen.h / local.h : 0.0f;
}

}  // namespace

float ScrollRect::ViewHeight() const {
  const auto* view = gameObject().GetComponent<RectTransform>();
  return view ? view->rect().h : 0.0f;
}

float ScrollRect::maxOffset() const {
  const RectTransform* list = content.Get();
  // A list 1500 tall in a window of 900 can move 600; a shorter one cannot move. sizeDelta.y is
  // the height only while the content's vertical anchors coincide.
  return list ? std::max(0.0f, list->sizeDelta.y - ViewHeight()) : 0.0f;
}

void ScrollRect::SetOffset(float offset) {
  offset_ = offset;
  velocity_ = 0.0f;
  Apply();
}

void ScrollRect::Apply() {
  RectTransform* list = content.Get();
  if (!list) return;
  if (const auto* grid = list->gameObject().GetComponent<GridLayoutGroup>()) {
    const auto* view = gameObject().GetComponent<RectTransform>();
    // The width is right for content stretched across the window, where sizeDelta.x is the
    // difference from the window's width. The height must be set before the clamp, because
    // maxOffset reads it.
    list->sizeDelta.y = grid->PreferredHeight(view ? view->rect().w + list->sizeDelta.x : list->sizeDelta.x);
  }
  offset_ = std::clamp(offset_, 0.0f, maxOffset());
  list->anchoredPosition.y = offset_;
}

void ScrollRect::OnUpdate() {
  const auto* view = gameObject().GetComponent<RectTransform>();
  if (!view || !content) return;
  const float dt = Time::DeltaTime();
  const Vec2 pointer = Input::PointerPosition();
  // Where the press landed lays the canvases out, so the window's size on screen is current.
  const bool pressed = Input::GetPointerDown();
  const bool overWindow =
      (pressed || Input::GetWheelDelta() != 0.0f) && IsWithin(Canvas::ObjectAt(pointer), gameObject());
  const float pixels = PixelsPerUnit(*view);

  if (pressed) {
    tracking_ = pixels > 0.0f && overWindow;
    dragging_ = false;
    startPointer_ = pointer.y;
    startOffset_ = offset_;
    if (tracking_) velocity_ = 0.0f;  // a touch stops a glide
  }
  if (tracking_ && Input::GetPointerHeld() && pixels > 0.0f) {
    // Screen y grows downwards: a finger moving up moves the list up.
    const float moved = (startPointer_ - pointer.y) / pixels;
    if (!dragging_ && std::abs(moved) > dragThreshold) {
      dragging_ = true;
      Canvas::CancelPress();
      // Starts the drag afresh from here, so the list does not jump by the distance already spent
      // on the threshold.
      startPointer_ = pointer.y;
      startOffset_ = offset_;
    }
    if (dragging_) {
      // Measured from the drag's start, not from the clamped offset, so a finger that went past an
      // end must come back as far before the list moves again.
      const float next = startOffset_ + (startPointer_ - pointer.y) / pixels;
      if (dt > 0.0f) velocity_ = (next - offset_) / dt;
      offset_ = next;
    }
  } else if (!Input::GetPointerHeld()) {
    tracking_ = false;
    dragging_ = false;
    if (velocity_ != 0.0f && dt > 0.0f) {
      offset_ += velocity_ * dt;
      // Raising the rate to dt makes the slowdown independent of frame length: a rate of 0.25
      // halves the speed in half a second. Decay alone would not reach zero, hence the cutoff
      // below.
      velocity_ *= std::pow(decelerationRate, dt);
      if (std::abs(velocity_) < 5.0f) velocity_ = 0.0f;
    }
  }

  const float wheel = Input::GetWheelDelta();
  if (wheel != 0.0f && overWindow) {
    offset_ -= wheel * wheelStep;
    velocity_ = 0.0f;
  }
  const float before = offset_;
  Apply();
  if (offset_ != before) velocity_ = 0.0f;  // stopped at an end
}

// offset_ is kept, so the list stays where it was, but a drag or glide does not resume.
void ScrollRect::OnDisable() {
  tracking_ = false;
  dragging_ = false;
  velocity_ = 0.0f;
}

void ScrollRect::ScrollIntoView(const RectTransform& item) {
  const RectTransform* list = content.Get();
  const auto* view = gameObject().GetComponent<RectTransform>();
  if (!list || !view) return;
  Apply();
  // The corners read below come from the last layout, so it must match the offset just applied.
  Relayout();
  // The item's corners in the content's space, measured down from the content's top edge.
  const RectF listRect = list->rect();
  Affine2 toList;
  if (!list->toScreen().Invert(toList)) return;
  float top = 0.0f, bottom = 0.0f;
  bool first = true;
  for (const Vec2 corner : item.ScreenCorners()) {
    const float down = (listRect.y + listRect.h) - toList.Apply(corner).y;
    top = first ? down : std::min(top, down);
    bottom = first ? down : std::max(bottom, down);
    first = false;
  }
  const float viewH = view->rect().h;
  if (top < offset_) offset_ = top;
  // With a window of 900 at offset 0, an item from 1000 to 1100 gives offset 200. This test runs
  // second, so for an item taller than the window the bottom edge wins.
  if (bottom > offset_ + viewH) offset_ = bottom - viewH;
  velocity_ = 0.0f;
  Apply();
  Relayout();
}

void ScrollRect::Relayout() {
  // Lays out the nearest canvas, starting at this object itself; without one, nothing happens.
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* canvas = o->GetComponent<Canvas>()) {
      canvas->Layout(Camera::ScreenSize());
      return;
    }
  }
}

}  // namespace engine
