// Whole stages through the real game scene: the timing of taps, a finished stage and what it
// reports, a boss stage from its set-up to the stage after it, and what a lost round hides.

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "core/GameSettings.h"
#include "core/StateManager.h"
#include "field/DynamicKnifeController.h"
#include "field/TargetController.h"
#include "platform/analytics/recording/RecordingAnalytics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"
#include "platform/gui/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameFixture.h"
#include "ui/UIManagerKnife.h"

namespace {

using engine::PlayerPrefs;
using knifeByTolvrin::StateManager;
using testing_support::GameFixture;

// Drives the shipped scene as a player would, through presses, taps and stepped frames, then
// checks the state that lasts: knife count, stage counter, saved preferences, sounds played and
// events recorded. The helpers read those records afresh at each call, so a test compares totals
// before and after a step. Each test begins with ReachHome, which leaves the counter at stage 1,
// and steps frames after a tap or a load before reading the result. A reload destroys the scene's
// objects, so plain pointers into it are used only until then, and Game() and Ui() are asked again
// afterwards.
class StageFlowTest : public GameFixture {
 protected:
  int Stage() const { return StateManager::Instance()->CurrentState(); }
  UIManagerKnife* Ui() { return UIManagerKnife::Instance(); }

  int PlaysOf(const std::string& clip) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. Plays are counted over the whole test, so
    // a second throw reads 2, not 1.
    for (const auto& play : Plays()) n += play.clip == clip;
    return n;
  }

  const std::vector<engine::RecordingAnalytics::Event>& Events() {
    // The reference cast throws std::bad_cast if another analytics service is installed, so a
    // wrong set-up fails loudly instead of looking like no events.
    return dynamic_cast<engine::RecordingAnalytics&>(eng().analytics()).events;
  }
  // The pointers lead into the recorder's own list, which may move when another event is added:
  // read them before running more frames, or collect them again.
  std::vector<const engine::RecordingAnalytics::Event*> LevelSuccesses() {
    std::vector<const engine::RecordingAnalytics::Event*> found;
    for (const auto& event : Events())
      if (event.name == "level_success") found.push_back(&event);
    return found;
  }

  // How many of the stage dots are lit, in each row.
  int LitDots(const std::vector<engine::Handle<engine::GameObject>>& dots) {
    int lit = 0;
    // activeSelf is the dot's own flag, so lit dots are counted even while the row that holds them
    // is hidden.
    for (const auto& dot : dots) lit += dot->activeSelf();
    return lit;
  }

  // Waits on the play screen until the scene is loaded again; returns the frames it took.
  int FramesUntilReload(int limit) {
    // The handle goes null once the old manager is destroyed, and that is the sign of a reload.
    // Stepping single frames keeps the count exact; -1 means the limit passed with the old scene
    // still there.
    engine::Handle<GameManagerKnife> before = Game();
    for (int frames = 1; frames <= limit; ++frames) {
      Frames(1);
      if (!before.Get()) return frames;
    }
    return -1;
  }

  // Throws until the stage is over; the target turns, so the knives land apart.
  void ThrowUntilTheStageEnds() {
    // Twelve throws are a cap, so a stage that never ends fails the caller's check instead of
    // hanging. Each throw gets up to 36 frames, 0.6 s at 60 a second, to land before the next tap.
    for (int n = 0; n < 12 && Game()->GameState() == GameState::Playing; ++n) {
      Tap();
      for (int i = 0; i < 36 && Game()->GameState() == GameState::Playing; ++i) Frames(1);
    }
  }
};

TEST_F(StageFlowTest, AfterAHitTheNextKnifeTakesTapsOnlyOnceItHasHadItsTime) {
  ReachHome();
  // The stage's knives wait below the view, inactive, until play brings the first one in.
  const float bottom = engine::Camera::main()->ViewportToWorldPoint({0.5f, 0.0f, 0.0f}).y;
  for (const auto& knife : Game()->listDynamicKnifeControl) {
    EXPECT_FALSE(knife->gameObject().activeSelf());
    EXPECT_LT(knife->transform().position().y, bottom);
  }
  ASSERT_TRUE(Press("playBtn"));
  Frames(20);
  const int knives = Game()->knifeCount;
  engine::Handle<RoundKnife> first = Game()->currentDynamicKnifeControl;
  Tap();
  Frames(1);
  ASSERT_EQ(Game()->knifeCount, knives - 1);
  Tap();  // the knife is in flight
  for (int i = 0; i < 60 && Game()->currentDynamicKnifeControl == first; ++i) Frames(1);
  ASSERT_NE(Game()->currentDynamicKnifeControl, first) << "the first knife did not stick";
  EXPECT_EQ(Game()->knifeCount, knives - 1);
  Tap();  // the next knife has only begun to slide in
  Frames(1);
  EXPECT_EQ(Game()->knifeCount, knives - 1);
  EXPECT_EQ(PlaysOf("throwKnife"), 1);
  Seconds(Game()->knifeDelayTime);
  Tap();
  Frames(1);
  EXPECT_EQ(Game()->knifeCount, knives - 2);
  EXPECT_EQ(PlaysOf("throwKnife"), 2);
}

// The knife slides into the throwing position over the shipped file's knifeDelayTime (one fixed
// step of the slide a frame).
TEST_F(StageFlowTest, TheKnifeComesInOverTheFilesDelay) {
  std::ifstream file(testing_support::ShippedAssets() / "settings" / "knifegame.json");
  const float delay = nlohmann::json::parse(file).at("knifeDelayTime").get<float>();
  ASSERT_NE(delay, GameSettings{}.knifeDelayTime) << "a file delay equal to the default would not show whose it is";
  ReachHome();
  DynamicKnifeController* knife = StageKnife(Game()->knifeCount - 1);
  const float start = knife->transform().position().y;
  ASSERT_TRUE(Press("playBtn"));  // brings the knife in at once: its slide takes its first step
  const float end = Game()->knifePosition.y;
  EXPECT_NEAR((knife->transform().position().y - start) / (end - start), engine::Time::FixedDeltaTime() / delay, 1e-4);
  // It stands there after the slide's last step, one step a frame.
  const int steps = static_cast<int>(std::ceil(delay / engine::Time::FixedDeltaTime() - 1e-4f));
  Frames(steps - 2);
  EXPECT_GT(std::abs(knife->transform().position().y - end), 1e-3f) << "the knife arrived early";
  Frames(1);
  EXPECT_NEAR(knife->transform().position().y, end, 1e-4);
}

TEST_F(StageFlowTest, AFinishedStageReportsItselfAndReloadsTwoAndAHalfSecondsLater) {
  ReachHome();
  ASSERT_TRUE(Press("playBtn"));
  Frames(20);
  const int knives = Game()->knifeCount;
  EXPECT_EQ(LitDots(Game()->ActivePaggingImg), 1);
  ThrowUntilTheStageEnds();
  ASSERT_EQ(Game()->GameState(), GameState::FinishState) << "a knife failed on the first stage";
  EXPECT_EQ(PlaysOf("throwKnife"), knives);
  EXPECT_EQ(PlaysOf("hitTarget"), knives);
  EXPECT_EQ(PlaysOf("finishState"), 1);
  EXPECT_EQ(PlaysOf("gameOver"), 0);
  // Nothing is reported at the last hit; the single report must come between here and the reload.
  EXPECT_TRUE(LevelSuccesses().empty());

  const int frames = FramesUntilReload(400);
  EXPECT_GE(frames, 150) << "1.5 s wait and 1 s fade, at 60 frames a second";
  // 2.5 s make 150 frames; four more are allowed as slack.
  EXPECT_LE(frames, 154);
  const auto successes = LevelSuccesses();
  ASSERT_EQ(successes.size(), 1u);
  const auto& parameters = successes[0]->parameters;
  ASSERT_EQ(parameters.size(), 4u);
  EXPECT_EQ(parameters[0].name, "level_name");
  EXPECT_EQ(std::get<std::string>(parameters[0].value), "ImpossibleLevelCompleteEvent 1");
  EXPECT_EQ(parameters[1].name, "number_of_attempts");
  EXPECT_EQ(parameters[2].name, "elapsed_time_sec");
  EXPECT_EQ(parameters[3].name, "hint_used");
  // std::get throws if a value is not a 64-bit integer, so the type is checked along with the 1.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(std::get<std::int64_t>(parameters[i].value), 1);

  // The next stage starts under the cover, which fades away within a second.
  engine::Image* cover = Ui()->gameplayPanel.Get();
  EXPECT_TRUE(cover->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
  Frames(30);
  EXPECT_EQ(Stage(), 2);
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
  EXPECT_EQ(LitDots(Game()->ActivePaggingImg), 2);
  // Half a second into the fade the cover must already be visibly thinner, though not yet gone.
  EXPECT_LT(cover->color.a, 0.8f);
  Seconds(1.0f);
  EXPECT_FALSE(cover->gameObject().activeSelf());
  // The new stage's knives wait below the view, inactive, but for the one brought in.
  int active = 0;
  for (const auto& knife : Game()->listDynamicKnifeControl) active += knife->gameObject().activeSelf();
  EXPECT_EQ(active, 1);
}

TEST_F(StageFlowTest, ABossFollowsItsStageAndTheStageAfterItStartsTheDotsAgain) {
  ReachHome();
  ASSERT_EQ(PlayerPrefs::GetInt(GameManagerKnife::BossState_PPK), 5) << "the first boss comes after stage 5";
  StateManager::Instance()->AddState(4);  // stage 5 has just been played
  engine::SceneManager::LoadScene(kGameSceneName);
  Frames(30);
  ASSERT_TRUE(Game()->IsBossState());
  EXPECT_EQ(Stage(), 5);
  EXPECT_EQ(Game()->knifeCount, Game()->listBossStateConfig[0].KnifeNumber);
  EXPECT_FALSE(Game()->PaggingImgPage->activeSelf());
  EXPECT_EQ(LitDots(Game()->ActivePaggingImg1), static_cast<int>(Game()->ActivePaggingImg1.size()));
  EXPECT_EQ(Ui()->stateTxt1->text(), "BOSS FIGHT");
  // The target wears the record's pictures, named in the art.
  const auto pictureOf = [](engine::Component* part) {
    const engine::Sprite* sprite = part->gameObject().GetComponent<engine::SpriteRenderer>()->sprite;
    return sprite ? sprite->name : "(none)";
  };
  EXPECT_EQ(pictureOf(Target()->spRender()), Game()->listBossStateConfig[0].BossSprite);

  ASSERT_TRUE(Press("playBtn"));
  Frames(5);
  EXPECT_FALSE(Ui()->stateUI->activeSelf());
  EXPECT_FALSE(Ui()->coinUI->activeSelf());
  EXPECT_TRUE(Ui()->bossFightUI->activeSelf());
  EXPECT_TRUE(Ui()->RaysbossFight->activeSelf());
  EXPECT_EQ(Ui()->bossNameTxt->text(), "BOSS FIGHT");

  TargetController* target = Target();
  Game()->FinishState();
  Frames(2);
  EXPECT_EQ(PlaysOf("bossExplode"), 1);
  EXPECT_EQ(PlaysOf("finishState"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(GameManagerKnife::BossState_PPK), 10);
  EXPECT_EQ(PlayerPrefs::GetInt(GameManagerKnife::StateSavedPoint_PPK), 6);
  EXPECT_FALSE(target->spRender()->enabled());
  for (const auto& piece : target->brokenPieces)
    EXPECT_FALSE(piece->gameObject().activeSelf()) << "a boss does not break";
  EXPECT_NE(eng().ActiveScene().Find("BossExplosion"), nullptr);

  ASSERT_GT(FramesUntilReload(400), 0);
  Frames(30);
  EXPECT_EQ(Stage(), 6);
  EXPECT_FALSE(Game()->IsBossState());
  EXPECT_EQ(Game()->GameState(), GameState::Playing);
  EXPECT_TRUE(Game()->PaggingImgPage->activeSelf());
  EXPECT_EQ(LitDots(Game()->ActivePaggingImg), 1);
  const NormalStateConfig& record = Game()->listNormalStateConfig.at(Target()->currentStateOfLevel);
  EXPECT_EQ(pictureOf(Target()->spRender()), record.NormalSprite);
  ASSERT_FALSE(record.BrokenPiece_normal.empty());
  for (std::size_t i = 0; i < record.BrokenPiece_normal.size(); ++i)
    EXPECT_EQ(pictureOf(Target()->brokenPieces.at(i).Get()), record.BrokenPiece_normal[i]) << "piece " << i;
}

TEST_F(StageFlowTest, ALostRoundHidesTheTargetWithWhatIsStuckInItAndRestartReportsOnce) {
  ReachHome();
  for (NormalStateConfig& config : Game()->listNormalStateConfig) config.clockVise = config.antiClockVise = false;
  ASSERT_TRUE(Press("playBtn"));
  Frames(20);
  Tap();
  Seconds(0.6f);
  DynamicKnifeController* stuck = StageKnife(Game()->knifeCount);
  TargetController* target = Target();
  ASSERT_EQ(stuck->transform().parent(), &target->transform());
  Tap();  // into the first knife
  Seconds(3.0f);
  ASSERT_EQ(Game()->GameState(), GameState::GameOver);
  EXPECT_EQ(PlaysOf("gameOver"), 1);
  EXPECT_EQ(stuck->transform().parent(), &target->transform()) << "a lost round leaves the knife stuck";
  std::vector<engine::SpriteRenderer*> renderers;
  target->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(renderers);
  ASSERT_GE(renderers.size(), 2u);
  for (const auto* renderer : renderers) EXPECT_FALSE(renderer->enabled()) << renderer->gameObject().name();
  EXPECT_EQ(LitDots(Game()->ActivePaggingImg), 1);

  Seconds(0.6f);
  // The game-over screen offers the daily gift with the same button as the home screen.
  engine::GameObject& gift = Ui()->dailyRewardBtn->gameObject();
  EXPECT_TRUE(gift.activeInHierarchy());
  bool onGameOver = false;
  for (engine::GameObject* up = gift.parent(); up; up = up->parent()) onGameOver |= up == Ui()->gameOverUI.Get();
  EXPECT_TRUE(onGameOver);
  ASSERT_TRUE(Press("restartBtn"));
  const auto successes = LevelSuccesses();
  ASSERT_EQ(successes.size(), 1u);
  // The stage just lost, although the lost round has reset the counter.
  EXPECT_EQ(Stage(), 0);
  EXPECT_EQ(std::get<std::string>(successes[0]->parameters[0].value), "ImpossibleLevelCompleteEvent 1");
}

TEST_F(StageFlowTest, TheKthStageOfACycleLightsKDotsAndTheBossDotLightsOnlyForTheBoss) {
  ReachHome();
  const int cycle = PlayerPrefs::GetInt(GameManagerKnife::BossState_PPK);
  ASSERT_EQ(cycle, 5);
  ASSERT_EQ(Game()->ActivePaggingImg.size(), 5u);
  // Each load stands for a stage won and raises the counter by one, which the check at the top of
  // each pass confirms. The load at the end of the fifth pass finds the counter at 5 and brings
  // the boss.
  for (int k = 1; k <= cycle; ++k) {
    SCOPED_TRACE("stage " + std::to_string(k));
    ASSERT_EQ(Stage(), k);
    ASSERT_FALSE(Game()->IsBossState());
    EXPECT_TRUE(Game()->PaggingImgPage->activeSelf());
    EXPECT_EQ(LitDots(Game()->ActivePaggingImg), k);
    // The boss row keeps the same count plus a last dot of its own: at stage 5 five are lit and
    // the last is dark, so it holds more dots than the ordinary row.
    EXPECT_EQ(LitDots(Game()->ActivePaggingImg1), k);
    EXPECT_FALSE(Game()->ActivePaggingImg1.back()->activeSelf()) << "the boss dot";
    engine::SceneManager::LoadScene(kGameSceneName);  // the next stage
    Frames(30);
  }
  ASSERT_TRUE(Game()->IsBossState());
  EXPECT_FALSE(Game()->PaggingImgPage->activeSelf());
  EXPECT_TRUE(Game()->ActivePaggingImg1.back()->activeSelf());
  EXPECT_EQ(LitDots(Game()->ActivePaggingImg1), static_cast<int>(Game()->ActivePaggingImg1.size()));
}

}  // namespace
