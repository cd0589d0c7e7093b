// A list taller than its window: drags and the wheel move it within its ends, a tap still
// clicks, and the mask hides (and lets presses through) what lies outside the window.

#include <gtest/gtest.h>

#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectMask2D.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/UiFixture.h"

namespace {

class ScrollRectTest : public ui_test::UiFixture {
 protected:
  // A window 400 units tall in the middle of the screen over a column of ten rows 100 tall;
  // a button under the window's lower edge.
  ScrollRectTest() {
    engine::GameObject* below = Element("Below", nullptr, {0.5f, 0.5f}, {0.0f, -260.0f}, {400.0f, 100.0f});
    below->AddComponent<engine::Image>();
    below->AddComponent<engine::Button>()->onClick.AddListener([this] { ++belowClicks; });
    window = Element("Window", nullptr, {0.5f, 0.5f}, {}, {400.0f, 400.0f});
    window->AddComponent<engine::RectMask2D>();
    window->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    scroll = window->AddComponent<engine::ScrollRect>();
    engine::GameObject* list = engine::GameObject::Create("Content", window);
    auto* rt = list->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    rt->sizeDelta = {0.0f, 0.0f};
    auto* grid = list->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {400.0f, 100.0f};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* row = Element("Row" + std::to_string(i), list, {0.0f, 0.0f}, {}, {400.0f, 100.0f});
      row->AddComponent<engine::Image>();
      row->AddComponent<engine::Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
      rows.push_back(&Rt(row));
    }
    scroll->content = rt;
    Frames(2);
  }
  // Screen pixels of the window's centre (the screen is the canvas, 1080 x 1920).
  static constexpr engine::Vec2 kCentre{540.0f, 960.0f};
  void Move(engine::Vec2 at) {
    eng().input().Queue({engine::InputEvent::Kind::PointerMove, at});
    Frames(1);
  }
  void Wheel(float notches) {
    eng().input().Queue({engine::InputEvent::Kind::PointerMove, kCentre});
    eng().input().Queue({engine::InputEvent::Kind::Wheel, {0.0f, notches}});
    Frames(1);
  }

  engine::GameObject* window = nullptr;
  engine::ScrollRect* scroll = nullptr;
  std::vector<engine::RectTransform*> rows;
  std::vector<int> clicked;
  int belowClicks = 0;
};

TEST_F(ScrollRectTest, TheContentTakesItsRowsAndScrollsWithinItsEnds) {
  EXPECT_FLOAT_EQ(scroll->maxOffset(), 600.0f);
  scroll->SetOffset(-50.0f);
  EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
  scroll->SetOffset(5000.0f);
  EXPECT_FLOAT_EQ(scroll->offset(), 600.0f);
}

TEST_F(ScrollRectTest, ADragMovesTheListAndDoesNotClick) {
  Press(kCentre);
  Move({540.0f, 940.0f});  // within the threshold: still a tap
  EXPECT_FALSE(scroll->dragging());
  Move({540.0f, 900.0f});
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FLOAT_EQ(scroll->offset(), 0.0f) << "the list does not jump by the threshold";
  Move({540.0f, 720.0f});
  EXPECT_NEAR(scroll->offset(), 180.0f, 0.5f) << "then it follows the finger";
  Release({540.0f, 720.0f});
  EXPECT_TRUE(clicked.empty());
  Seconds(2.0f);
  EXPECT_GE(scroll->offset(), 180.0f) << "it glides on and stops";
  const float rest = scroll->offset();
  Frames(5);
  EXPECT_FLOAT_EQ(scroll->offset(), rest);
}

TEST_F(ScrollRectTest, ATapStillPicksTheRowUnderIt) {
  Tap({540.0f, 900.0f});  // the second row from the top: 100 to 200 units below the window's top
  EXPECT_EQ(clicked, std::vector<int>{1});
  EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
}

TEST_F(ScrollRectTest, TheWheelScrollsOverTheWindow) {
  Wheel(-2.0f);
  EXPECT_FLOAT_EQ(scroll->offset(), 2.0f * scroll->wheelStep);
  Wheel(10.0f);
  EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
}

TEST_F(ScrollRectTest, RowsOutsideTheWindowAreMaskedAndLetPressesThrough) {
  // The fifth row hangs below the window, over the button there.
  Tap({540.0f, 1220.0f});
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(belowClicks, 1);
}

TEST_F(ScrollRectTest, ScrollIntoViewShowsARowWhole) {
  scroll->ScrollIntoView(*rows[7]);
  EXPECT_FLOAT_EQ(scroll->offset(), 400.0f);  // rows 4 to 7 in the window
  const engine::RectF bounds = rows[7]->ScreenBounds();
  EXPECT_NEAR(bounds.y + bounds.h, 1160.0f, 0.5f) << "laid out again at once";
  scroll->ScrollIntoView(*rows[0]);
  EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
}

}  // namespace
