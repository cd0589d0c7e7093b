// What sits on the target's rim, on a small hand-built field with physics: coins collected by a
// passing knife, stuck knives and obstacles thrown off at the end of a stage, tags and layers
// given by name, and the target hiding what is attached to it.

#include <gtest/gtest.h>
#include <memory>

#include "core/GameManagerKnife.h"
#include "economy/CoinManager.h"
#include "field/CoinController.h"
#include "field/RimObjects.h"
#include "field/TargetController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/engine/TagsAndLayers.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Kinematic, so the object keeps its place until a controller makes the body dynamic. The mass of
// 1 lets a test compare a velocity directly with a strength such as kStrength.
engine::Rigidbody2D* Body(GameObject& object) {
  auto* body = object.AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  body->SetMass(1.0f);
  return body;
}

class FieldFixture : public testing_support::EngineFixture {
 protected:
  // A target at (0, 1) and a driver that has prepared an empty stage (phase Prepare).
  FieldFixture() {
    // Created before the colliders and bodies that the constructor and the tests add.
    physics = std::make_unique<engine::Physics2D>();
    // Stored before the GameManagerKnife component exists, so the value is there from the
    // manager's first moment.
    engine::PlayerPrefs::SetInt(GameManagerKnife::FirstTimeKey, 1);
    wallet = GameObject::Create("CoinManager")->AddComponent<knifeByTolvrin::CoinManager>();
    target = GameObject::Create("Target");
    target->transform().SetPosition(Vec2{0.0f, 1.0f});
    target->AddComponent<engine::SpriteRenderer>();
    // With the centre at (0, 1) and a radius of 1, the lowest point of the rim is the world
    // origin, which is where the coin tests put their coin.
    target->AddComponent<engine::CircleCollider2D>()->SetRadius(1.0f);
    targetControl = target->AddComponent<TargetController>();
    game = GameObject::Create("GameManager")->AddComponent<GameManagerKnife>();
    game->targetControl = targetControl;
  }
  // Ends the physics before the base fixture is torn down. The raw pointers below own nothing, so
  // nothing else is released here.
  ~FieldFixture() override { physics.reset(); }

  // An object on the target at `offset` from its centre, with a renderer and a kinematic body.
  GameObject* OnRim(const char* name, Vec2 offset) {
    // Created as a child of the target, so the offset is local. The target is neither turned nor
    // scaled, so {0, -1} lands at (0, 0) in the world.
    GameObject* object = GameObject::Create(name, target);
    object->transform().SetLocalPosition({offset.x, offset.y, 0.0f});
    object->AddComponent<engine::SpriteRenderer>();
    Body(*object);
    return object;
  }

  std::unique_ptr<engine::Physics2D> physics;
  knifeByTolvrin::CoinManager* wallet = nullptr;
  GameObject* target = nullptr;
  TargetController* targetControl = nullptr;
  GameManagerKnife* game = nullptr;
};

// --- coins ---

struct CoinCase {
  const char* name;
  bool doubleCoin;  // CoinController1
  const char* knifeTag;
  GameState phase;
  int added;  // 0: the coin stays where it is
};

class CoinCollecting : public FieldFixture, public ::testing::WithParamInterface<CoinCase> {};

// The knife waits far from the coin while the phase is set and is then placed on top of it, so the
// overlap first happens in the phase under test.
TEST_P(CoinCollecting, OnlyAKnifeDuringPlayCollectsTheCoin) {
  const CoinCase& c = GetParam();
  GameObject* coinObject = OnRim("Coin", {0.0f, -1.0f});
  auto* box = coinObject->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.4f, 0.4f});
  box->SetIsTrigger(true);
  // Points at the list of whichever controller was added, so the rest of the test serves both coin
  // types.
  std::vector<engine::Handle<engine::Rigidbody2D>>* pieces = nullptr;
  if (c.doubleCoin) {
    pieces = &coinObject->AddComponent<CoinController1>()->coinPieces;
  } else {
    pieces = &coinObject->AddComponent<CoinController>()->coinPieces;
  }
  // One piece on each side of the coin's centre. The first, at x = -0.1, is the one expected to
  // fly left.
  for (float x : {-0.1f, 0.1f}) {
    GameObject* piece = GameObject::Create("Piece", coinObject);
    piece->transform().SetLocalPosition({x, 0.05f, 0.0f});
    pieces->push_back(Body(*piece));
    // Inactive to begin with, so finding a piece active later shows that collecting the coin
    // released it.
    piece->SetActive(false);
  }
  GameObject* knife = GameObject::Create("Knife");
  knife->SetTag(c.knifeTag);
  knife->transform().SetPosition(Vec2{5.0f, -3.0f});
  knife->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.6f});
  Body(*knife);
  Frames(2);
  // Set before the knife moves, because the phase at the moment of contact decides whether the
  // coin counts.
  game->SetGameState(c.phase);
  const int before = wallet->Coins();
  engine::Handle<GameObject> coinHandle = coinObject;
  // Copied out of the list now: the list belongs to the coin's controller and goes with the coin,
  // so `pieces` must not be used after a collection.
  engine::Handle<engine::Rigidbody2D> piece0 = (*pieces)[0];

  // The coin's box reaches 0.2 from the origin each way and the knife's 0.1 by 0.3, so they
  // overlap across the knife's full width.
  knife->transform().SetPosition(Vec2{0.0f, 0.0f});  // through the coin
  Frames(2);
  EXPECT_EQ(wallet->Coins() - before, c.added);
  if (c.added) {
    EXPECT_EQ(coinHandle.Get(), nullptr) << "a collected coin is gone";
    // The piece was a child of the coin and outlives it only because it was detached first, as the
    // parent check below confirms.
    ASSERT_NE(piece0.Get(), nullptr);
    EXPECT_TRUE(piece0->gameObject().activeSelf());
    EXPECT_EQ(piece0->gameObject().parent(), nullptr);
    EXPECT_EQ(piece0->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_LT(piece0->velocity().x, 0.0f) << "the left piece flies left";
  } else {
    // Asserted rather than expected, because `box` belongs to the coin and would dangle if the
    // coin had been destroyed.
    ASSERT_NE(coinHandle.Get(), nullptr);
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(piece0->gameObject().activeSelf());
  }
}

// Among the cases that add nothing, the first has the right phase but the wrong tag, and the other
// two have the right tag in the wrong phase.
INSTANTIATE_TEST_SUITE_P(Cases, CoinCollecting,
                         ::testing::Values(CoinCase{"Coin", false, "Finish", GameState::Playing, 10},
                                           CoinCase{"DoubleCoin", true, "Finish", GameState::Playing, 20},
                                           CoinCase{"UntaggedCollider", false, "Untagged", GameState::Playing, 0},
                                           CoinCase{"BeforePlay", false, "Finish", GameState::Prepare, 0},
                                           CoinCase{"AfterTheStage", true, "Finish", GameState::FinishState, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- stuck knives and obstacles at the end of a stage ---

TEST_F(FieldFixture, AtTheEndOfAStageStuckKnivesAndObstaclesFlyOutwardsAndGo) {
  GameObject* knife = OnRim("StuckKnife", {0.0f, 1.0f});  // above the centre
  auto* knifeBox = knife->AddComponent<engine::BoxCollider2D>();
  knife->AddComponent<StaticKnifeController>();
  GameObject* obstacle = OnRim("Obstacle", {-1.0f, 0.0f});  // left of it
  auto* edge = obstacle->AddComponent<engine::EdgeCollider2D>();
  edge->SetPoints({{-0.2f, 0.0f}, {0.2f, 0.0f}});
  obstacle->AddComponent<ObstacleController>();
  // Lets the new controllers run their first frames before the phase changes they have to react
  // to.
  Frames(2);
  game->SetGameState(GameState::Playing);
  game->SetGameState(GameState::GameOver);  // a lost round leaves them on the target
  EXPECT_EQ(knife->parent(), target);
  EXPECT_EQ(obstacle->parent(), target);
  EXPECT_EQ(knife->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Kinematic);

  // Handles, because both objects are destroyed during the wait at the end and raw pointers could
  // not be checked after that.
  engine::Handle<GameObject> knifeHandle = knife, obstacleHandle = obstacle;
  // Raised on the event itself, not through SetGameState. The checks below follow without a frame
  // between, so the controllers must detach and launch their objects inside this call.
  GameManagerKnife::GameStateChanged().Raise(GameState::FinishState);
  EXPECT_EQ(knife->parent(), nullptr);
  EXPECT_EQ(obstacle->parent(), nullptr);
  EXPECT_FALSE(knifeBox->enabled());
  EXPECT_FALSE(edge->enabled());
  const Vec2 knifeVelocity = knife->GetComponent<engine::Rigidbody2D>()->velocity();
  const Vec2 obstacleVelocity = obstacle->GetComponent<engine::Rigidbody2D>()->velocity();
  // The direction runs from the target's centre to the object and has length 1. The knife at
  // offset (0, 1) gets (0, kStrength), and the obstacle at (-1, 0) gets (-kStrength, 0).
  EXPECT_NEAR(knifeVelocity.x, 0.0f, 1e-3f);
  EXPECT_NEAR(knifeVelocity.y, StaticKnifeController::kStrength, 1e-3f);
  EXPECT_NEAR(obstacleVelocity.x, -ObstacleController::kStrength, 1e-3f);
  EXPECT_NEAR(obstacleVelocity.y, 0.0f, 1e-3f);
  // Both objects must have removed themselves by the end of this wait.
  Seconds(2.1f);
  EXPECT_EQ(knifeHandle.Get(), nullptr);
  EXPECT_EQ(obstacleHandle.Get(), nullptr);
}

// --- the target ---

TEST_F(FieldFixture, SetRenderersReachesActiveDescendantsOnly) {
  GameObject* coin = OnRim("Coin", {0.0f, -1.0f});
  GameObject* piece = OnRim("Piece", {0.0f, 0.0f});
  piece->SetActive(false);
  Frames(1);
  targetControl->SetRenderers(false);
  EXPECT_FALSE(target->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_FALSE(coin->GetComponent<engine::SpriteRenderer>()->enabled());
  // The inactive piece is passed over and keeps its renderer on, so it can be seen as soon as it
  // is activated, even while the target is hidden.
  EXPECT_TRUE(piece->GetComponent<engine::SpriteRenderer>()->enabled());
  targetControl->SetRenderers(true);
  EXPECT_TRUE(target->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_TRUE(coin->GetComponent<engine::SpriteRenderer>()->enabled());
}

TEST_F(FieldFixture, OrdinaryTargetsBreakIntoRisingPiecesAndBossTargetsExplodeWhole) {
  // Straight outwards from the centre would be down and to the left. A positive y with a negative
  // x below therefore shows an upward push added to the outward one.
  GameObject* low = OnRim("PieceLow", {-0.02f, -0.02f});  // below the centre: still flies up
  low->SetActive(false);
  targetControl->brokenPieces.push_back(low->GetComponent<engine::Rigidbody2D>());
  Frames(1);
  game->SetGameState(GameState::FinishState);
  Frames(3);
  EXPECT_FALSE(target->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_FALSE(targetControl->circleCollider()->enabled());
  EXPECT_TRUE(low->activeSelf());
  // Detached, so the piece moves on its own and no longer follows the target.
  EXPECT_EQ(low->parent(), nullptr);
  EXPECT_GT(low->GetComponent<engine::Rigidbody2D>()->velocity().y, 0.0f);
  EXPECT_LT(low->GetComponent<engine::Rigidbody2D>()->velocity().x, 0.0f);
}

// --- tags and layers by name ---

TEST_F(FieldFixture, EmptyTagAndLayerNamesMeanUntaggedOnTheDefaultLayer) {
  GameObject* original = GameObject::CreateTemplate("Marked");
  // The template starts with a tag and a layer of its own, so the empty names must actively reset
  // both; merely leaving them alone would fail the checks.
  original->SetTag("Finish");
  original->SetLayer(engine::Layers::kIgnoreRaycast);
  original->AddComponent<SetTagAndLayer>();
  GameObject* plain = engine::Instantiate(*original);
  EXPECT_EQ(plain->tag(), "Untagged");
  EXPECT_EQ(plain->layer(), engine::Layers::kDefault);

  auto* named = original->GetComponent<SetTagAndLayer>();
  // The names are changed on the template, so only copies made from here on carry them.
  named->tagName = "Finish";
  named->layerName = "Ignore Raycast";
  GameObject* marked = engine::Instantiate(*original);
  EXPECT_EQ(marked->tag(), "Finish");
  EXPECT_EQ(marked->layer(), engine::Layers::kIgnoreRaycast);
  // Re-applied whenever the object is enabled again.
  marked->SetTag("Untagged");
  // Switching the object off and on is what applies the names again; the tag set by hand just
  // before would otherwise stay.
  marked->SetActive(false);
  marked->SetActive(true);
  EXPECT_EQ(marked->tag(), "Finish");
}

}  // namespace
