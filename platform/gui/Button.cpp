#include "platform/gui/Button.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/FocusScope.h"

namespace engine {

namespace {

std::vector<Button*>& ActiveList() {
  static std::vector<Button*> list = [] {
    std::vector<Button*> v;
    v.reserve(128);
    return v;
  }();
  return list;
}

}  // namespace

void UiEvent::Invoke() {
  if (listeners_.empty()) return;
  // A listener may clear the list (a button that reassigns its own action): call copies.
  const std::vector<std::function<void()>> snapshot = listeners_;
  // Empty functions are skipped because calling one throws std::bad_function_call.
  for (const auto& listener : snapshot)
    if (listener) listener();
}

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // The walk starts at the button's own object and goes up to the root; one enabled group that is
  // not interactable blocks the click, whatever the groups nearer the button say.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (const auto& c : o->components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
          group && group->enabled() && !group->interactable)
        return false;
  return true;
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  // The screen it belongs to keeps the focus on it, so when what it opens goes the focus is back
  // where the player was.
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* scope = o->GetComponent<FocusScope>(); scope && scope->enabled()) {
      scope->Focus(this);
      break;
    }
  onClick.Invoke();
  return true;
}

bool Button::isPressed() const { return Canvas::PressedButton() == this; }

Button* Button::FindByName(std::string_view name) {
  for (Button* b : ActiveList())
    if (b->gameObject().name() == name) return b;
  return nullptr;
}

// This is the live list, so enabling or disabling a button while iterating over it can invalidate
// the iterators.
const std::vector<Button*>& Button::Active() { return ActiveList(); }

void Button::OnEnable() { ActiveList().push_back(this); }

void Button::OnDisable() {
  auto& list = ActiveList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
