// Lifecycle hooks, activation, destruction and scene loads of the engine core.

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

// Checks the engine's object lifecycle by comparing the exact sequence of hooks with an expected
// list. Recorder components append the hooks they get to gCalls, while the tests build objects,
// switch or destroy them, and step frames through the fixture. The list is shared by the whole
// process, so the Lifecycle fixture empties it before a test body starts. Other tests here leave
// the hooks aside and cover handles, transforms, persistence across loads, and the errors for
// unknown scenes and tags.
std::vector<std::string> gCalls;

// Writes every hook it receives into gCalls as "<object>:<hook>".
class Recorder : public engine::Component {
 public:
  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void OnStart() override { Add("start"); }
  void OnUpdate() override {
    if (recordUpdates) Add("update");
  }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }
  void OnApplicationQuit() override { Add("quit"); }
  // Turning this off keeps the per-frame entries out of gCalls, so a test can compare only the
  // other hooks.
  bool recordUpdates = true;

 private:
  void Add(const char* hook) { gCalls.push_back(gameObject().name() + ":" + hook); }
};

class Lifecycle : public testing_support::EngineFixture {
 protected:
  Lifecycle() { gCalls.clear(); }
};

TEST_F(Lifecycle, SceneLoadRunsHooksInOrder) {
  eng().RegisterScene("first", 0, [](engine::Scene&) {
    auto* a = engine::GameObject::Create("A");
    a->AddComponent<Recorder>();
    auto* child = engine::GameObject::Create("A1", a);
    child->AddComponent<Recorder>();
    // B is still active when its Recorder is added and is hidden only afterwards. It logs nothing
    // all the same, because the hooks wait until the builder has returned, and by then B is
    // inactive.
    auto* hidden = engine::GameObject::Create("B");
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
  });
  eng().RegisterScene("second", 1, [](engine::Scene&) { engine::GameObject::Create("C")->AddComponent<Recorder>(); });

  struct Case {
    const char* when;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Hooks of a built scene run after the whole scene exists; the inactive object gets none.
      {"after build", {"A:create", "A:enable", "A1:create", "A1:enable"}},
      {"first frame", {"A:start", "A1:start", "A:update", "A1:update"}},
      {"second frame", {"A:update", "A1:update"}},
      {"frame that loads",
       {"A:update", "A1:update", "A:disable", "A1:disable", "A:destroy", "A1:destroy", "C:create", "C:enable"}},
      {"frame after load", {"C:start", "C:update"}},
  };
  eng().LoadSceneNow("first");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // LoadScene only queues the load. That frame still updates A and A1 before the old scene is
    // torn down, and C is created and enabled in it but started in the next one.
    if (std::string(c.when) == "frame that loads") engine::SceneManager::LoadScene("second");
    // LoadSceneNow has already run create and enable, so the first case must not step a frame,
    // which would add start and update entries.
    if (std::string(c.when) != "after build") Frames(1);
    EXPECT_EQ(gCalls, c.expected);
    gCalls.clear();
  }
  EXPECT_EQ(eng().ActiveScene().name(), "second");
  EXPECT_EQ(eng().ActiveScene().buildIndex(), 1);
}

TEST_F(Lifecycle, ActivationTogglesEnableAndDisable) {
  auto* parent = engine::GameObject::Create("P");
  auto* child = engine::GameObject::Create("K", parent);
  child->AddComponent<Recorder>()->recordUpdates = false;
  // Deactivating the parent disables the child's components but leaves the child's own flag alone,
  // which is why activeSelf stays true and reactivating the parent is enough to enable them again.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  child->GetComponent<Recorder>()->SetEnabled(false);
  child->GetComponent<Recorder>()->SetEnabled(true);
  // After the first create and enable, the middle disable and enable come from toggling the
  // parent, and the last pair from SetEnabled on the component itself.
  EXPECT_EQ(gCalls,
            (std::vector<std::string>{"K:create", "K:enable", "K:disable", "K:enable", "K:disable", "K:enable"}));
}

TEST_F(Lifecycle, ComponentOnInactiveObjectIsCreatedWhenFirstActivated) {
  auto* object = engine::GameObject::Create("Late");
  object->SetActive(false);
  object->AddComponent<Recorder>();
  EXPECT_TRUE(gCalls.empty());
  object->SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Late:create", "Late:enable"}));
}

TEST_F(Lifecycle, DestroyNowEndOfFrameAndDelayed) {
  auto* now = engine::GameObject::Create("Now");
  auto* later = engine::GameObject::Create("Later");
  auto* delayed = engine::GameObject::Create("Delayed");
  // The raw pointers dangle once their objects are destroyed, so the checks below go through
  // handles, which turn empty instead.
  engine::Handle<engine::GameObject> hNow(now), hLater(later), hDelayed(delayed);

  engine::DestroyImmediate(now);
  EXPECT_FALSE(hNow);

  engine::Destroy(later);
  EXPECT_TRUE(hLater) << "an object destroyed at the end of the frame still exists until then";
  engine::Destroy(delayed, 0.5f);
  Frames(1);
  EXPECT_FALSE(hLater);
  EXPECT_TRUE(hDelayed);

  Frames(28);  // 29 frames: 0.483 s
  EXPECT_TRUE(hDelayed);
  // The delay counts from the Destroy call: 1 + 28 + 1 = 30 frames of 1/60 s make the 0.5 s.
  Frames(1);  // 0.5 s
  EXPECT_FALSE(hDelayed);
}

TEST_F(Lifecycle, DestroyedChildLeavesParentAndHandlesEmpty) {
  auto* parent = engine::GameObject::Create("P");
  auto* child = engine::GameObject::Create("C", parent);
  auto* recorder = child->AddComponent<Recorder>();
  engine::Handle<Recorder> hRecorder(recorder);
  EXPECT_EQ(&*hRecorder, recorder);
  // Destroying the parent takes the child with it. P has no Recorder, so only the hooks of C
  // appear in the log.
  engine::DestroyImmediate(parent);
  EXPECT_FALSE(hRecorder);
  // Reaching through it is refused in every build, as through a handle never set.
  EXPECT_THROW(hRecorder->gameObject(), std::invalid_argument);
  EXPECT_THROW(*hRecorder, std::invalid_argument);
  EXPECT_THROW(*engine::Handle<engine::GameObject>(), std::invalid_argument);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"C:create", "C:enable", "C:disable", "C:destroy"}));
  EXPECT_TRUE(eng().ActiveScene().roots().empty());
}

TEST_F(Lifecycle, QuitReachesActiveComponents) {
  engine::GameObject::Create("Q")->AddComponent<Recorder>();
  // Drops the create and enable entries. Quit then delivers its hook within the call, with no
  // frame stepped, and neither disables nor destroys the component at that point.
  gCalls.clear();
  eng().Quit();
  EXPECT_TRUE(eng().QuitRequested());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Q:quit"}));
}

TEST_F(Lifecycle, AnglesAreKeptAsWrittenAndReadBackNormalised) {
  auto* item = engine::GameObject::Create("Item");
  // All four are the same direction: 650 - 360, -70 + 360 and 1010 - 720 each give 290.
  for (float written : {650.0f, -70.0f, 290.0f, 1010.0f}) {
    item->transform().SetEulerAngles({0, 0, written});
    EXPECT_NEAR(item->transform().eulerAngles().z, 290.0f, 1e-3f) << written;
    EXPECT_NEAR(item->transform().localEulerAngles().z, 290.0f, 1e-3f) << written;
  }
}

// The shortcuts for angles within a turn of the range must give what the remainder of a whole
// turn gives, to the bit: traces and simulations compare angles exactly.
TEST(NormalizedAngle, EqualsTheRemainderOfAWholeTurnBitForBit) {
  // std::fmod keeps the sign of its argument, so negative results are moved up by one turn. For
  // -1e-7 that sum rounds to exactly 360 in a float, and the last line turns it into 0 to keep the
  // result below 360.
  auto remainder = [](float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
  };
  const float below360 = std::nextafter(360.0f, 0.0f);
  const float cases[] = {0.0f,    -0.0f,    below360,  360.0f,  std::nextafter(720.0f, 0.0f),
                         720.0f,  -1e-7f,   -below360, -360.0f, std::nextafter(-360.0f, -1000.0f),
                         1234.5f, -1234.5f, 3.0e7f,    -3.0e7f};
  for (float degrees : cases) {
    const float expected = degrees >= 0.0f && degrees < 360.0f ? degrees : remainder(degrees);
    // Comparing bits also tells -0.0 from 0.0, which == would treat as equal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(engine::NormalizedAngle(degrees)), std::bit_cast<std::uint32_t>(expected))
        << degrees << " gave " << engine::NormalizedAngle(degrees) << ", not " << expected;
  }
  // NaN stays out of the table because its bit pattern is not fixed, so only its being NaN is
  // checked.
  EXPECT_TRUE(std::isnan(engine::NormalizedAngle(std::nanf(""))));
}

TEST_F(Lifecycle, ReparentKeepsOrDropsWorldPosition) {
  auto* pivot = engine::GameObject::Create("Pivot");
  pivot->transform().SetPosition({2.0f, 3.0f});
  pivot->transform().SetEulerAngles({0, 0, 90.0f});
  auto* item = engine::GameObject::Create("Item");
  item->transform().SetPosition({2.0f, 4.0f});

  // Keeping the world position means solving for local values: the offset (0, 1) from the pivot,
  // turned back by 90 degrees, is (1, 0), and the local angle becomes -90.
  item->transform().SetParent(&pivot->transform(), true);
  EXPECT_NEAR(item->transform().position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(item->transform().position().y, 4.0f, 1e-5f);
  // One unit above the pivot in the world is one unit along the pivot's local -x (turned 90°).
  EXPECT_NEAR(item->transform().localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(item->transform().localPosition().y, 0.0f, 1e-5f);
  EXPECT_NEAR(item->transform().eulerAngles().z, 0.0f, 1e-4f);

  // The local offset (1, 0) turned by 180 degrees is (-1, 0), which added to the pivot at (2, 3)
  // gives (1, 3). The angle is 180 - 90 = 90.
  pivot->transform().SetEulerAngles({0, 0, 180.0f});  // carries the child around
  EXPECT_NEAR(item->transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(item->transform().position().y, 3.0f, 1e-5f);
  EXPECT_NEAR(item->transform().eulerAngles().z, 90.0f, 1e-4f);

  item->transform().SetParent(nullptr, false);
  EXPECT_NEAR(item->transform().position().x, 1.0f, 1e-5f);  // the local values stand
  EXPECT_NEAR(item->transform().position().y, 0.0f, 1e-5f);
}

TEST_F(Lifecycle, PersistentObjectsSurviveLoads) {
  eng().RegisterScene("s", 0, [](engine::Scene&) { engine::GameObject::Create("SceneObject"); });
  auto* keeper = engine::GameObject::Create("Keeper");
  engine::DontDestroyOnLoad(keeper);
  engine::Handle<engine::GameObject> hKeeper(keeper);
  eng().LoadSceneNow("s");
  // The second load shows that scene objects are replaced rather than piled up, while the keeper
  // stays in the persistent scene.
  eng().LoadSceneNow("s");
  EXPECT_TRUE(hKeeper);
  EXPECT_EQ(eng().ActiveScene().roots().size(), 1u);
  EXPECT_EQ(eng().PersistentScene().roots().size(), 1u);
}

TEST_F(Lifecycle, UnknownSceneIsAnErrorAndChangesNothing) {
  engine::SceneManager::LoadScene("nowhere");
  // The queued load is attempted during this frame, and its failure is logged instead of thrown.
  Frames(1);
  EXPECT_TRUE(Logged("cannot load scene \"nowhere\": no scene of that name is registered"));
  EXPECT_EQ(eng().ActiveScene().name(), "");
}

TEST_F(Lifecycle, UnknownTagIsAClearError) {
  auto* object = engine::GameObject::Create("T");
  object->SetTag("Finish");
  EXPECT_TRUE(object->CompareTag("Finish"));
  // Tags are checked against a known set, so a misspelt one throws when it is set.
  EXPECT_THROW(object->SetTag("Finnish"), std::invalid_argument);
}

}  // namespace
