#pragma once
// A clickable element. It clicks when a press that began over it is released over it, as on a
// phone; the press itself still reaches the game as a tap (Input::GetPointerDown is not taken
// away). Only active buttons whose `interactable` flag is set (and whose canvas groups allow it)
// click; the topmost element under the pointer decides, so a pop-up over a button shields it.
//
// While held, the button's own graphic (the image on its object) is tinted pressedTint and the
// button's subtree is drawn at pressedScale about its pivot; a button that is not interactable
// has its graphic tinted disabledTint.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/gui/UiBehaviour.h"

namespace engine {

// The click action: listeners are called in the order they were added.
class UiEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  // Calls every listener present when the call began; listeners may add or remove listeners.
  void Invoke();

 private:
  std::vector<std::function<void()>> listeners_;
};

class Button : public UiBehaviour {
 public:
  Role uiRole() const override { return Role::Button; }

  bool interactable = true;
  UiEvent onClick;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.6f, 0.6f, 0.6f, 1.0f};
  float pressedScale = 0.95f;

  // Does what a press and release on it would: calls onClick if the button is active, enabled
  // and interactable (canvas groups above it included). Returns whether it clicked.
  bool Click();
  // Whether a press on it would click now.
  bool IsInteractable() const;
  // Held down by a press that began over it.
  bool isPressed() const;

  // The first active, enabled button whose object is named `name`; null when there is none.
  static Button* FindByName(std::string_view name);
  // Every active and enabled button, in the order they became so.
  static const std::vector<Button*>& Active();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
