/*
 * Drives the state counter through scene loads and checks its count, stored best, events and log
 * lines. Load stores a best, opens the registered scene, lets one frame pass and then subscribes
 * two recorders to the counter's static events. AdvanceTo climbs to a start value and empties the
 * records, so that a test sees just the call it makes next. The counter outlives a scene load, so
 * repeated loads need a reset and fresh subscriptions.
 */
#include <gtest/gtest.h>

#include "core/StateManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "support/EngineFixture.h"

namespace {

using knifeByTolvrin::StateManager;

class StateManagerTest : public testing_support::EngineFixture {
 protected:
  StateManagerTest() {
    // The counter comes with the scene and survives its reloads.
    eng().RegisterScene("knifegame", 1, [](engine::Scene&) {
      engine::GameObject::Create("StateManager")->AddComponent<StateManager>();
      engine::GameObject::Create("Other");
    });
  }
  void Load(int storedBest) {
    engine::PlayerPrefs::SetInt(StateManager::HIGHESTSTATE, storedBest);
    eng().LoadSceneNow("knifegame");
    Frames(1);  // before its first frame it reads the stored best
    sm = StateManager::Instance();
    ASSERT_NE(sm, nullptr);
    states.clear();
    highs.clear();
    // Subscribing comes after the first frame, so events raised during start-up are not recorded.
    stateToken = StateManager::StateUpdated().Subscribe([this](int v) { states.push_back(v); });
    highToken = StateManager::HighestStateUpdated().Subscribe([this](int v) { highs.push_back(v); });
  }
  ~StateManagerTest() override {
    StateManager::StateUpdated().Unsubscribe(stateToken);
    StateManager::HighestStateUpdated().Unsubscribe(highToken);
  }
  // Climbs in steps of one, so a target at or below the current count does nothing but empty the
  // records. Passing the stored best raises it on the way.
  void AdvanceTo(int n) {
    for (int i = sm->CurrentState(); i < n; ++i) sm->AddState(1);
    states.clear();
    highs.clear();
  }

  StateManager* sm = nullptr;
  std::vector<int> states, highs;
  engine::Event<int>::Token stateToken = 0, highToken = 0;
};

TEST_F(StateManagerTest, AddStateTable) {
  struct Case {
    const char* name;
    int storedBest;
    int from;
    int amount;
    int expectedCurrent;
    int expectedBest;
    bool newBest;
    std::vector<int> highEvents;
  };
  const Case cases[] = {
      {"raises the best", 4, 4, 1, 5, 5, true, {5}},
      {"below the best", 9, 2, 1, 3, 9, false, {}},
      {"zero keeps the number", 9, 3, 0, 3, 9, false, {}},
      {"negative lowers it", 9, 3, -2, 1, 9, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.storedBest);
    // The counter kept its count from the previous row: after the first it stands at 5, and
    // AdvanceTo(2) could not bring it down.
    sm->ResetState();
    AdvanceTo(c.from);
    // In the zero row the climb to 3 has already logged the same text, so the old lines must go.
    logs.clear();
    sm->AddState(c.amount);
    EXPECT_EQ(sm->CurrentState(), c.expectedCurrent);
    EXPECT_EQ(sm->HighestState(), c.expectedBest);
    EXPECT_EQ(sm->HasNewBestState(), c.newBest);
    EXPECT_EQ(states, std::vector<int>{c.expectedCurrent});
    EXPECT_EQ(highs, c.highEvents);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HIGHESTSTATE"), c.expectedBest);
    EXPECT_TRUE(Logged("CurrentState" + std::to_string(c.expectedCurrent)));
    // Load overwrites both tokens, and a recorder left subscribed would note later events a second
    // time.
    StateManager::StateUpdated().Unsubscribe(stateToken);
    StateManager::HighestStateUpdated().Unsubscribe(highToken);
  }
}

TEST_F(StateManagerTest, SecondCopyRemovesItselfAndFirstKeepsItsState) {
  Load(0);
  sm->AddState(3);
  engine::Handle<StateManager> first(sm);
  eng().LoadSceneNow("knifegame");
  Frames(1);
  EXPECT_TRUE(first);
  EXPECT_EQ(StateManager::Instance(), first.Get());
  EXPECT_EQ(StateManager::Instance()->CurrentState(), 3);
  // Only the first counter's object exists; the scene copy destroyed its own object.
  EXPECT_EQ(eng().PersistentScene().roots().size(), 1u);
  EXPECT_EQ(eng().ActiveScene().Find("StateManager"), nullptr);
  EXPECT_NE(eng().ActiveScene().Find("Other"), nullptr);
}

TEST_F(StateManagerTest, ResetStateRereadsTheStoredBest) {
  Load(2);
  AdvanceTo(6);
  // The climb to 6 passed the stored 2 and stored 6, which the reset reads back.
  sm->ResetState();
  EXPECT_EQ(sm->CurrentState(), 0);
  EXPECT_EQ(sm->HighestState(), 6);
  EXPECT_FALSE(sm->HasNewBestState());
  EXPECT_TRUE(states.empty()) << "no event on reset";
  sm->AddState(2);
  sm->ResetStatetoZero();
  EXPECT_EQ(sm->CurrentState(), 0);
  EXPECT_EQ(sm->HighestState(), 6);
}

}  // namespace
