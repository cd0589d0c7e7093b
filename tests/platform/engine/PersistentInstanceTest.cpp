// The managers that live for the whole run: the first instance survives scene loads, and the
// copy each later load brings removes itself at once.

#include <gtest/gtest.h>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

class Keeper : public engine::Component {
 public:
  static inline engine::Handle<Keeper> instance;
  void OnCreate() override { claimed = engine::ClaimPersistentInstance(*this, instance); }
  bool claimed = false;
};

class PersistentInstance : public testing_support::EngineFixture {
 protected:
  ~PersistentInstance() override { Keeper::instance = {}; }
};

TEST_F(PersistentInstance, TheFirstSurvivesLoadsAndLaterCopiesRemoveThemselves) {
  eng().RegisterScene("scene", 0,
                      [](engine::Scene&) { engine::GameObject::Create("Manager")->AddComponent<Keeper>(); });
  eng().LoadSceneNow("scene");
  ASSERT_TRUE(Keeper::instance);
  Keeper* first = Keeper::instance.Get();
  EXPECT_TRUE(first->claimed);
  for (int load = 0; load < 3; ++load) {
    eng().LoadSceneNow("scene");
    EXPECT_EQ(Keeper::instance.Get(), first);
    EXPECT_TRUE(eng().ActiveScene().roots().empty()) << "the new copy removed its own object";
    EXPECT_EQ(eng().PersistentScene().roots().size(), 1u);
  }
}

}  // namespace
