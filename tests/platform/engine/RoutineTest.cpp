// Timed routines: each kind of wait, starting, stopping, and ending with the owner.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/StandInServices.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace {

std::vector<std::string> gTrace;

class Runner : public engine::Component {
 public:
  // Writes "<label>@<frame>" at every resumption, waiting with `wait` each time.
  engine::Routine Repeat(std::string label, engine::WaitKind wait, float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      gTrace.push_back(label + "@" + std::to_string(engine::Time::FrameCount()));
      switch (wait) {
        case engine::WaitKind::NextFrame:
          co_await engine::WaitForNextFrame();
          break;
        case engine::WaitKind::Seconds:
          co_await engine::WaitForSeconds(seconds);
          break;
        case engine::WaitKind::FixedStep:
          co_await engine::WaitForFixedStep();
          break;
        case engine::WaitKind::EndOfFrame:
          co_await engine::WaitForEndOfFrame();
          break;
        default:
          break;
      }
    }
    gTrace.push_back(label + ":done");
  }
  void OnUpdate() override { gTrace.push_back("update@" + std::to_string(engine::Time::FrameCount())); }
};

class Routines : public testing_support::EngineFixture {
 protected:
  Routines() {
    gTrace.clear();
    runner = engine::GameObject::Create("R")->AddComponent<Runner>();
    Frames(1);  // started
    gTrace.clear();
  }
  Runner* runner;
};

TEST_F(Routines, StartRunsToFirstWaitAtOnce) {
  runner->StartRoutine(runner->Repeat("r", engine::WaitKind::NextFrame, 0, 1));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"r@1"}));
}

TEST(RoutineWaits, EachWaitKindResumesAtItsMoment) {
  struct Case {
    const char* name;
    engine::WaitKind wait;
    float seconds;
    float frameTime;
    int frames;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // A frame wait resumes after the next frame's updates.
      {"next frame", engine::WaitKind::NextFrame, 0, 1.0f / 60, 2, {"r@1", "update@2", "r@2", "update@3", "r:done"}},
      // 0.05 s from 0.0167 s at 1/60 s per frame: the first frame at or past 0.0667 s is frame 4.
      {"seconds",
       engine::WaitKind::Seconds,
       0.05f,
       1.0f / 60,
       6,
       {"r@1", "update@2", "update@3", "update@4", "r@4", "update@5", "update@6", "update@7", "r:done"}},
      // Physics steps (0.02 s) come before updates; with 0.03 s frames frame 2 has two of them,
      // and a routine waiting again inside a step is resumed by the next one.
      {"fixed step", engine::WaitKind::FixedStep, 0, 0.03f, 2, {"r@1", "r@2", "r:done", "update@2", "update@3"}},
      // End of frame: after this frame's updates and rendering, before the next frame.
      {"end of frame", engine::WaitKind::EndOfFrame, 0, 1.0f / 60, 2, {"r@1", "update@2", "r@2", "update@3", "r:done"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine eng{engine::MakeStandInServices()};
    auto* runner = engine::GameObject::Create("R")->AddComponent<Runner>();
    eng.Step(c.frameTime);  // frame 1: the runner starts
    gTrace.clear();
    runner->StartRoutine(runner->Repeat("r", c.wait, c.seconds, 2));
    for (int i = 0; i < c.frames; ++i) eng.Step(c.frameTime);
    EXPECT_EQ(gTrace, c.expected);
  }
}

TEST_F(Routines, StopOneOrAll) {
  const engine::RoutineId a = runner->StartRoutine(runner->Repeat("a", engine::WaitKind::NextFrame, 0, 5));
  runner->StartRoutine(runner->Repeat("b", engine::WaitKind::NextFrame, 0, 5));
  runner->StopRoutine(a);
  Frames(1);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a@1", "b@1", "update@2", "b@2"}));
  runner->StopAllRoutines();
  EXPECT_EQ(eng().RunningRoutineCount(), 0u);
  gTrace.clear();
  Frames(2);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"update@3", "update@4"}));
}

TEST_F(Routines, EndWhenOwnerIsDeactivatedOrDestroyed) {
  runner->StartRoutine(runner->Repeat("r", engine::WaitKind::Seconds, 0.01f, 100));
  runner->gameObject().SetActive(false);
  EXPECT_EQ(eng().RunningRoutineCount(), 0u);
  runner->gameObject().SetActive(true);
  runner->StartRoutine(runner->Repeat("s", engine::WaitKind::NextFrame, 0, 100));
  engine::Destroy(&runner->gameObject());
  Frames(3);
  EXPECT_EQ(eng().RunningRoutineCount(), 0u);
  // Resumed once more in the frame of the destroy (before the end of the frame), then never.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"r@1", "s@1", "update@2", "s@2"}));
}

TEST_F(Routines, InactiveOwnerCannotStartOne) {
  runner->gameObject().SetActive(false);
  const engine::RoutineId id = runner->StartRoutine(runner->Repeat("r", engine::WaitKind::NextFrame, 0, 1));
  EXPECT_EQ(id, engine::RoutineId{});
  EXPECT_TRUE(gTrace.empty());
  EXPECT_EQ(logs.size(), 1u);
}

}  // namespace
