#pragma once
// The reminders' pop-up panel: a panel with a text, over the game's screens, that shows the
// message about the notification whose click opened the game until the player closes it. It
// lives for the whole run (the first one claims its object, later copies remove theirs), so a
// message shown as the game scene starts survives the scene's reloads. NotificationExample
// shows on it; its close button closes it.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"
#include "platform/gui/Text.h"

class NotificationPopUp : public engine::Component {
 public:
  static constexpr const char* kOpenTween = "NotificationPanelOpen";
  static constexpr const char* kCloseTween = "NotificationPanelClose";
  // Characters a line of the panel holds at its text size.
  static constexpr std::size_t kLineWidth = 34;

  static NotificationPopUp* Instance() { return instanceSlot().Get(); }

  // --- settings, filled in when the panel is built ---
  engine::Handle<engine::GameObject> panel;  // hidden until a message comes
  engine::Handle<engine::Text> text;

  // Shows `message` (broken into lines to fit) and opens the panel.
  void Show(std::string_view message);
  // Fades the panel away.
  void Close();
  // The message last shown, exactly as given.
  const std::string& message() const { return message_; }

  // `message` broken at spaces into lines of at most `width` characters (a longer word has a
  // line of its own).
  static std::string BreakIntoLines(std::string_view message, std::size_t width);

  void OnCreate() override;
  // While the panel shows, it keeps the keyboard focus: a screen that comes up under it (the
  // game scene reloading) must not take the keys from it.
  void OnUpdate() override;

 private:
  // This run's instance (engine::RunContext): a second run in one process never sees it.
  static engine::Handle<NotificationPopUp>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<NotificationPopUp>>();
  }
  std::string message_;
};
