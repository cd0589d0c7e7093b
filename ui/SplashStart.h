#pragma once
// The splash scene's one behaviour: show the splash for a while, then open the game scene.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class start : public engine::Component {
 public:
  static constexpr float kSplashSeconds = 4.0f;
  static constexpr int kNextSceneIndex = 1;

  void OnStart() override { StartRoutine(Test()); }
  engine::Routine Test();
};
