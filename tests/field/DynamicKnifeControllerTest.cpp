// Thrown knives in the real game scene: the aim's edge rays, a knife that meets something
// during its flight, a coin collected on the way, and the fly-off at the end of a stage.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "audio/SoundManager.h"
#include "field/PlayFieldFixture.h"
#include "platform/device/sim/RecordingRumble.h"

namespace {

using engine::Vec2;
using ThrownKnifeTest = testing_support::PlayFieldTest;

struct EdgeCase {
  const char* name;
  float offset;  // of the blocker from the knife's centre line, in knife half-widths
  bool fails;
};

class EdgeRays : public ThrownKnifeTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeRays, SomethingAboveAnEdgeOfTheKnifeFailsTheThrowWhereItStands) {
  ReachPlay();
  DynamicKnifeController* knife = Knife();
  const float w = knife->boxCollider->size().x * 0.5f, h = knife->boxCollider->size().y * 0.5f;
  const Vec2 p = Game()->knifePosition;
  // Half-way up, narrow, clear of the path of the knife's own collider (which trails the blade).
  const Vec2 centre{p.x + GetParam().offset * w, p.y + 1.5f};
  Blocker(centre, {0.06f, 0.2f});
  const std::size_t mark = Plays().size();
  const float y = ThrowAndLand(knife);
  if (GetParam().fails) {
    EXPECT_EQ(knife->rigid->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_NEAR(y, centre.y - 0.1f - h, 1e-3f) << "the knife stops short of the blocker";
    EXPECT_EQ(PlaysOf("gameOver", mark), 1);
    EXPECT_EQ(PlaysOf("hitTarget", mark), 0);
    EXPECT_TRUE(Game()->disableTouch);
  } else {
    EXPECT_EQ(knife->transform().parent(), &Target()->transform());
    EXPECT_EQ(PlaysOf("hitTarget", mark), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeRays,
                         ::testing::Values(EdgeCase{"AboveTheLeftEdge", -1.0f, true},
                                           EdgeCase{"AboveTheRightEdge", 1.0f, true},
                                           EdgeCase{"BesideTheKnife", 2.5f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ThrownKnifeTest, SomethingMovedIntoTheFlightFailsTheThrowThroughTheContact) {
  ReachPlay();
  DynamicKnifeController* knife = Knife();
  const float h = knife->boxCollider->size().y * 0.5f;
  const std::size_t mark = Plays().size();
  Tap();
  Frames(1);  // the aim has seen only the target
  // Halfway up the flight, between the waiting knife and the target's rim.
  const float rimBottom = TargetCentre().y - Target()->circleCollider()->radius();
  Blocker({Game()->knifePosition.x, (Game()->knifePosition.y + rimBottom) * 0.5f}, {0.3f, 0.1f});
  float lastY = knife->transform().position().y;
  float contactY = 0.0f;
  for (int i = 0; i < 120 && knife->rigid->bodyType() != engine::RigidbodyType2D::Dynamic; ++i) {
    Frames(1);
    if (contactY == 0.0f && !Game()->listHitTargetParticle.empty()) {
      contactY = lastY;
      const engine::ParticleSystem* effect = Game()->listHitTargetParticle[0].Get();
      EXPECT_NEAR(effect->transform().position().y, contactY - 1.0f, 1e-3f) << "1 unit below the knife at the contact";
    }
    lastY = knife->transform().position().y;
  }
  EXPECT_NE(contactY, 0.0f) << "no hit effect at the contact";
  ASSERT_EQ(knife->rigid->bodyType(), engine::RigidbodyType2D::Dynamic);
  const float targetBottom = TargetCentre().y - Target()->circleCollider()->radius();
  EXPECT_NEAR(knife->transform().position().y, targetBottom - h, 0.05f) << "the flight itself is unchanged";
  EXPECT_EQ(PlaysOf("gameOver", mark), 1);
  EXPECT_EQ(PlaysOf("hitTarget", mark), 0);
  // Falling: the round waits, taking no taps, until the knife is out of the view.
  const int left = Game()->knifeCount;
  Frames(5);
  Tap();
  Frames(1);
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
  EXPECT_EQ(Game()->knifeCount, left);
  int frames = 0;
  while (Game()->GameState() == GameState::Playing && frames < 300) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(Game()->GameState(), GameState::GameOver);
  // Parked again where it first waited, ready to be given back.
  EXPECT_FALSE(knife->gameObject().activeSelf());
  EXPECT_EQ(knife->transform().position().xy(), knife->originalPos);
  EXPECT_EQ(knife->transform().eulerAngles().z, 0.0f);
  EXPECT_TRUE(knife->boxCollider->enabled());
  EXPECT_EQ(knife->rigid->bodyType(), engine::RigidbodyType2D::Static);
}

TEST_F(ThrownKnifeTest, AKnifeThatCollectsACoinOnItsWayStillSticks) {
  ReachPlay();
  DynamicKnifeController* knife = Knife();
  engine::GameObject* coin = engine::Instantiate(*Game()->coinPrefab, {Game()->knifePosition.x, -1.0f, 0.0f}, 0.0f);
  engine::Handle<engine::GameObject> coinHandle = coin;
  const int before = knifeByTolvrin::CoinManager::Instance()->Coins();
  const std::size_t mark = Plays().size();
  const float rest = TargetCentre().y;
  ThrowAndLand(knife);
  // The hit bounces the target up a little and back.
  float highest = rest;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    highest = std::max(highest, TargetCentre().y);
  }
  EXPECT_NEAR(highest, rest + TargetController::kBounceHeight, 1e-4f);
  EXPECT_NEAR(TargetCentre().y, rest, 1e-4f);
  EXPECT_EQ(coinHandle.Get(), nullptr);
  EXPECT_EQ(knifeByTolvrin::CoinManager::Instance()->Coins(), before + 10);
  EXPECT_EQ(PlaysOf("hitCoin", mark), 1);
  EXPECT_EQ(knife->transform().parent(), &Target()->transform());
  EXPECT_EQ(PlaysOf("hitTarget", mark), 1);
  EXPECT_EQ(PlaysOf("gameOver", mark), 0);
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
}

TEST_F(ThrownKnifeTest, TheThrownKnifeCollectsARimCoinBeforeItSticks) {
  ReachPlay();
  DynamicKnifeController* knife = Knife();
  // A coin at the bottom of the rim, standing outwards, straight in the knife's way.
  const float radius = Target()->circleCollider()->radius();
  const engine::Vec2 rim = TargetCentre() + engine::Vec2{0.0f, -radius};
  engine::GameObject* coin = engine::Instantiate(*Game()->coinPrefab, {rim.x, rim.y, 0.0f}, 180.0f);
  coin->transform().SetParent(&Target()->transform(), true);
  engine::Handle<engine::GameObject> coinHandle = coin;
  const std::size_t mark = Plays().size();
  ThrowAndLand(knife);
  Frames(1);
  ASSERT_EQ(knife->transform().parent(), &Target()->transform()) << "the knife did not stick";
  EXPECT_EQ(coinHandle.Get(), nullptr);
  EXPECT_EQ(PlaysOf("hitCoin", mark), 1);
  // Collected by the flying knife, before it sticks; a stuck knife would take it a frame later.
  std::vector<std::string> order;
  for (std::size_t i = mark; i < Plays().size(); ++i)
    if (Plays()[i].clip == "hitCoin" || Plays()[i].clip == "hitTarget") order.push_back(Plays()[i].clip);
  EXPECT_EQ(order, (std::vector<std::string>{"hitCoin", "hitTarget"}));
}

TEST_F(ThrownKnifeTest, AtTheEndTheLastKnifeFliesStraightUpAndTheOthersOutwards) {
  ReachPlay(false);  // the target turns, so the knives land apart
  for (int throwN = 0; throwN < 8 && Game()->GameState() == GameState::Playing; ++throwN) {
    Tap();
    for (int i = 0; i < 36 && Game()->GameState() == GameState::Playing; ++i) Frames(1);
  }
  ASSERT_EQ(Game()->GameState(), GameState::FinishState) << "a knife failed on the first stage";
  const auto& knives = Game()->listDynamicKnifeControl;
  ASSERT_GE(knives.size(), 2u);
  const Vec2 centre = TargetCentre();
  for (std::size_t i = 0; i < knives.size(); ++i) {
    const DynamicKnifeController* knife = StageKnife(i);
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->transform().parent(), nullptr);
    EXPECT_FALSE(knife->boxCollider->enabled());
    const Vec2 v = knife->rigid->velocity() * knife->rigid->mass();
    // Index 0 is the last knife thrown.
    const Vec2 expected = i == 0
                              ? Vec2{0.0f, knife->lastKnifeForceUp}
                              : (knife->transform().position().xy() - centre).Normalized() * knife->normalKnifeForceUp;
    EXPECT_NEAR(v.x, expected.x, 1e-3f) << "knife " << i;
    EXPECT_NEAR(v.y, expected.y, 1e-3f) << "knife " << i;
  }
  EXPECT_FLOAT_EQ(StageKnife(0)->lastKnifeForceUp, 25.0f);
  EXPECT_FLOAT_EQ(StageKnife(1)->torque, 7.0f);
  EXPECT_FLOAT_EQ(StageKnife(0)->torque, 15.0f);
}

}  // namespace

namespace {

TEST_F(ThrownKnifeTest, AHitShakesTheControllerBrieflyALostRoundLongerAndNothingWhileTheSoundIsOff) {
  struct Case {
    const char* name;
    bool muted;
    std::size_t shakes;
  };
  const Case cases[] = {{"sound on", false, 2}, {"sound off", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the home screen each time: the round before may have ended already.
    if (GameManagerKnife* game = Game()) game->HomePageClick();
    ReachPlay();
    if (knifeByTolvrin::SoundManager::Instance()->IsMuted() != c.muted)
      knifeByTolvrin::SoundManager::Instance()->ToggleMute();
    auto& shakes = eng().devices().simulated.rumble->Shakes();
    const std::size_t before = shakes.size();
    Tap();  // sticks
    Seconds(0.6f);
    Tap();  // into the knife just stuck (the target stands still)
    Seconds(0.6f);
    ASSERT_EQ(shakes.size() - before, c.shakes);
    if (c.shakes == 2) {
      EXPECT_LT(shakes[before].milliseconds, shakes[before + 1].milliseconds) << "the lost round shakes longer";
      EXPECT_LT(shakes[before].strength, shakes[before + 1].strength);
    }
  }
}

}  // namespace
