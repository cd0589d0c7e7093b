/*
 * Builds the basic pieces of a screen: a placed or stretched element, a picture, a text, a
 * button's high-contrast outline and a pop-up's two fades. Picture and Label both place their
 * object through Node and then add one component to it. Nothing is kept between calls, so the
 * caller wires up the returned object or component itself.
 */
#include "scenes/ScreenParts.h"

#include "platform/gui/Button.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/TweenEvents.h"

namespace screen_parts {

using engine::GameObject;
using engine::Vec2;

GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
  return engine::CreateUiElement(name, parent, anchor, pos, size, pivot);
}

GameObject* Fill(const std::string& name, GameObject* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<engine::RectTransform>()->Stretch();
  return object;
}

engine::Image* Picture(const GameContent& content, const std::string& name, GameObject* parent,
                       const std::string& sprite, Vec2 anchor, Vec2 pos, Vec2 size, engine::Color color) {
  auto* image = Node(name, parent, anchor, pos, size)->AddComponent<engine::Image>();
  // An empty name skips the content lookup and leaves the picture without a sprite.
  image->sprite = sprite.empty() ? nullptr : content.Sprite(sprite);
  image->color = color;
  image->preserveAspect = true;
  // Icons lie on top of buttons, so a press has to pass through them to the button below.
  image->raycastTarget = false;
  return image;
}

engine::Text* Label(const std::string& name, GameObject* parent, std::string_view text, float fontSize, Vec2 anchor,
                    Vec2 pos, Vec2 size, engine::Color color, engine::Alignment alignment) {
  auto* label = Node(name, parent, anchor, pos, size)->AddComponent<engine::Text>();
  label->SetMessage(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->shadowOffset = {0.0f, -4.0f};
  label->shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
  // A text on the art itself gets a dark plate in high contrast; one on a button has the button.
  label->backdropInHighContrast = parent && !parent->GetComponent<engine::Button>();
  return label;
}

void ContrastOutline(const GameContent& content, GameObject* button, const std::string& background) {
  // The match is by exact name: "button_round_primary" gets "outline_round", while
  // "icon_star_empty" matches neither shape and returns early.
  const bool round = background == "button_round" || background == "button_round_primary";
  const bool wide = background == "button_primary" || background == "button_secondary";
  if (!round && !wide) return;
  // The button's Image must already be there; without one, no outline is set.
  if (auto* image = button->GetComponent<engine::Image>())
    image->contrastOutline = content.Sprite(round ? "outline_round" : "outline_pill");
}

void AddPopUpTweens(engine::GameObject& popUp, const std::string& open, const std::string& close) {
  auto* tweens = popUp.AddComponent<engine::TweenEvents>();
  tweens->Add({.name = open,
               .kind = engine::TweenEvent::Kind::Fade,
               .from = {0.0f, 0.0f},
               .to = {1.0f, 1.0f},
               .duration = 0.2f,
               .ease = engine::Ease::OutQuad});
  // Hiding waits for the end of the fade, as hiding at once would cut it off.
  tweens->Add({.name = close,
               .kind = engine::TweenEvent::Kind::Fade,
               .from = {1.0f, 1.0f},
               .to = {0.0f, 0.0f},
               .duration = 0.15f,
               .ease = engine::Ease::InQuad,
               .hideAtEnd = true});
}

}  // namespace screen_parts
