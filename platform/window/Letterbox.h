#pragma once
// Where the letterboxed picture lies in a window, and which part of it a phone's insets (notch,
// rounded corners, system bars) leave free: the window backends that know the insets (the
// browser, from CSS env(safe-area-inset-*)) report that part as the screen's safe area.

#include "platform/base/Math.h"
#include "platform/device/Screen.h"

namespace engine {

// Distances from the window's edges that the device covers, in the window's units.
struct EdgeInsets {
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double left = 0.0;
};

// The safe area of the picture of `logical` size letterboxed (centred, shape kept) into a window
// of `window` size with `insets`, in logical pixels with the origin at the picture's bottom-left
// corner and y up (as Screen's rectangles), rounded inwards. Insets that fall on the bars leave
// the picture whole; a window or picture without area, or insets that leave nothing, give the
// whole picture.
PixelRect LetterboxSafeArea(Vec2 window, const EdgeInsets& insets, Vec2 logical);

}  // namespace engine
