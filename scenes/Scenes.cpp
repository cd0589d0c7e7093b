#include "platform/engine/Scene.h"
#include "scenes/GameContent.h"
#include "scenes/KnifeGameScene.h"

void RegisterGameScenes(const GameContent& content) {
  const GameContent* shared = &content;
  engine::SceneManager::Register(kGameSceneName, kGameSceneIndex,
                                 [shared](engine::Scene& scene) { BuildKnifeGameScene(scene, *shared); });
}
