// Layout groups place their active children in child order, inside their padding, by their
// alignment; copies made at run time into a container join it.

#include <gtest/gtest.h>
#include <vector>

#include "UiFixture.h"
#include "platform/gui/Image.h"
#include "platform/gui/LayoutGroup.h"

namespace {

using engine::RectF;
using engine::Vec2;

// Checks where layout groups put their children, in screen pixels with y running down. A test
// makes a container with one kind of group, fills it with equal children and compares their bounds
// with positions worked out by hand. Reading bounds through Screen lays the canvas out first, so a
// setting changed between two checks counts from the next one. The output has the canvas's
// reference size, which makes one unit one pixel.
class LayoutTest : public ui_test::UiFixture {
 protected:
  // A 400 x 600 container centred on the screen: x 340..740, y 660..1260 in pixels.
  template <class Group>
  Group* Container() {
    // Children adds to whatever this member holds, so Container has to be called before it.
    container = Element("container", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 600});
    return container->AddComponent<Group>();
  }
  std::vector<engine::GameObject*> Children(int n, Vec2 size) {
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < n; ++i)
      out.push_back(Element(std::string("c").append(std::to_string(i)), container, {0.5f, 0.5f}, {}, size));
    return out;
  }
  RectF Screen(engine::GameObject* o) {
    canvas->Layout({1080, 1920});
    return Rt(o).ScreenBounds();
  }
  static Vec2 TopLeft(const RectF& r) { return {r.x, r.y}; }

  engine::GameObject* container = nullptr;
};

TEST_F(LayoutTest, VerticalStacksFromTheTopInChildOrderSkippingInactiveOnes) {
  auto* group = Container<engine::VerticalLayoutGroup>();
  group->spacing = 10;
  // The first value moves the children right, 340 + 20 = 360, and the third moves them down, 660 +
  // 30 = 690. Each slot then takes 40 + 10 = 50.
  group->padding = {20, 0, 30, 0};
  auto c = Children(4, {50, 40});
  c[1]->SetActive(false);
  canvas->Layout({1080, 1920});
  EXPECT_EQ(TopLeft(Screen(c[0])), (Vec2{360, 690}));
  EXPECT_EQ(TopLeft(Screen(c[2])), (Vec2{360, 740})) << "the inactive child takes no slot";
  EXPECT_EQ(TopLeft(Screen(c[3])), (Vec2{360, 790}));

  // Switched on again, the child returns to its place in child order, not to the end, and pushes
  // the last one to 690 + 3 * 50 = 840.
  c[1]->SetActive(true);
  EXPECT_EQ(TopLeft(Screen(c[1])), (Vec2{360, 740}));
  EXPECT_EQ(TopLeft(Screen(c[3])), (Vec2{360, 840}));
}

TEST_F(LayoutTest, HorizontalAlignsTheBlockAndCanControlSizes) {
  auto* group = Container<engine::HorizontalLayoutGroup>();
  group->spacing = 20;
  group->childAlignment = engine::Alignment::MiddleCenter;
  auto c = Children(3, {60, 100});
  // Block 3 * 60 + 2 * 20 = 220 wide, centred in 400; rows centred in 600.
  EXPECT_EQ(Screen(c[0]), (RectF{430, 910, 60, 100}));
  // The block starts at 340 + (400 - 220) / 2 = 430, and the third child is two steps of 80
  // further on.
  EXPECT_EQ(Screen(c[2]), (RectF{590, 910, 60, 100}));

  group->childAlignment = engine::Alignment::LowerRight;
  // Flush with the lower right corner: 740 - 60 = 680 and 1260 - 100 = 1160.
  EXPECT_EQ(Screen(c[2]), (RectF{680, 1160, 60, 100}));

  group->childControlWidth = true;  // equal shares of the width
  group->childControlHeight = true;
  // The gaps come off first: (400 - 2 * 20) / 3 = 120 for each child, so the second starts at 340
  // + 120 + 20 = 480.
  EXPECT_EQ(Screen(c[0]), (RectF{340, 660, 120, 600}));
  EXPECT_EQ(Screen(c[1]), (RectF{480, 660, 120, 600}));
}

TEST_F(LayoutTest, AColumnThatShrinksToFitKeepsItsChildrenWithinItsEnds) {
  // The 600-tall column holds children 40 x 120 with 20 between, stacked from the bottom.
  struct Case {
    const char* why;
    int children;
    float height;  // each child's, once laid out
  };
  // Only the children shrink, never the gaps. Five children become 104 tall, and 5 * 104 + 4 * 20
  // fills the 600 exactly.
  const Case cases[] = {
      {"four fit as they are (4 * 120 + 3 * 20 = 540)", 4, 120.0f},
      {"five make 700: shrunk by (600 - 80) / 600", 5, 120.0f * 520.0f / 600.0f},
      {"twelve make 1660: shrunk by (600 - 220) / 1440", 12, 120.0f * 380.0f / 1440.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto* group = Container<engine::VerticalLayoutGroup>();
    group->spacing = 20;
    group->shrinkToFit = true;
    group->childAlignment = engine::Alignment::LowerCenter;
    auto kids = Children(c.children, {40, 120});
    // Each Screen call lays out again, so a size that drifted from one layout to the next would
    // show in the second pass.
    for (int frame = 0; frame < 2; ++frame) {  // the same place again on the next layout
      const RectF first = Screen(kids.front());
      const RectF last = Screen(kids.back());
      EXPECT_NEAR(first.h, c.height, 0.01f);
      EXPECT_NEAR(first.w, 40.0f * c.height / 120.0f, 0.01f) << "proportions kept";
      EXPECT_NEAR(last.y + last.h, 1260.0f, 0.01f) << "the stack stands on the bottom";
      EXPECT_GE(first.y, 660.0f - 0.01f) << "and stays under the top";
    }
    // The next case overwrites the pointer, so this container has to go first or it would stay on
    // the canvas.
    engine::DestroyImmediate(container);
  }
}

TEST_F(LayoutTest, GridFillsRowsFromTheTopLeft) {
  auto* grid = Container<engine::GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {20, 10};
  auto c = Children(5, {10, 10});
  // Flexible: three 100-wide cells with 20 between fit in 400.
  EXPECT_EQ(Screen(c[0]), (RectF{340, 660, 100, 80}));
  // Three cells take 3 * 100 + 2 * 20 = 340, and a fourth would need 460. The cell size also
  // replaces the children's own 10 x 10.
  EXPECT_EQ(Screen(c[2]), (RectF{580, 660, 100, 80}));
  EXPECT_EQ(Screen(c[3]), (RectF{340, 750, 100, 80}));

  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = engine::Alignment::UpperCenter;  // block 220 wide, centred
  EXPECT_EQ(Screen(c[1]), (RectF{550, 660, 100, 80}));
  // The fifth child opens the third row: x is 340 + (400 - 220) / 2 = 430, y is 660 + 2 * (80 +
  // 10) = 840.
  EXPECT_EQ(Screen(c[4]), (RectF{430, 840, 100, 80}));
}

TEST_F(LayoutTest, CopiesOfATemplateMadeIntoTheContainerJoinInOrder) {
  auto* group = Container<engine::VerticalLayoutGroup>();
  group->spacing = 4;
  engine::GameObject* icon = engine::GameObject::CreateTemplate("knifeIcon");
  icon->AddComponent<engine::RectTransform>()->sizeDelta = {30, 60};
  icon->AddComponent<engine::Image>();
  std::vector<engine::GameObject*> copies;
  for (int i = 0; i < 6; ++i) copies.push_back(engine::Instantiate(*icon, container));
  Frames(1);
  // Each copy is one step of 60 + 4 = 64 below the last, from 660 down to 980 for the sixth. The
  // first one at the very top shows that the template itself takes no slot.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(TopLeft(Screen(copies[static_cast<std::size_t>(i)])),
              (Vec2{340, 660.0f + 64.0f * static_cast<float>(i)}));
}

}  // namespace
