#pragma once
// What the pop-ups of the services share: a panel that fades in and out by its tweens (shown or
// hidden at once when it has none) and, while it is up, has the keys even when a screen under
// it took them.

#include <string_view>

#include "platform/engine/GameObject.h"

namespace pop_up_panel {

// Shows `panel` and plays its opening tween.
void Open(engine::GameObject& panel, std::string_view openTween);
// Plays the closing tween of a shown `panel`, which hides it at its end; without one, hides it.
void Close(engine::GameObject* panel, std::string_view closeTween);
// Call every frame: while `panel` is up, its focus scope is the one in charge.
void KeepTheKeys(engine::GameObject* panel);

}  // namespace pop_up_panel
