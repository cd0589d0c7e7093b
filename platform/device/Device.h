#pragma once
// The device services as components reach them: forwards to the running engine's set.

#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace engine {

class Device {
 public:
  static Clock& clock() { return *Engine::Current().devices().clock; }
  static TickCount& tickCount() { return *Engine::Current().devices().tickCount; }
  static Network& network() { return *Engine::Current().devices().network; }
  static Screen& screen() { return *Engine::Current().devices().screen; }
  static ScreenSleep& screenSleep() { return *Engine::Current().devices().screenSleep; }
  static LinkOpener& links() { return *Engine::Current().devices().links; }
  static TextSharer& sharing() { return *Engine::Current().devices().sharing; }

  // Reseeds the shared random generator from the millisecond tick count, as the game does
  // before a turn of the target, after a stage's first draws and before each gift coin.
  static void ReseedRandomFromTickCount() {
    Random::InitState(static_cast<std::int32_t>(tickCount().Milliseconds()));
  }
};

}  // namespace engine
