#include "economy/CharacterHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "scenes/CharacterScene.h"
#include "scenes/GameContent.h"
#include "scenes/KnifeGameScene.h"
#include "services/AdmobAds.h"
#include "ui/SafeArea.h"
#include "ui/SplashStart.h"
#include "ui/UIManagerKnife.h"

namespace {

// The first scene: the splash's backdrop over the whole screen and its picture (the title, the
// target, the knives) kept whole inside the safe area, then the game.
void BuildSplashScene(const GameContent& content) {
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->AddComponent<engine::Camera>()->backgroundColor = {0.09f, 0.08f, 0.14f, 1.0f};
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // The backdrop is drawn for every shape of screen and centred, never stretched: each screen
  // shows as much of it as its shape takes.
  engine::GameObject* backdrop = engine::GameObject::Create("SplashBackdrop", canvas);
  auto* backdropRect = backdrop->AddComponent<engine::RectTransform>();
  backdropRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  auto* light = backdrop->AddComponent<engine::Image>();
  light->sprite = content.Sprite("splash_backdrop");
  if (light->sprite) backdropRect->sizeDelta = light->sprite->sizePixels;
  engine::GameObject* safe = engine::GameObject::Create("SplashSafeArea", canvas);
  auto* safeRect = safe->AddComponent<engine::RectTransform>();
  safeRect->Stretch();
  safe->AddComponent<SafeArea>()->Panel = safeRect;
  engine::GameObject* picture = engine::GameObject::Create("Splash", safe);
  picture->AddComponent<engine::RectTransform>()->Stretch();
  auto* image = picture->AddComponent<engine::Image>();
  image->sprite = content.Sprite("splash");
  image->preserveAspect = true;
  canvas->AddComponent<start>();
}

}  // namespace

void RegisterGameScenes(const GameContent& content) {
  const GameContent* shared = &content;
  // A watched video with the revive tag continues the round on the screen manager of the moment.
  AdmobAds::SetRewardRoute(AdmobAds::kRewardForReviveLevel, [] {
    if (UIManagerKnife* ui = UIManagerKnife::Instance()) ui->ReviveSuccessful_And_Level_NotFailed();
  });
  // A watched video with the coin tag pays the collection's handler of the moment.
  AdmobAds::SetRewardRoute(AdmobAds::kRewardForExtraCapsule, [] {
    if (CharacterHandler* handler = CharacterHandler::Instance()) handler->ReviveSuccess_and_Add_Extra_capsule();
  });
  engine::SceneManager::Register(kSplashSceneName, kSplashSceneIndex,
                                 [shared](engine::Scene&) { BuildSplashScene(*shared); });
  // The splash opens the game scene by its build index.
  engine::SceneManager::Register(kGameSceneName, start::kNextSceneIndex,
                                 [shared](engine::Scene&) { BuildKnifeGameScene(*shared); });
  engine::SceneManager::Register(kCharacterSceneName, kCharacterSceneIndex,
                                 [shared](engine::Scene&) { BuildCharacterScene(*shared); });
}
