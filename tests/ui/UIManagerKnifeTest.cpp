// The screen manager with a few widgets made here: the knife counter's colours, the game-over
// counter, and the stage texts when play begins.

#include <gtest/gtest.h>
#include <vector>

#include "core/GameManagerKnife.h"
#include "core/StateManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "support/EngineFixture.h"
#include "ui/UIManagerKnife.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using knifeByTolvrin::StateManager;

// Differs from kInHand in every channel, alpha included, so a counter image left in the wrong
// state cannot compare equal.
constexpr Color kThrown{0.2f, 0.2f, 0.2f, 0.5f};
constexpr Color kInHand{1.0f, 1.0f, 1.0f, 1.0f};

// Compares exactly, without a tolerance: the expected colours are the very constants handed to
// UpdateKnifesImg, so a blended or rounded colour counts as different.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class ScreensFixture : public testing_support::EngineFixture {
 protected:
  ScreensFixture() {
    states = GameObject::Create("StateManager")->AddComponent<StateManager>();
    GameObject* object = GameObject::Create("UIManager");
    ui = object->AddComponent<UIManagerKnife>();
    GameObject* counter = GameObject::Create("KnifeCountUI", object);
    // Kept in creation order, because the counter test takes images[i] to be the i-th icon under
    // the counter.
    for (int i = 0; i < 4; ++i) images.push_back(GameObject::Create("Knife", counter)->AddComponent<engine::Image>());
    ui->knifeCountUI = counter;
    ui->gameOverUI = GameObject::Create("GameOverUI", object);
    // Starts hidden, as does restartBtn below, so finding either one active later shows that the
    // game-over routine switched it on.
    ui->gameOverUI->SetActive(false);
    ui->highestStateTxt = Label("HighestStateTxt");
    ui->stateTxt = Label("StateTxt");
    ui->stateTxt1 = Label("StateTxt1");
    ui->stateUI = GameObject::Create("StateUI", object);
    ui->bossFightUI = GameObject::Create("BossFightUI", object);
    ui->gameplayUI = GameObject::Create("GameplayUI", object);
    ui->gameNameTxt = Label("GameNameTxt");
    ui->restartBtn = GameObject::Create("RestartBtn", object);
    ui->restartBtn->SetActive(false);
  }

  // Parents the text to the UIManager object, so ui must be assigned before the first call.
  engine::Text* Label(const char* name) {
    return GameObject::Create(name, &ui->gameObject())->AddComponent<engine::Text>();
  }

  StateManager* states = nullptr;
  UIManagerKnife* ui = nullptr;
  std::vector<engine::Image*> images;
};

TEST_F(ScreensFixture, TheKnifeCounterShowsThrownKnivesFirstAndKnivesInHandLast) {
  struct Case {
    int left;
    int thrown;
  };
  // Each pair adds up to the four images. With {1, 3}, images 0 to 2 must be kThrown and image 3
  // kInHand.
  for (const Case c : {Case{4, 0}, Case{3, 1}, Case{1, 3}, Case{0, 4}}) {
    ui->UpdateKnifesImg(c.left, kThrown, kInHand);
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(Same(images[i]->color, i < c.thrown ? kThrown : kInHand)) << c.left << " left, image " << i;
  }
}

TEST_F(ScreensFixture, TheGameOverScreenShowsTheBestStageAndCountsGameOversOneToFour) {
  PlayerPrefs::SetInt(StateManager::HIGHESTSTATE, 7);
  Frames(1);
  struct Case {
    int stored;  // -1: never written
    int after;
  };
  // The unwritten case has to come first, since every later one writes the key. A stored 4 wraps
  // round to 1 instead of reaching 5.
  for (const Case c : {Case{-1, 1}, Case{1, 2}, Case{3, 4}, Case{4, 1}}) {
    if (c.stored >= 0) PlayerPrefs::SetInt("GerFreeCoin", c.stored);
    // The previous case left the screen showing, which would fail the check made before the delay
    // is over.
    ui->gameOverUI->SetActive(false);
    ui->StartRoutine(ui->ShowGameOverUI(0.5f));
    // Checks at 0.4 s and 0.6 s, either side of the 0.5 s delay.
    Seconds(0.4f);
    EXPECT_FALSE(ui->gameOverUI->activeSelf()) << "shown before its delay";
    Seconds(0.2f);
    EXPECT_TRUE(ui->gameOverUI->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("GerFreeCoin"), c.after) << "stored " << c.stored;
  }
  EXPECT_EQ(ui->highestStateTxt->text(), "7");
  EXPECT_FALSE(ui->gameplayUI->activeSelf());
  EXPECT_FALSE(ui->gameNameTxt->gameObject().activeSelf());
  EXPECT_TRUE(ui->restartBtn->activeSelf());
}

TEST_F(ScreensFixture, PlayBeginningAtStageZeroCountsStageOneInBothTexts) {
  Frames(1);
  // The stage numbers expected below all count up from this zero, so the test stops here if it
  // does not hold.
  ASSERT_EQ(states->CurrentState(), 0);
  // No frame runs before the checks, so the listeners must finish their work inside Raise.
  GameManagerKnife::GameStateChanged().Raise(GameState::Playing);
  EXPECT_EQ(states->CurrentState(), 1);
  EXPECT_EQ(ui->stateTxt->text(), "Stage 1");
  EXPECT_EQ(ui->stateTxt1->text(), "Stage 1");
  EXPECT_TRUE(ui->stateUI->activeSelf());
  EXPECT_FALSE(ui->bossFightUI->activeSelf());
  // A later start of play shows the counter as it stands.
  states->AddState(4);
  GameManagerKnife::GameStateChanged().Raise(GameState::Playing);
  // 1 + 4 = 5; if this second start counted a stage as the first did, the text would read 6.
  EXPECT_EQ(ui->stateTxt->text(), "Stage 5");
}

}  // namespace
