#pragma once
// What the game's screens and the knife collection's screen are built from alike: the colours
// of their texts, the anchor points of a parent rectangle, their elements, and the fade of a
// pop-up.

#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "scenes/GameContent.h"

namespace screen_parts {

inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.82f, 0.28f, 1.0f};

// Anchor points of the parent rectangle.
inline constexpr engine::Vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kBottomLeft{0.0f, 0.0f};

// An element anchored at one point of its parent, `pos` from it, of `size`.
engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 pos,
                         engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f});
// An element covering its whole parent.
engine::GameObject* Fill(const std::string& name, engine::GameObject* parent);
// A picture of the content's `sprite` (none when empty) that keeps its proportions and takes
// no presses.
engine::Image* Picture(const GameContent& content, const std::string& name, engine::GameObject* parent,
                       const std::string& sprite, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                       engine::Color color = kWhite);
// A line of text with the screens' drop shadow.
engine::Text* Label(const std::string& name, engine::GameObject* parent, std::string_view text, float fontSize,
                    engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, engine::Color color = kWhite,
                    engine::Alignment alignment = engine::Alignment::MiddleCenter);

// The outline drawn over a button of `background` in high contrast (none for a background
// without an outline of its own shape): a white ring round a round button, a frame round a wide
// one.
// Goes on the button's own picture.
void ContrastOutline(const GameContent& content, engine::GameObject* button, const std::string& background);

// A pop-up that fades in when the tween `open` plays and away when `close` plays (which hides
// it at the end).
void AddPopUpTweens(engine::GameObject& popUp, const std::string& open, const std::string& close);

}  // namespace screen_parts
