/*
 * Waits 4 seconds, then loads scene 1, the game scene.
 */
#include "ui/SplashStart.h"

#include "platform/engine/Scene.h"

engine::Routine start::Test() {
  co_await engine::WaitForSeconds(kSplashSeconds);
  engine::SceneManager::LoadScene(kNextSceneIndex);
}
