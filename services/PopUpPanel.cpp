/*
 * Opens and closes a pop-up panel and holds the keys on it; the callers pass in the panel and the
 * tween names, so no state is kept here.
 */
#include "services/PopUpPanel.h"

#include "platform/gui/FocusScope.h"
#include "platform/gui/TweenEvents.h"

namespace pop_up_panel {

void Open(engine::GameObject& panel, std::string_view openTween) {
  panel.SetActive(true);
  if (auto* tweens = panel.GetComponent<engine::TweenEvents>()) tweens->Play(openTween);
}

void Close(engine::GameObject* panel, std::string_view closeTween) {
  // A panel that is already hidden is left alone, so its closing tween does not play again.
  if (!panel || !panel->activeSelf()) return;
  if (auto* tweens = panel->GetComponent<engine::TweenEvents>())
    tweens->Play(closeTween);
  else
    panel->SetActive(false);
}

void KeepTheKeys(engine::GameObject* panel) {
  if (!panel || !panel->activeInHierarchy()) return;
  auto* scope = panel->GetComponent<engine::FocusScope>();
  // Toggled only when another scope is in charge, not on every frame.
  if (scope && engine::FocusScope::Current() != scope) {
    // Enabled again, it is the scope that became active last, and so in charge.
    scope->SetEnabled(false);
    scope->SetEnabled(true);
  }
}

}  // namespace pop_up_panel
