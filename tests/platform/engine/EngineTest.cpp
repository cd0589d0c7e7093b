// The engine's contract with whoever builds it: every service handed in, and a scene load that
// stays right while builders register further scenes.

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/StandInServices.h"
#include "support/EngineFixture.h"

namespace {

TEST(Engine, RefusesToRunWithoutEveryService) {
  struct Case {
    const char* missing;
    void (*drop)(engine::EngineServices&);
  };
  const Case cases[] = {
      {"preferences", [](engine::EngineServices& s) { s.prefs.reset(); }},
      {"devices", [](engine::EngineServices& s) { s.devices.reset(); }},
      {"analytics", [](engine::EngineServices& s) { s.analytics.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    engine::EngineServices services = engine::MakeStandInServices();
    c.drop(services);
    EXPECT_THROW(engine::Engine{std::move(services)}, std::invalid_argument);
    EXPECT_FALSE(engine::Engine::HasCurrent()) << "a refused engine does not become the current one";
  }
}

class EngineScenes : public testing_support::EngineFixture {};

// A load asked for before many more scenes are registered (the list of scenes grows and moves)
// still builds the scene that was asked for.
TEST_F(EngineScenes, APendingLoadSurvivesLaterRegistrations) {
  eng().RegisterScene("wanted", 0, [](engine::Scene&) { engine::GameObject::Create("WantedObject"); });
  engine::SceneManager::LoadScene("wanted");
  for (int i = 1; i <= 64; ++i)
    eng().RegisterScene("other" + std::to_string(i), i, [](engine::Scene&) { engine::GameObject::Create("Other"); });
  Frames(1);
  EXPECT_EQ(eng().ActiveScene().name(), "wanted");
  ASSERT_EQ(eng().ActiveScene().roots().size(), 1u);
  EXPECT_EQ(eng().ActiveScene().roots().front()->name(), "WantedObject");
}

// A builder that registers scenes while it runs builds its own scene to the end.
TEST_F(EngineScenes, ABuilderMayRegisterScenes) {
  eng().RegisterScene("first", 0, [this](engine::Scene&) {
    for (int i = 1; i <= 64; ++i) eng().RegisterScene("late" + std::to_string(i), i, [](engine::Scene&) {});
    engine::GameObject::Create("Built");
  });
  eng().LoadSceneNow("first");
  ASSERT_EQ(eng().ActiveScene().roots().size(), 1u);
  EXPECT_EQ(eng().ActiveScene().roots().front()->name(), "Built");
  eng().LoadSceneNow("late64");
  EXPECT_EQ(eng().ActiveScene().name(), "late64");
}

}  // namespace
