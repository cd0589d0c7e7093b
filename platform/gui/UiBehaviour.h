#pragma once
// Base of the UI components a canvas looks at while it lays out, draws and hit-tests its tree.
// The role lets the canvas sort an object's components in one pass with one cast.

#include <cstdint>

#include "platform/engine/Component.h"

namespace engine {

class UiBehaviour : public Component {
 public:
  UiBehaviour() : Component(Family::Ui) {}
  UiBehaviour(const UiBehaviour&) = default;

  // The UI component `c` is, or null when it is none (a Family check, no dynamic_cast).
  static UiBehaviour* Of(Component* c) { return c->family() == Family::Ui ? static_cast<UiBehaviour*>(c) : nullptr; }

  enum class Role : std::uint8_t { RectTransform, CanvasGroup, Button, Layout, Graphic, Canvas, Mask, Focus, Other };
  virtual Role uiRole() const = 0;
};

}  // namespace engine
