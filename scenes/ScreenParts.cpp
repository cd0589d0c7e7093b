#include "scenes/ScreenParts.h"

#include "platform/gui/TweenEvents.h"

namespace screen_parts {

void AddPopUpTweens(engine::GameObject& popUp, const std::string& open, const std::string& close) {
  auto* tweens = popUp.AddComponent<engine::TweenEvents>();
  tweens->Add({.name = open,
               .kind = engine::TweenEvent::Kind::Fade,
               .from = {0.0f, 0.0f},
               .to = {1.0f, 1.0f},
               .duration = 0.2f,
               .ease = engine::Ease::OutQuad});
  tweens->Add({.name = close,
               .kind = engine::TweenEvent::Kind::Fade,
               .from = {1.0f, 1.0f},
               .to = {0.0f, 0.0f},
               .duration = 0.15f,
               .ease = engine::Ease::InQuad,
               .hideAtEnd = true});
}

}  // namespace screen_parts
