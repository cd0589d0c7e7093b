/*
 * Forwards time and application calls to the running engine, which holds the state. Nothing is
 * cached here, so a read gives the engine's value at that moment, and a call needs an engine to be
 * running.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace engine {

float Time::DeltaTime() { return Engine::Current().deltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
std::int64_t Time::FrameCount() { return Engine::Current().frameCount(); }
float Time::TimeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
bool Time::GameTimeHeld() { return Engine::Current().GameTimeHeld(); }

void Application::SetTargetFrameRate(int framesPerSecond) { Engine::Current().SetTargetFrameRate(framesPerSecond); }
void Application::Quit() { Engine::Current().Quit(); }

}  // namespace engine
