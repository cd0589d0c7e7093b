// Named tween events: timing in frames, hiding at the end, restarting, fades, unknown names.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/TweenEvents.h"

namespace {

using engine::TweenEvent;

// Drives named tween events on one panel and checks the result frame by frame. The fixture
// registers an opening and a closing scale event; tests play them by name, step frames, then read
// the panel's scale, position, alpha or active state. Frame counts follow from duration: 0.25 s is
// 15 frames, 0.5 s is 30. The easing curves are checked on their own, without a panel.
class TweenTest : public ui_test::UiFixture {
 protected:
  TweenTest() {
    panel = Element("FreeCoinPanel", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 400});
    tweens = panel->AddComponent<engine::TweenEvents>();
    // 0.25 s at 1/60 s per frame: 15 frames.
    tweens->Add({.name = "FreeCoinPanelOpen",
                 .kind = TweenEvent::Kind::Scale,
                 .from = {0, 0},
                 .to = {1, 1},
                 .duration = 0.25f,
                 .ease = engine::Ease::OutBack});
    tweens->Add({.name = "FreeCoinPanelClose",
                 .kind = TweenEvent::Kind::Scale,
                 .from = {1, 1},
                 .to = {0, 0},
                 .duration = 0.25f,
                 .ease = engine::Ease::InQuad,
                 .hideAtEnd = true});
    Frames(1);
  }
  // Both scale events use equal x and y, so x alone stands for the panel's size.
  float ScaleX() const { return panel->transform().localScale().x; }

  engine::GameObject* panel = nullptr;
  engine::TweenEvents* tweens = nullptr;
};

TEST_F(TweenTest, ScaleEventWithHideAtEndDeactivatesAfterItsDuration) {
  tweens->Play("FreeCoinPanelClose");
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "starts at its from value at once";
  // One frame short of the end: 14/15 squared is about 0.87, so the scale is near 0.13 and the
  // panel is still active.
  Frames(14);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_GT(ScaleX(), 0.0f);
  EXPECT_LT(ScaleX(), 0.2f);
  Frames(1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(), 0.0f);
  EXPECT_FALSE(tweens->IsPlaying("FreeCoinPanelClose"));
}

TEST_F(TweenTest, OpeningAgainRestartsAndReplacesTheRunningScale) {
  tweens->Play("FreeCoinPanelClose");
  Frames(5);
  // Both events drive the scale, so the new one takes over. It starts from its own 0, not from the
  // roughly 0.89 the close had reached after 5 of 15 frames.
  tweens->Play("FreeCoinPanelOpen");  // open before the close has ended: the close stops
  EXPECT_FLOAT_EQ(ScaleX(), 0.0f);
  EXPECT_FALSE(tweens->IsPlaying("FreeCoinPanelClose"));
  Frames(8);
  EXPECT_GT(ScaleX(), 1.0f) << "the back curve overshoots";
  Frames(7);
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  EXPECT_TRUE(panel->activeSelf()) << "the open event does not hide";
}

TEST_F(TweenTest, FadeAndMoveRunTogetherAndDelayWaits) {
  tweens->Add({.name = "fadeIn",
               .kind = TweenEvent::Kind::Fade,
               .from = {0, 0},
               .to = {1, 0},
               .duration = 0.5f,
               .ease = engine::Ease::Linear});
  tweens->Add({.name = "slide",
               .kind = TweenEvent::Kind::Move,
               .from = {0, -1000},
               .to = {0, 0},
               .duration = 0.5f,
               .ease = engine::Ease::Linear,
               .delay = 0.25f});
  // Unlike two scale events, a fade and a move change different properties, so neither stops the
  // other.
  tweens->Play("fadeIn");
  tweens->Play("slide");
  auto* group = panel->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr) << "a fade gives the object a canvas group";
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FLOAT_EQ(Rt(panel).anchoredPosition.y, 0.0f) << "a delayed event waits before it applies";
  Frames(15);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
  // Frame 30 ends the fade, but the slide spent 15 frames waiting and is only halfway from -1000
  // to 0.
  Frames(15);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_NEAR(Rt(panel).anchoredPosition.y, -500.0f, 1.0f);
  Frames(15);
  EXPECT_FLOAT_EQ(Rt(panel).anchoredPosition.y, 0.0f);
}

TEST_F(TweenTest, UnknownOrDuplicateNamesAreClearErrors) {
  // Caught by hand rather than with EXPECT_THROW so that the message can be read: it must quote
  // the name asked for and mention FreeCoinPanel.
  try {
    tweens->Play("NoInternetPanelOpen");
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"NoInternetPanelOpen\""), std::string::npos) << what;
    EXPECT_NE(what.find("FreeCoinPanel"), std::string::npos) << what;
  }
  // The fixture already added this name, so the second Add must throw.
  EXPECT_THROW(tweens->Add({.name = "FreeCoinPanelOpen"}), std::invalid_argument);
  EXPECT_THROW(tweens->Add({.name = "negative", .duration = -1.0f}), std::invalid_argument);
}

TEST_F(TweenTest, HidingTheObjectStopsItsEventsAndCopiesKeepTheEvents) {
  tweens->Play("FreeCoinPanelOpen");
  Frames(3);
  // Hiding drops the running event, and showing the panel again does not resume it.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_FALSE(tweens->IsPlaying("FreeCoinPanelOpen"));

  engine::GameObject* copy = engine::Instantiate(*panel, root);
  auto* copied = copy->GetComponent<engine::TweenEvents>();
  ASSERT_TRUE(copied->Has("FreeCoinPanelClose"));
  // Playing on the copy must hide the copy alone; the panel stays active.
  copied->Play("FreeCoinPanelClose");
  Frames(15);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace

namespace {

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
  using engine::Ease;
  // The back and elastic curves may leave the range 0 to 1 on the way, but must still meet both
  // ends.
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, Ease::InQuint, Ease::OutQuint,
                 Ease::InOutQuint, Ease::InBack, Ease::OutBack, Ease::InElastic, Ease::OutElastic}) {
    const int i = static_cast<int>(e);
    EXPECT_NEAR(engine::Evaluate(e, 0.0f), 0.0f, 1e-5f) << i;
    EXPECT_NEAR(engine::Evaluate(e, 1.0f), 1.0f, 1e-5f) << i;
    // Without the clamp a quadratic would turn -2 into 4.
    EXPECT_NEAR(engine::Evaluate(e, -2.0f), 0.0f, 1e-5f) << i;
    EXPECT_NEAR(engine::Evaluate(e, 3.0f), 1.0f, 1e-5f) << i;
  }
  // The in-out curves pass through the middle; "in" curves start slow, "out" ones fast.
  EXPECT_NEAR(engine::Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(engine::Evaluate(Ease::InOutCubic, 0.5f), 0.5f, 1e-5f);
  // For a plain cube, 0.3 gives 0.027 going in and 1 - 0.343 = 0.657 going out, on either side of
  // the linear 0.3.
  EXPECT_LT(engine::Evaluate(Ease::InCubic, 0.3f), 0.3f);
  EXPECT_GT(engine::Evaluate(Ease::OutCubic, 0.3f), 0.3f);
  EXPECT_LT(engine::Evaluate(Ease::InBack, 0.2f), 0.0f) << "backs away first";
}

}  // namespace
