#pragma once
// Game time as components read it. Frame time is the real frame time clamped to
// kMaximumDeltaTime, times the time scale; physics runs in fixed steps of kFixedDeltaTime.

#include <cstdint>

namespace engine {

inline constexpr float kFixedDeltaTime = 0.02f;
inline constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

class Time {
 public:
  static float DeltaTime();          // this frame's game time step (scaled)
  static float UnscaledDeltaTime();  // this frame's time step before scaling (clamped)
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  static std::int64_t FrameCount();  // frames begun since the engine started
  static float TimeScale();
  static void SetTimeScale(float scale);
  // Whether game time is held (a pause, a full-screen advertisement): see Engine::HoldGameTime.
  // Code that acts on input in OnUpdate checks it, as updates still run while held.
  static bool GameTimeHeld();
};

class Application {
 public:
  static void SetTargetFrameRate(int framesPerSecond);
  // The orderly quit: quit hooks run, preferences are made durable, the frame loop ends.
  static void Quit();
};

}  // namespace engine
