#pragma once
// The share control of the game-over screen: shares a subject ("Zuzod") and the game's store
// page through the platform's sharer. On the desktop the text goes to the clipboard and a short
// notice ("Link copied") shows on screen for a moment.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ShareImage : public engine::Component {
 public:
  static constexpr float kNoticeSeconds = 1.5f;

  std::string subject = "Zuzod";
  std::string body;  // the store-page link, set with the scene from the settings
  // Where the platform's notice shows: its text and the panel around it, hidden between
  // notices; either may be empty.
  engine::Handle<engine::Text> notice;
  engine::Handle<engine::GameObject> noticePanel;

  void ShareGame();

 private:
  engine::Routine ShowNotice(std::string text);
  engine::RoutineId noticeRoutine_{};
};
