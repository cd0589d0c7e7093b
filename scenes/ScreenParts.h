#pragma once
// What the game's screens and the knife collection's screen are built from alike: the colours
// of their texts, the anchor points of a parent rectangle, and the fade of a pop-up.

#include <string>

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"

namespace screen_parts {

inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.82f, 0.28f, 1.0f};

// Anchor points of the parent rectangle.
inline constexpr engine::Vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kBottomLeft{0.0f, 0.0f};

// A pop-up that fades in when the tween `open` plays and away when `close` plays (which hides
// it at the end).
void AddPopUpTweens(engine::GameObject& popUp, const std::string& open, const std::string& close);

}  // namespace screen_parts
