// The round driver on a small hand-built scene: a target, the stage counter and the driver with
// records and templates made here. Shows the rim positions and the turn of what is placed on
// them, the effect pools, the phase event, the stage choice and the boss bookkeeping.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "core/GameManagerKnife.h"
#include "core/GameSettings.h"
#include "core/StateManager.h"
#include "field/DynamicKnifeController.h"
#include "field/TargetController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Services.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "support/ShippedAssets.h"

namespace {

using engine::PlayerPrefs;
using engine::Vec2;
using knifeByTolvrin::StateManager;

// Runs the knife round's driver in a small engine scene and checks what it leaves behind: objects
// on the target's rim, pooled effects, phase events, the chosen stage and the stored progress. A
// shared fixture builds a target, a stage counter and the driver, and tests fill in templates,
// records or stored keys before they let the first frame run. That order matters where the driver
// picks its stage, because it does so as it starts up. The shipped ranges are checked by calling
// the stage creation directly, and the last test uses two bare engines to show that static state
// ends with its engine.
constexpr Vec2 kCentre{1.0f, 2.0f};
constexpr float kRadius = 2.0f;

// The pointers it hands to the tests are only looked at and are not deleted here.
class DriverScene : public testing_support::EngineFixture {
 protected:
  // Builds the scene; the first frame (and with it the driver's start-up) runs in Start.
  DriverScene() {
    // Not the first start-up after a launch: the driver prepares the stage at once.
    PlayerPrefs::SetInt(GameManagerKnife::FirstTimeKey, 1);
    stateObject = engine::GameObject::Create("StateManager");
    states = stateObject->AddComponent<StateManager>();
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform().SetPosition(Vec2{kCentre.x, kCentre.y});
    // The rim is this circle: RimPoint expects the driver's positions at exactly this distance
    // from the target's centre.
    target->AddComponent<engine::CircleCollider2D>()->SetRadius(kRadius);
    targetControl = target->AddComponent<TargetController>();
    game = engine::GameObject::Create("GameManager")->AddComponent<GameManagerKnife>();
    // Set before the first frame, because the driver's start-up runs in that frame.
    game->targetControl = targetControl;
  }

  void Start() { Frames(1); }

  engine::GameObject* Template(const char* name) { return engine::GameObject::CreateTemplate(name); }

  engine::GameObject* stateObject = nullptr;
  StateManager* states = nullptr;
  TargetController* targetControl = nullptr;
  GameManagerKnife* game = nullptr;
};

// Degrees, counter-clockwise from right, of rim position i; and the turn of what stands there.
constexpr float kRimAngle[16] = {90,     270,    180,   0,     135,    45,     225,    315,
                                 157.5f, 112.5f, 22.5f, 67.5f, 202.5f, 247.5f, 337.5f, 292.5f};
// Each turn is the rim angle less 90 degrees, brought into 0 to 360, so the object's own up
// direction points away from the centre. Position 0 at 90 degrees stays unturned, and position 3
// at 0 degrees gets 270. Both tables have to keep the same order.
constexpr float kRimTurn[16] = {0,     180,   90,     270,    45,     315,    135,    225,
                                67.5f, 22.5f, 292.5f, 337.5f, 112.5f, 157.5f, 247.5f, 202.5f};

// Position 0 comes out at (1, 4), straight above the centre, and position 3 at (3, 2), to its
// right.
Vec2 RimPoint(int i) {
  const float a = kRimAngle[i] * engine::kDegToRad;
  return kCentre + Vec2{std::cos(a), std::sin(a)} * kRadius;
}

// Neighbouring positions are 22.5 degrees apart, about 0.78 units on this circle, so the tolerance
// of 0.001 can match one of them at most. A point off the rim gives -1.
int RimIndex(Vec2 p) {
  for (int i = 0; i < 16; ++i)
    if ((p - RimPoint(i)).Length() < 1e-3f) return i;
  return -1;
}

// Measures the short way round, so angles on both sides of zero count as close: 359.995 and 0 are
// 359.995 apart one way and 0.005 the other, and 0.005 is returned.
float AngleGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// Five coins, six stuck knives and five obstacles add up to the sixteen places, so a place that is
// skipped or used twice shows. The list of free places is checked before the placement, which uses
// it up.
TEST_F(DriverScene, SixteenObjectsFillEveryRimPositionEachTurnedOutwards) {
  Start();
  ASSERT_EQ(game->listTargetPos.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(game->listTargetPos[i].x, RimPoint(i).x, 1e-4f) << "rim position " << i;
    EXPECT_NEAR(game->listTargetPos[i].y, RimPoint(i).y, 1e-4f) << "rim position " << i;
  }

  game->coinPrefab = Template("Coin");
  game->staticKnifePrefab = Template("StuckKnife");
  game->obstaclePrefab = Template("Obstacle");
  game->HomePageClick();  // the stage then waits for the play button
  game->StartRoutine(game->CreateObjects(5, 6, 5));
  engine::Transform& rim = targetControl->transform();
  EXPECT_EQ(rim.childCount(), 1u) << "the first object comes in the frame that starts the placement";
  // Fifteen objects are still to come, so twenty frames are enough even at one object a frame.
  Frames(20);
  EXPECT_TRUE(game->listTargetPos.empty());
  ASSERT_EQ(rim.childCount(), 16u);
  std::set<int> taken;
  for (std::size_t c = 0; c < 16; ++c) {
    engine::GameObject& object = rim.GetChild(c).gameObject();
    const int i = RimIndex(object.transform().position().xy());
    ASSERT_GE(i, 0) << object.name() << " is off the rim";
    taken.insert(i);
    EXPECT_LT(AngleGap(object.transform().eulerAngles().z, kRimTurn[i]), 0.01f)
        << object.name() << " at rim position " << i << " turned to " << object.transform().eulerAngles().z;
    // Children stand in the order of their placement: 0 to 4 are coins, 5 to 10 stuck knives, 11
    // to 15 obstacles. Only the start of the name is compared, so a copy may add to its template's
    // name.
    const char* kind = c < 5 ? "Coin" : c < 11 ? "StuckKnife" : "Obstacle";
    EXPECT_EQ(object.name().rfind(kind, 0), 0u) << "child " << c << " is " << object.name();
  }
  EXPECT_EQ(taken.size(), 16u) << "two objects share a rim position";
  EXPECT_EQ(game->GameState(), GameState::Prepare);
}

// The phase is set four times, counting the start-up, but Playing follows Playing once, so three
// events are expected.
TEST_F(DriverScene, ThePhaseEventIsRaisedOnlyOnAChange) {
  std::vector<GameState> raised;
  const auto token = GameManagerKnife::GameStateChanged().Subscribe([&](GameState s) { raised.push_back(s); });
  Start();  // the new driver starts at GameOver: its preparation is a change
  game->SetGameState(GameState::Playing);
  game->SetGameState(GameState::Playing);
  game->SetGameState(GameState::Prepare);
  // The subscriber writes to the local list by reference, so it has to go before the list does.
  GameManagerKnife::GameStateChanged().Unsubscribe(token);
  EXPECT_EQ(raised, (std::vector<GameState>{GameState::Prepare, GameState::Playing, GameState::Prepare}));
}

// The times in order: the first effect plays at 0 s, is free by 0.6 s and plays again until 1.1 s.
// The call at 0.9 s finds it busy and adds a second, which runs until 1.4 s. At 1.2 s only the
// first is free and is taken, and at 1.8 s both are.
TEST_F(DriverScene, HitEffectsAreReusedOnceFinishedAndTheLowestFreeOneIsTaken) {
  engine::GameObject* effect = Template("Hit");
  effect->AddComponent<engine::ParticleSystem>()->startLifetime = {0.1f, 0.5f};  // busy 0.5 s
  game->hitTargetParticlePrefab = effect;
  Start();
  // A reference to the driver's own list, so growth of the pool is seen. The helper takes an index
  // because growing may move the elements.
  auto& pool = game->listHitTargetParticle;
  auto busy = [&](std::size_t i) { return pool[i]->gameObject().activeInHierarchy(); };

  game->PlayHitTargetParticle({3.0f, -1.0f});
  ASSERT_EQ(pool.size(), 1u);
  EXPECT_TRUE(busy(0));
  EXPECT_EQ(pool[0]->transform().position(), (engine::Vec3{3.0f, -1.0f, 0.0f}));
  EXPECT_NEAR(pool[0]->transform().eulerAngles().x, 180.0f, 1e-3f);
  Seconds(0.6f);
  EXPECT_FALSE(busy(0));
  game->PlayHitTargetParticle({0.0f, 0.0f});
  EXPECT_EQ(pool.size(), 1u) << "a finished effect is reused";

  Seconds(0.3f);
  game->PlayHitTargetParticle({0.0f, 0.0f});  // the first is still busy
  ASSERT_EQ(pool.size(), 2u);
  Seconds(0.3f);  // the first is free again, the second is not
  ASSERT_FALSE(busy(0));
  ASSERT_TRUE(busy(1));
  game->PlayHitTargetParticle({0.0f, 0.0f});
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_TRUE(busy(0));
  // Both effects have finished, the second one earlier, so taking index 0 shows that the order in
  // the list decides and not the time an effect has been idle.
  Seconds(0.6f);
  game->PlayHitTargetParticle({0.0f, 0.0f});
  EXPECT_TRUE(busy(0));
  EXPECT_FALSE(busy(1));
}

// Unlike the pooled hit effects, a finished explosion is not reused, so two calls at one spot
// leave two objects.
TEST_F(DriverScene, ABossExplosionIsANewCopyLeftDeactivatedInTheScene) {
  engine::GameObject* effect = Template("BossBoom");
  effect->AddComponent<engine::ParticleSystem>()->startLifetime = {0.2f, 0.3f};
  game->bossExplodeParticlePrefab = effect;
  Start();
  game->PlayBossExplodeParticle({1.0f, 1.0f});
  game->PlayBossExplodeParticle({1.0f, 1.0f});
  Seconds(0.5f);
  int copies = 0;
  for (const auto& root : eng().ActiveScene().roots()) {
    // A name that starts with the template's marks a copy. The template itself must not stand
    // among the roots, or the count would be three.
    if (root->name().rfind("BossBoom", 0) != 0) continue;
    ++copies;
    EXPECT_FALSE(root->activeSelf());
  }
  EXPECT_EQ(copies, 2);
}

// With no rim objects to wait for, Prepare and Playing both come in the first frame. Taps are held
// back separately, until the knife delay has passed.
TEST_F(DriverScene, AnEmptyStageAfterAStageStartsPlayInsideThePreparationAndTakesTapsLater) {
  NormalStateConfig record;  // one knife, nothing on the rim
  game->listNormalStateConfig.push_back(record);
  game->listBossStateConfig.push_back(BossStateConfig{});
  engine::GameObject* knife = Template("Knife");
  knife->AddComponent<DynamicKnifeController>();
  game->dynamicKnifePrefab = knife;
  // Sets the mark that FinishState leaves behind, before the start-up can look at it.
  game->RestartTrue();
  std::vector<GameState> raised;
  const auto token = GameManagerKnife::GameStateChanged().Subscribe([&](GameState s) { raised.push_back(s); });
  Start();
  GameManagerKnife::GameStateChanged().Unsubscribe(token);
  EXPECT_EQ(raised, (std::vector<GameState>{GameState::Prepare, GameState::Playing}));
  ASSERT_EQ(game->listDynamicKnifeControl.size(), 1u);
  EXPECT_EQ(game->currentDynamicKnifeControl, game->listDynamicKnifeControl[0].Get());
  EXPECT_TRUE(game->currentDynamicKnifeControl->gameObject().activeSelf());
  EXPECT_TRUE(game->disableTouch) << "the preparation holds taps back after play began";
  Seconds(game->knifeDelayTime);
  EXPECT_FALSE(game->disableTouch);
}

// --- boss bookkeeping at the end of a boss stage ---

struct BossCase {
  const char* name;
  std::vector<int> bosses;  // FinishedState of each record, in list order
  int saved;                // "BOSS_SAVED_STATE", also the stage being played
  int nextBoss;             // expected "BOSS_SAVED_STATE" afterwards
  int savedPoint;           // expected "STATE_SAVED_POINT" afterwards; -1: never written
};

class BossBookkeeping : public DriverScene, public ::testing::WithParamInterface<BossCase> {};

// Saved boss stage and stage counter are made equal, which makes the coming stage a boss.
// Finishing it stores the next boss and a point to resume from only if a later boss exists.
TEST_P(BossBookkeeping, BeatingTheBossRecordsTheNextOneOrNothing) {
  const BossCase& c = GetParam();
  for (int finished : c.bosses) {
    BossStateConfig boss;
    boss.FinishedState = finished;
    game->listBossStateConfig.push_back(boss);
  }
  PlayerPrefs::SetInt(GameManagerKnife::BossState_PPK, c.saved);
  states->AddState(c.saved);
  Start();
  ASSERT_TRUE(game->IsBossState()) << "the stage after the saved one is its boss";
  // Starts above zero, so a reset can be told from a count that was left alone.
  GameManagerKnife::paggingCount() = 3;
  game->FinishState();
  EXPECT_EQ(game->GameState(), GameState::FinishState);
  EXPECT_TRUE(GameManagerKnife::IsRestart());
  EXPECT_EQ(PlayerPrefs::GetInt(GameManagerKnife::BossState_PPK), c.nextBoss);
  // The fallback of -1 is no stage number, so it can only mean a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt(GameManagerKnife::StateSavedPoint_PPK, -1), c.savedPoint);
  const bool beaten = c.savedPoint != -1;
  EXPECT_EQ(Logged("Boss Deffected!!"), beaten);
  EXPECT_EQ(GameManagerKnife::paggingCount(), beaten ? 0 : 3);
}

// The saved point is the beaten boss's stage plus one, so 5 gives 6. In the second case 12 wins
// over the nearer 8 because it comes first in the list among those above 5. In the last case
// nothing lies above 10, so the stored boss stays and no progress is written.
INSTANTIATE_TEST_SUITE_P(Cases, BossBookkeeping,
                         ::testing::Values(BossCase{"NextInOrder", {5, 10, 15}, 5, 10, 6},
                                           BossCase{"FirstLargerInListOrder", {5, 3, 12, 8}, 5, 12, 6},
                                           BossCase{"LastBossComesAgain", {5, 10}, 10, 10, -1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DriverScene, FinishingAnOrdinaryStageWritesNoProgress) {
  Start();
  ASSERT_FALSE(game->IsBossState());
  GameManagerKnife::paggingCount() = 2;
  game->FinishState();
  EXPECT_FALSE(PlayerPrefs::HasKey(GameManagerKnife::StateSavedPoint_PPK));
  EXPECT_EQ(GameManagerKnife::paggingCount(), 2);
  EXPECT_TRUE(GameManagerKnife::IsRestart());
}

// --- the draws of a stage ---

// What a stage record's draws gave over many seeds.
struct Spread {
  // Both bounds start far out on the wrong side, so the first value added replaces them both.
  int low = 1 << 30;
  int high = -(1 << 30);
  void Add(int v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

// For every shipped stage record the knife count and the rotation speed are drawn from the
// record's own ranges: over many seeds each draw stays in [Min, Max) and reaches both ends.
TEST_F(DriverScene, EveryShippedStageDrawsOverItsWholeRanges) {
  // Accepts every name and requires no sound, as only the numbers of the records matter here.
  SettingsReferences anything{[](std::string_view) { return true; }, [](std::string_view) { return true; }, {}};
  const GameSettings shipped =
      LoadGameSettings(testing_support::ShippedAssets() / "settings" / "knifegame.json", anything);
  ASSERT_FALSE(shipped.listNormalStateConfig.empty());
  ASSERT_FALSE(shipped.listBossStateConfig.empty());
  // With 100 equally likely values, one given value is missed by 1500 draws with a chance of about
  // 3 in ten million. The seeds are fixed, so a result repeats from run to run.
  constexpr int kSeeds = 1500;
  for (const NormalStateConfig& config : shipped.listNormalStateConfig) {
    Spread knives, speeds;
    for (int seed = 0; seed < kSeeds; ++seed) {
      engine::Random::InitState(seed);
      game->listDynamicKnifeControl.clear();
      game->CreateState(config);
      knives.Add(game->knifeCount);
      speeds.Add(static_cast<int>(game->TargetRotatingSpeed()));
    }
    SCOPED_TRACE("stages " + std::to_string(config.MinState) + " to " + std::to_string(config.MaxState));
    EXPECT_EQ(knives.low, config.MinKnifeNumber);
    EXPECT_EQ(knives.high, config.MaxKnifeNumber - 1);
    EXPECT_EQ(speeds.low, config.MinTargetRotatingSpeed);
    EXPECT_EQ(speeds.high, config.MaxTargetRotatingSpeed - 1);
  }
  for (const BossStateConfig& config : shipped.listBossStateConfig) {
    // Looking one element back works because config refers into the vector itself, and the first
    // element is ruled out before the pointer is used.
    if (&config != &shipped.listBossStateConfig.front() && config.MinRotatingSpeed == (&config - 1)->MinRotatingSpeed &&
        config.MaxRotatingSpeed == (&config - 1)->MaxRotatingSpeed)
      continue;  // the same ranges as the boss before
    Spread speeds;
    for (int seed = 0; seed < kSeeds; ++seed) {
      engine::Random::InitState(seed);
      game->listDynamicKnifeControl.clear();
      game->CreateBossState(config);
      EXPECT_EQ(game->knifeCount, config.KnifeNumber);
      speeds.Add(static_cast<int>(game->TargetRotatingSpeed()));
    }
    SCOPED_TRACE("boss after stage " + std::to_string(config.FinishedState));
    EXPECT_EQ(speeds.low, config.MinRotatingSpeed);
    EXPECT_EQ(speeds.high, config.MaxRotatingSpeed - 1);
  }
}

// --- the choice of the stage ---

struct StageCase {
  const char* name;
  // 0 leaves the test stage off; another number is forced as the stage, even where a boss is due.
  int testingState;
  int stageBefore;
  int savedPoint;  // "STATE_SAVED_POINT"; 0: never written
  int bossSaved;   // "BOSS_SAVED_STATE"; 0: never written
  int stageAfter;
  bool boss;
  int knives;  // tells which record set the stage up; 0: none did
};

class StageChoice : public DriverScene, public ::testing::WithParamInterface<StageCase> {
 protected:
  // Ordinary records: [1, 5) one knife, [5, 10) two, [5, 20) three (only reached from 10 on).
  // Bosses after stage 5 (seven knives) and stage 10 (eight).
  void AddRecords() {
    auto normal = [&](int min, int max, int knives) {
      NormalStateConfig config;
      config.elementNo = static_cast<int>(game->listNormalStateConfig.size());
      config.MinState = min;
      config.MaxState = max;
      config.MinKnifeNumber = knives;
      // The upper bound is excluded, so the draw has one possible result and the knife count tells
      // which record was used.
      config.MaxKnifeNumber = knives + 1;
      game->listNormalStateConfig.push_back(config);
    };
    normal(1, 5, 1);
    normal(5, 10, 2);
    normal(5, 20, 3);
    for (auto [finished, knives] : {std::pair{5, 7}, std::pair{10, 8}}) {
      BossStateConfig boss;
      boss.FinishedState = finished;
      boss.KnifeNumber = knives;
      game->listBossStateConfig.push_back(boss);
    }
  }
};

TEST_P(StageChoice, TheStageFollowsTheCounterTheSavedPointsAndTheTestStage) {
  const StageCase& c = GetParam();
  AddRecords();
  game->testingState = c.testingState;
  // A zero leaves the key absent, which is not the same as a stored 0: the fresh installation is
  // recognised by the missing key.
  if (c.savedPoint) PlayerPrefs::SetInt(GameManagerKnife::StateSavedPoint_PPK, c.savedPoint);
  if (c.bossSaved) PlayerPrefs::SetInt(GameManagerKnife::BossState_PPK, c.bossSaved);
  if (c.stageBefore) states->AddState(c.stageBefore);
  GameManagerKnife::paggingCount() = 0;
  Start();
  EXPECT_EQ(states->CurrentState(), c.stageAfter);
  EXPECT_EQ(game->IsBossState(), c.boss);
  EXPECT_EQ(game->knifeCount, c.knives);
  const bool ordinary = c.knives != 0 && !c.boss;
  EXPECT_EQ(GameManagerKnife::paggingCount(), ordinary ? 1 : 0);
  EXPECT_GE(states->HighestState(), c.testingState);
  // A fresh installation learns where the first boss comes.
  if (!c.bossSaved) {
    EXPECT_EQ(PlayerPrefs::GetInt(GameManagerKnife::BossState_PPK), 5);
  }
}

// A boss is due when the counter equals the saved boss stage; the counter then stays, as with 5
// and 5. Otherwise it moves on by one, as from 4 to 5, where two records cover the stage and the
// earlier one gives two knives. With 7 and 7 the counter also stays, but no boss record matches,
// so nothing is set up.
INSTANTIATE_TEST_SUITE_P(Cases, StageChoice,
                         ::testing::Values(StageCase{"FreshLaunchStartsAtOne", 0, 0, 0, 0, 1, false, 1},
                                           StageCase{"ResetCounterResumesAtTheSavedPoint", 0, 0, 6, 10, 6, false, 2},
                                           StageCase{"NextStageUsesTheFirstCoveringRecord", 0, 4, 0, 5, 5, false, 2},
                                           StageCase{"TheBossFollowsItsStageWithoutAdvancing", 0, 5, 0, 5, 5, true, 7},
                                           StageCase{"TheLaterBoss", 0, 10, 6, 10, 10, true, 8},
                                           StageCase{"PastTheFirstRecordsRange", 0, 11, 0, 15, 12, false, 3},
                                           StageCase{"TestStageIsForcedAndNeverABoss", 12, 5, 0, 12, 12, false, 3},
                                           StageCase{"NoRecordCoversTheStage", 0, 25, 0, 30, 26, false, 0},
                                           StageCase{"NoBossRecordForTheSavedStage", 0, 7, 0, 7, 7, false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// The round's instance, its phase event and its counters belong to one run: the next engine in
// the same process (the next test, the simulator's next game) starts from none of them.
TEST(GameManagerKnifeRuns, ASecondRunSeesNothingOfTheFirstsRound) {
  {
    engine::Engine first(engine::MakeStandInServices());
    auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManagerKnife>();
    ASSERT_EQ(GameManagerKnife::Instance(), game);
    // The subscription is left in place on purpose of the check: the end of the first engine has
    // to drop it.
    GameManagerKnife::GameStateChanged().Subscribe([](GameState) {});
    GameManagerKnife::paggingCount() = 4;
    game->RestartTrue();
  }
  engine::Engine second(engine::MakeStandInServices());
  EXPECT_EQ(GameManagerKnife::Instance(), nullptr);
  EXPECT_EQ(GameManagerKnife::GameStateChanged().SubscriberCount(), 0u);
  EXPECT_EQ(GameManagerKnife::paggingCount(), 0);
  EXPECT_FALSE(GameManagerKnife::IsRestart());
}

}  // namespace
