// Buttons click on a press that began over them and ended over them; the press still reaches
// the game as a tap; the topmost element under the pointer decides.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/Input.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"

namespace {

using engine::Vec2;

// Stands for the game's tap handling: counts the frames in which the pointer went down.
class TapCounter : public engine::Component {
 public:
  void OnUpdate() override {
    if (engine::Input::GetPointerDown()) ++taps;
  }
  int taps = 0;
};

class ButtonTest : public ui_test::UiFixture {
 protected:
  ButtonTest() {
    // A 200 x 100 button centred at (540, 960) on screen.
    object = Element("playBtn", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    object->AddComponent<engine::Image>();
    button = object->AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    game = engine::GameObject::Create("game")->AddComponent<TapCounter>();
    Frames(1);
  }
  static constexpr Vec2 kInside{600, 990};
  static constexpr Vec2 kOutside{900, 300};

  engine::GameObject* object = nullptr;
  engine::Button* button = nullptr;
  TapCounter* game = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnReleaseOverItAndThePressIsStillATap) {
  Press(kInside);
  EXPECT_EQ(clicks, 0) << "the press alone does not click";
  EXPECT_EQ(game->taps, 1) << "the game still sees the press";
  EXPECT_TRUE(button->isPressed());
  Release({520, 940});  // moved a little, still over it
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());
  Frames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NoClickWhenThePressOrTheReleaseIsElsewhere) {
  Press(kInside);
  Release(kOutside);
  Press(kOutside);
  Release(kInside);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(game->taps, 2);
}

TEST_F(ButtonTest, NoClickWhenNotInteractableInactiveOrInAClosedGroup) {
  button->interactable = false;
  Tap(kInside);
  EXPECT_FALSE(button->Click());
  button->interactable = true;

  object->SetActive(false);
  Tap(kInside);
  EXPECT_EQ(engine::Button::FindByName("playBtn"), nullptr);
  object->SetActive(true);

  auto* group = root->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  Tap(kInside);
  EXPECT_FALSE(button->Click());
  group->interactable = true;
  EXPECT_EQ(clicks, 0);

  // Turned off between press and release: the release does not click.
  Press(kInside);
  button->interactable = false;
  Release(kInside);
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  Tap(kInside);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game->taps, 5);
}

TEST_F(ButtonTest, TopmostElementWinsAndAPictureOverAButtonShieldsIt) {
  // A second button over the first (a later sibling draws on top).
  engine::GameObject* over = Element("over", nullptr, {0.5f, 0.5f}, {100, 0}, {200, 100});
  over->AddComponent<engine::Image>();
  int overClicks = 0;
  over->AddComponent<engine::Button>()->onClick.AddListener([&] { ++overClicks; });
  Tap({620, 960});  // where both overlap
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(clicks, 0);
  Tap({460, 960});  // only the first
  EXPECT_EQ(clicks, 1);

  // A full-screen cover on top takes the press; one that lets presses through does not.
  engine::GameObject* cover = Element("cover", nullptr, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  auto* picture = cover->AddComponent<engine::Image>();
  Tap({460, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(engine::Canvas::IsPointerOverButton());
  picture->raycastTarget = false;
  Tap({460, 960});
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(engine::Canvas::IsPointerOverButton());
}

TEST_F(ButtonTest, HitTestUsesTheTurnedAndScaledRectangle) {
  object->transform().SetLocalEulerAngles({0, 0, 90});  // now 100 wide and 200 tall on screen
  Tap({540, 1040});
  EXPECT_EQ(clicks, 1);
  Tap({620, 960});  // inside the unturned rectangle only
  EXPECT_EQ(clicks, 1);

  object->transform().SetLocalEulerAngles({});
  object->transform().SetLocalScale({0, 0, 1});  // shrunk to nothing
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  object->transform().SetLocalScale({2, 2, 1});
  Tap({730, 1040});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, LabelChildClicksItsButtonAndPressedLookShrinksIt) {
  engine::GameObject* label = Element("label", object, {0.5f, 0.5f}, {0, 0}, {100, 50});
  label->AddComponent<engine::Image>();  // a picture inside the button counts as the button
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);

  Press(kInside);
  canvas->Layout({1080, 1920});
  EXPECT_NEAR(Rt(object).ScreenBounds().w, 190.0f, 0.01f) << "drawn at the pressed scale while held";
  Release(kInside);
  canvas->Layout({1080, 1920});
  EXPECT_NEAR(Rt(object).ScreenBounds().w, 200.0f, 0.01f);
}

TEST_F(ButtonTest, FindByNameAndClickActAsAPressWould) {
  EXPECT_EQ(engine::Button::FindByName("playBtn"), button);
  EXPECT_EQ(engine::Button::FindByName("nothing"), nullptr);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 1);

  // A listener that replaces the action while it runs.
  button->onClick.AddListener([this] {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { clicks += 100; });
  });
  button->Click();
  EXPECT_EQ(clicks, 2);
  button->Click();
  EXPECT_EQ(clicks, 102);
}

TEST_F(ButtonTest, CopiesOfATemplateClickOnTheirOwn) {
  engine::GameObject* tmpl = engine::GameObject::CreateTemplate("tile");
  auto* rt = tmpl->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {100, 100};
  tmpl->AddComponent<engine::Image>();
  tmpl->AddComponent<engine::Button>();
  engine::GameObject* copy = engine::Instantiate(*tmpl, root);
  Rt(copy).anchoredPosition = {0, 500};  // centred at (540, 460) on screen
  int copyClicks = 0;
  copy->GetComponent<engine::Button>()->onClick.AddListener([&] { ++copyClicks; });
  Frames(1);
  Tap({540, 460});
  EXPECT_EQ(copyClicks, 1);
  EXPECT_EQ(engine::Button::FindByName("tile"), copy->GetComponent<engine::Button>());
}

}  // namespace
