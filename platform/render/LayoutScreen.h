#pragma once
// The screen the game lays out against, for a display of any shape. The game is drawn for a
// 1080 x 1920 portrait reference; a taller display keeps the reference width and gets more
// height (1080 x 2400 on a 9:20 phone), a wider one keeps the reference height and gets more
// width (1440 x 1920 on a 3:4 tablet). One layout pixel is one canvas unit and 1/192 of a world
// unit on every shape, so the target, the knives and the buttons are the same size everywhere.
// The art covers the shapes from kTallestAspect to kWidestAspect; a display beyond them shows
// the layout of the last covered shape in its middle, the rest filled with the backdrop's colour.
// Render devices that follow their output's shape (the window, the browser page, headless
// screenshots at any --size) lay out against LayoutScreenFor(their pixels).

#include "platform/base/Math.h"

namespace engine {

inline constexpr Vec2 kReferenceScreen{1080.0f, 1920.0f};
inline constexpr float kReferenceAspect = 9.0f / 16.0f;
// Width over height of the tallest and the widest shape the art is drawn for.
inline constexpr float kTallestAspect = 9.0f / 21.0f;
inline constexpr float kWidestAspect = 3.0f / 4.0f;

// The layout size, in whole layout pixels, for a display of `pixels` (any unit: only its shape
// counts). An empty or degenerate size gives the reference.
Vec2 LayoutScreenFor(Vec2 pixels);

}  // namespace engine
