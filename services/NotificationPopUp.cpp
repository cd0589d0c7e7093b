/*
 * Shows a message on a panel that outlives scene reloads: Show stores the text, wraps it for the
 * label and opens the panel, and OnUpdate holds the keys there while it is up.
 */
#include "services/NotificationPopUp.h"

#include "platform/engine/PersistentInstance.h"
#include "services/PopUpPanel.h"

void NotificationPopUp::OnCreate() { engine::ClaimPersistentInstance(*this, instanceSlot()); }

void NotificationPopUp::OnUpdate() { pop_up_panel::KeepTheKeys(panel.Get()); }

void NotificationPopUp::Show(std::string_view message) {
  message_ = message;
  if (engine::Text* t = text.Get()) t->SetText(BreakIntoLines(message_, kLineWidth));
  if (engine::GameObject* p = panel.Get()) pop_up_panel::Open(*p, kOpenTween);
}

void NotificationPopUp::Close() { pop_up_panel::Close(panel.Get(), kCloseTween); }

std::string NotificationPopUp::BreakIntoLines(std::string_view message, std::size_t width) {
  std::string out;
  std::size_t lineLength = 0;
  std::size_t start = 0;
  while (start <= message.size()) {
    std::size_t end = message.find(' ', start);
    if (end == std::string_view::npos) end = message.size();
    const std::string_view word = message.substr(start, end - start);
    // Runs of spaces give empty words, which are skipped, so they shrink to one break.
    if (!word.empty()) {
      // The 1 is the joining space: at width 5, "ab cd" is 2 + 1 + 2 = 5 and fits, while "ef"
      // would make 8 and starts a new line.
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
