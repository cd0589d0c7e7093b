#pragma once
// Shows an element's subtree only inside the element's own rectangle, as the window of a
// scrolling list does: the canvas clips the drawing of everything below it there, and presses
// on the hidden parts pass through. Masks inside masks show the overlap of both.

#include "platform/gui/UiBehaviour.h"

namespace engine {

class RectMask2D : public UiBehaviour {
 public:
  Role uiRole() const override { return Role::Mask; }
};

}  // namespace engine
