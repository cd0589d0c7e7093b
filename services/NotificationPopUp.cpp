#include "services/NotificationPopUp.h"

#include "platform/engine/PersistentInstance.h"
#include "platform/gui/FocusScope.h"
#include "platform/gui/TweenEvents.h"

void NotificationPopUp::OnCreate() { engine::ClaimPersistentInstance(*this, instanceSlot()); }

void NotificationPopUp::OnUpdate() {
  engine::GameObject* p = panel.Get();
  if (!p || !p->activeInHierarchy()) return;
  auto* scope = p->GetComponent<engine::FocusScope>();
  if (scope && engine::FocusScope::Current() != scope) {
    // Enabled again, it is the scope that became active last, and so in charge.
    scope->SetEnabled(false);
    scope->SetEnabled(true);
  }
}

void NotificationPopUp::Show(std::string_view message) {
  message_ = message;
  if (engine::Text* t = text.Get()) t->SetText(BreakIntoLines(message_, kLineWidth));
  engine::GameObject* p = panel.Get();
  if (!p) return;
  p->SetActive(true);
  if (auto* tweens = p->GetComponent<engine::TweenEvents>()) tweens->Play(kOpenTween);
}

void NotificationPopUp::Close() {
  engine::GameObject* p = panel.Get();
  if (!p || !p->activeSelf()) return;
  // The closing fade hides the panel at its end.
  if (auto* tweens = p->GetComponent<engine::TweenEvents>())
    tweens->Play(kCloseTween);
  else
    p->SetActive(false);
}

std::string NotificationPopUp::BreakIntoLines(std::string_view message, std::size_t width) {
  std::string out;
  std::size_t lineLength = 0;
  std::size_t start = 0;
  while (start <= message.size()) {
    std::size_t end = message.find(' ', start);
    if (end == std::string_view::npos) end = message.size();
    const std::string_view word = message.substr(start, end - start);
    if (!word.empty()) {
      if (lineLength > 0 && lineLength + 1 + word.size() > width) {
        out += '\n';
        lineLength = 0;
      } else if (lineLength > 0) {
        out += ' ';
        ++lineLength;
      }
      out += word;
      lineLength += word.size();
    }
    start = end + 1;
  }
  return out;
}
