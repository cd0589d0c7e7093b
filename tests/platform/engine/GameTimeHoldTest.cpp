// Holding game time: nothing of the game moves while held, the UI still runs, and the game
// resumes exactly where it stopped.

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/GameTimeHold.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace {

// Combines a routine with an update hook, so a test can see on one object what stands still during
// a hold and what goes on.
class Waiter : public engine::Component {
 public:
  // Records the frame at which each wait of `kind` ended.
  engine::Routine Wait(engine::WaitKind kind, float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      switch (kind) {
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
        // A kind not listed does not suspend; its pass of the loop records the current frame at
        // once.
        default:
          break;
      }
      // Reached only once the wait has ended, so an empty list means the routine is still
      // suspended.
      resumed.push_back(engine::Time::FrameCount());
    }
  }
  void OnUpdate() override {
    ++updates;
    lastDelta = engine::Time::DeltaTime();
    lastUnscaled = engine::Time::UnscaledDeltaTime();
  }
  std::vector<std::int64_t> resumed;
  int updates = 0;
  // Both start at -1 so that a delta of 0 read by a test must have been written by an update.
  float lastDelta = -1.0f;
  float lastUnscaled = -1.0f;
};

class GameTimeHoldTest : public testing_support::EngineFixture {
 protected:
  GameTimeHoldTest() {
    waiter = engine::GameObject::Create("W")->AddComponent<Waiter>();
    // Gets the waiter's first frame out of the way before a test takes its starting values.
    Frames(1);
  }
  Waiter* waiter;
};

TEST_F(GameTimeHoldTest, NoWaitOfAnyKindEndsWhileHeldAndUpdatesRunWithoutGameTime) {
  struct Case {
    const char* name;
    engine::WaitKind kind;
    float seconds;
  };
  const Case cases[] = {
      {"a frame", engine::WaitKind::NextFrame, 0.0f},
      {"seconds of game time", engine::WaitKind::Seconds, 0.05f},
      {"a physics step", engine::WaitKind::FixedStep, 0.0f},
      {"the end of the frame", engine::WaitKind::EndOfFrame, 0.0f},
      {"no time at all", engine::WaitKind::Seconds, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    waiter->resumed.clear();
    engine::GameTimeHold hold;
    // Held before the routine starts, so that even the wait of zero seconds has to stay pending.
    hold.Hold();
    waiter->StartRoutine(waiter->Wait(c.kind, c.seconds, 1));
    const double time = eng().time();
    const std::int64_t steps = eng().fixedStepCount();
    const int updates = waiter->updates;
    Frames(30);
    EXPECT_TRUE(waiter->resumed.empty()) << "the routine waits";
    EXPECT_EQ(eng().time(), time) << "no game time passes";
    EXPECT_EQ(eng().fixedStepCount(), steps) << "physics waits";
    EXPECT_EQ(waiter->updates, updates + 30) << "updates still run, so the UI works";
    EXPECT_EQ(waiter->lastDelta, 0.0f);
    EXPECT_FLOAT_EQ(waiter->lastUnscaled, kFrame) << "the UI animates on real frame time";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    hold.Release();
    // Five frames of 1/60 s are about 0.083 s, enough for the longest wait in the table, 0.05 s.
    Frames(5);
    EXPECT_EQ(waiter->resumed.size(), 1u) << "released, the routine goes on";
  }
}

TEST_F(GameTimeHoldTest, ResumesExactlyWhereItStopped) {
  // A one-second wait, held for ten seconds half way: it ends the held frames later than it
  // would have, to the frame, and game time reads as if the hold had never been.
  auto run = [&](int heldFrames) {
    // Both runs share one waiter. A frame left over from the first run would end the loop below at
    // once.
    waiter->resumed.clear();
    const std::int64_t start = eng().frameCount();
    const double time = eng().time();
    waiter->StartRoutine(waiter->Wait(engine::WaitKind::Seconds, 1.0f, 1));
    // Thirty frames of 1/60 s are half of the one-second wait.
    Frames(30);
    engine::GameTimeHold hold;
    if (heldFrames > 0) hold.Hold();
    Frames(heldFrames);
    // Also runs when Hold was skipped, so a holder that holds nothing must accept a release.
    hold.Release();
    while (waiter->resumed.empty()) Frames(1);
    // Differences from the start of this run, since the second run begins at a later frame and
    // time than the first.
    return std::pair{waiter->resumed.front() - start, eng().time() - time};
  };
  const auto [freeFrames, freeTime] = run(0);
  const auto [heldFrames, heldTime] = run(600);
  // Held frames are added whole: a free run of 60 frames would become one of 660.
  EXPECT_EQ(heldFrames, freeFrames + 600);
  EXPECT_DOUBLE_EQ(heldTime, freeTime);
}

TEST_F(GameTimeHoldTest, HoldsCountTheTimeScaleStaysAndAGoneHolderReleases) {
  engine::Time::SetTimeScale(0.5f);
  {
    engine::GameTimeHold pause;
    engine::GameTimeHold advert;
    pause.Hold();
    pause.Hold();  // once per holder
    advert.Hold();
    pause.Release();
    EXPECT_TRUE(eng().GameTimeHeld()) << "the other holder still holds";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    engine::Time::SetTimeScale(0.25f);  // set while held: kept for later
  }
  // Here advert was the last holder and never called Release; its destructor has to do it.
  EXPECT_FALSE(eng().GameTimeHeld()) << "holders release when they go";
  // The scale set during the hold replaces the 0.5 set before it.
  EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
  // DeltaTime describes the latest frame, so one has to run before the new scale shows in it.
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.25f * kFrame);
  // The engine's own release throws when nothing is held, unlike that of a holder.
  EXPECT_THROW(eng().ReleaseGameTime(), std::invalid_argument);
}

}  // namespace
