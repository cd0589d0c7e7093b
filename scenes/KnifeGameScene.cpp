#include "scenes/KnifeGameScene.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSourcesScript.h"
#include "audio/SoundManager.h"
#include "core/GameManagerKnife.h"
#include "core/StateManager.h"
#include "economy/CharacterManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyRewardManager.h"
#include "field/CoinController.h"
#include "field/DynamicKnifeController.h"
#include "field/RimObjects.h"
#include "field/TargetController.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/engine/TagsAndLayers.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LayoutScreen.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sound/AudioSource.h"
#include "scenes/Bursts.h"
#include "scenes/CharacterScene.h"
#include "scenes/GameContent.h"
#include "scenes/PlayFieldFit.h"
#include "services/AdmobAds.h"
#include "services/Authentication.h"
#include "services/NotificationExample.h"
#include "services/NotificationPopUp.h"
#include "services/ReminderConsent.h"
#include "ui/UIManagerKnife.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Drawing order of the play field, back to front.
enum SortingOrder : int {
  kBackdrop = -100,
  kPieces = 5,
  kTarget = 10,
  kRimObjects = 15,
  kKnives = 20,
  kEffects = 30,
};

// How far a piece's object sits off its parent's centre: enough to give the break a direction,
// too little to see.
constexpr float kPieceOffset = 0.02f;
constexpr float kKnifeGravity = 3.0f;
constexpr float kCoinGravity = 1.5f;

engine::SpriteRenderer* AddSprite(GameObject& object, const GameContent& content, const std::string& sprite,
                                  int order) {
  auto* renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer->sprite = content.Sprite(sprite);
  renderer->sortingOrder = order;
  return renderer;
}

engine::Rigidbody2D* AddBody(GameObject& object, engine::RigidbodyType2D type, float gravityScale, float mass,
                             float inertia) {
  auto* body = object.AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(type);
  body->SetGravityScale(gravityScale);
  body->SetMass(mass);
  body->SetInertia(inertia);
  return body;
}

// A piece of something that breaks apart: inactive until the break, a hair off the centre
// in its own direction.
engine::Rigidbody2D* AddPiece(GameObject& parent, const GameContent& content, const TargetPieceSettings& piece,
                              const std::string& name, int order) {
  GameObject* object = GameObject::Create(name, &parent);
  const float radians = piece.direction * engine::kDegToRad;
  object->transform().SetLocalPosition({std::cos(radians) * kPieceOffset, std::sin(radians) * kPieceOffset, 0.0f});
  AddSprite(*object, content, piece.sprite, order);
  auto* body = AddBody(*object, engine::RigidbodyType2D::Kinematic, piece.gravityScale, piece.mass, piece.inertia);
  object->SetActive(false);
  return body;
}

GameObject* BuildCamera() {
  GameObject* object = GameObject::Create("Main Camera");
  auto* camera = object->AddComponent<engine::Camera>();
  camera->orthographicSize = 5.0f;
  camera->keepWidthBelowAspect = engine::kReferenceAspect;
  camera->backgroundColor = {0.09f, 0.08f, 0.14f, 1.0f};
  return object;
}

TargetController* BuildTarget(const GameContent& content) {
  const GameSettings& s = *content.settings;
  GameObject* object = GameObject::Create("Target");
  object->ReserveChildren(64);  // pieces, rim objects and every knife of a stage
  object->transform().SetPosition(s.target.position);
  AddSprite(*object, content, s.target.sprite, kTarget);
  auto* circle = object->AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(s.target.radius);
  auto* target = object->AddComponent<TargetController>();
  target->minRotatingAngle = s.target.minRotatingAngle;
  target->maxRotatingAngle = s.target.maxRotatingAngle;
  for (std::size_t i = 0; i < s.target.pieces.size(); ++i)
    target->brokenPieces.push_back(
        AddPiece(*object, content, s.target.pieces[i], "Piece" + std::to_string(i), kPieces));
  return target;
}

// A knife's collider, `offset` from the knife's position along its length.
engine::BoxCollider2D* AddKnifeCollider(GameObject& object, Vec2 size, float offset) {
  auto* box = object.AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetOffset({0.0f, offset});
  box->SetIsTrigger(true);
  return box;
}

GameObject* BuildKnifeTemplate(const GameContent& content) {
  const GameSettings& s = *content.settings;
  GameObject* object = GameObject::CreateTemplate("Knife");
  object->SetTag("Finish");
  AddSprite(*object, content, s.knife.sprite, kKnives);
  // The blade, from just behind the point: what the point meets in flight (a coin on the rim, a
  // knife turned into its way) it touches then, and once it is stuck the back half of the
  // blade stands out of the wood for later throws to meet.
  AddKnifeCollider(*object, s.knife.size, 0.0f);
  AddBody(*object, engine::RigidbodyType2D::Kinematic, kKnifeGravity, s.knife.mass, s.knife.inertia);
  object->AddComponent<DynamicKnifeController>();
  return object;
}

GameObject* BuildStaticKnifeTemplate(const GameContent& content) {
  const GameSettings& s = *content.settings;
  GameObject* object = GameObject::CreateTemplate("StaticKnife");
  object->SetTag("Finish");
  // Placed with its up axis pointing away from the centre: the picture is turned so that the
  // tip goes into the wood.
  AddSprite(*object, content, s.staticKnife.sprite, kRimObjects)->flipY = true;
  // The part that stands out of the wood, on the side away from the point.
  AddKnifeCollider(*object, s.staticKnife.size, s.staticKnife.size.y * 0.5f + 0.25f);
  AddBody(*object, engine::RigidbodyType2D::Kinematic, kKnifeGravity, s.staticKnife.mass, s.staticKnife.inertia);
  object->AddComponent<StaticKnifeController>();
  return object;
}

GameObject* BuildObstacleTemplate(const GameContent& content) {
  const GameSettings& s = *content.settings;
  GameObject* object = GameObject::CreateTemplate("Obstacle");
  object->SetTag("Finish");
  AddSprite(*object, content, s.obstacle.sprite, kRimObjects);
  const float w = s.obstacle.size.x * 0.5f, h = s.obstacle.size.y;
  auto* edge = object->AddComponent<engine::EdgeCollider2D>();
  edge->SetPoints({{-w, 0.0f}, {-w, h}, {w, h}, {w, 0.0f}});
  edge->SetIsTrigger(true);
  AddBody(*object, engine::RigidbodyType2D::Kinematic, 2.5f, s.obstacle.mass, s.obstacle.inertia);
  object->AddComponent<ObstacleController>();
  return object;
}

GameObject* BuildCoinTemplate(const GameContent& content) {
  const GameSettings& s = *content.settings;
  GameObject* object = GameObject::CreateTemplate("Coin");
  // Coins never stop the aim rays.
  object->SetLayer(engine::Layers::kIgnoreRaycast);
  AddSprite(*object, content, s.coin.sprite, kRimObjects);
  auto* box = object->AddComponent<engine::BoxCollider2D>();
  box->SetSize(s.coin.size);
  box->SetOffset({0.0f, s.coin.size.y * 0.5f});
  box->SetIsTrigger(true);
  // Heavy enough that the strongest reward launch still turns within the view.
  AddBody(*object, engine::RigidbodyType2D::Kinematic, kCoinGravity, s.coin.mass, s.coin.inertia);
  auto* coin = object->AddComponent<CoinController>();
  for (std::size_t i = 0; i < s.coinPieces.size(); ++i)
    coin->coinPieces.push_back(
        AddPiece(*object, content, s.coinPieces[i], "CoinPiece" + std::to_string(i), kRimObjects));
  return object;
}

// --- effects ---

// A pooled effect: a template holding one burst, drawn over the round.
GameObject* BuildEffectTemplate(const GameContent& content, const char* name, const BurstLook& look) {
  GameObject* object = GameObject::CreateTemplate(name);
  AddBurst(*object, content, look, kEffects);
  return object;
}

GameObject* BuildHitEffect(const GameContent& content) {
  // Chips of wood thrown back towards the thrower (the effect is turned upside down when played).
  return BuildEffectTemplate(content, "HitEffect",
                             {.sprite = "particle_wood_chip",
                              .duration = 0.4f,
                              .startLifetime = {0.3f, 0.5f},
                              .startSpeed = {3.0f, 6.5f},
                              .startSize = {0.14f, 0.28f},
                              .angularVelocity = {-720.0f, 720.0f},
                              .startColor = {1.0f, 0.86f, 0.6f, 1.0f},
                              .endColor = {0.85f, 0.62f, 0.35f, 0.0f},
                              .endSize = 0.6f,
                              .gravity = {0.0f, -16.0f},
                              .bursts = {{0.0f, 16}},
                              .shapeRadius = 0.1f,
                              .shape = engine::ParticleSystem::Shape::Cone,
                              .coneAngle = 65.0f,
                              .maxParticles = 32});
}

GameObject* BuildCoinEffect(const GameContent& content) {
  return BuildEffectTemplate(content, "CoinEffect",
                             {.sprite = "particle_sparkle",
                              .duration = 0.6f,
                              .startLifetime = {0.35f, 0.6f},
                              .startSpeed = {1.5f, 4.0f},
                              .startSize = {0.12f, 0.26f},
                              .angularVelocity = {-360.0f, 360.0f},
                              .startColor = {1.0f, 0.86f, 0.3f, 1.0f},
                              .endColor = {1.0f, 0.95f, 0.6f, 0.0f},
                              .endSize = 0.4f,
                              .gravity = {},
                              .bursts = {{0.0f, 14}},
                              .blend = engine::BlendMode::Additive,
                              .maxParticles = 24});
}

GameObject* BuildBossEffect(const GameContent& content) {
  return BuildEffectTemplate(content, "BossExplosion",
                             {.sprite = "particle_spark",
                              .duration = 1.2f,
                              .startLifetime = {0.6f, 1.1f},
                              .startSpeed = {3.0f, 9.0f},
                              .startSize = {0.2f, 0.45f},
                              .angularVelocity = {-300.0f, 300.0f},
                              .startColor = {1.0f, 0.7f, 0.25f, 1.0f},
                              .endColor = {0.9f, 0.2f, 0.1f, 0.0f},
                              .endSize = 0.3f,
                              .gravity = {0.0f, -6.0f},
                              .bursts = {{0.0f, 40}, {0.12f, 24}},
                              .shapeRadius = 0.6f,
                              .blend = engine::BlendMode::Additive,
                              .maxParticles = 72});
}

// How far from the target's centre anything of a round reaches out as it turns: a stuck knife
// (any of the collection, thrown or placed), a coin, an obstacle, or the target's own picture.
float RimReach(const GameContent& content) {
  const GameSettings& s = *content.settings;
  const float rim = s.target.radius;
  float reach = 0.0f;
  // Out from its pivot on the rim, `outward` of the picture's height, and its corners.
  const auto consider = [&](const engine::Sprite* sprite, bool handleOut) {
    if (!sprite) return;
    const Vec2 size = sprite->WorldSize();
    const float out = size.y * (handleOut ? sprite->pivot.y : 1.0f - sprite->pivot.y);
    const float side = size.x * std::max(sprite->pivot.x, 1.0f - sprite->pivot.x);
    reach = std::max(reach, std::hypot(rim + out, side));
  };
  // Knives stand with the handle out (the point is in the wood); coins and obstacles with their
  // top out.
  for (const KnifeEntrySettings& knife : content.knives) consider(content.Sprite(knife.sprite), true);
  consider(content.Sprite(s.knife.sprite), true);
  consider(content.Sprite(s.staticKnife.sprite), true);
  consider(content.Sprite(s.coin.sprite), false);
  consider(content.Sprite(s.obstacle.sprite), false);
  const auto picture = [&](const std::string& name) {
    if (const engine::Sprite* sprite = content.Sprite(name))
      reach = std::max(reach, std::max(sprite->WorldSize().x, sprite->WorldSize().y) * 0.5f);
  };
  picture(s.target.sprite);
  for (const NormalStateConfig& record : s.listNormalStateConfig) picture(record.NormalSprite);
  for (const BossStateConfig& record : s.listBossStateConfig) picture(record.BossSprite);
  return reach;
}

// The tallest a waiting knife of the collection reaches above its pivot.
float KnifeTipAbovePivot(const GameContent& content) {
  float tip = 0.0f;
  const auto consider = [&](const engine::Sprite* sprite) {
    if (sprite) tip = std::max(tip, sprite->WorldSize().y * (1.0f - sprite->pivot.y));
  };
  for (const KnifeEntrySettings& knife : content.knives) consider(content.Sprite(knife.sprite));
  consider(content.Sprite(content.settings->knife.sprite));
  return tip;
}

// Pixels from the top of the layout screen down to the bottom of the safe area's top edge: the
// safe area as the panels take it, a share of the device's screen.
float NotchNow(Vec2 screenSize) {
  const engine::Screen& device = engine::Device::screen();
  const engine::PixelRect safe = device.SafeArea();
  return device.Height() > 0
             ? (1.0f - static_cast<float>(safe.y + safe.height) / static_cast<float>(device.Height())) * screenSize.y
             : 0.0f;
}

// The room the play field has on a screen of `screenSize` whose header ends `headerBottom`
// pixels down, for a view of half height `viewHalfHeight` (see PlayFieldFit.h).
PlayFieldRoom RoomFor(const GameContent& content, Vec2 screenSize, float headerBottom, float viewHalfHeight) {
  const GameSettings& s = *content.settings;
  PlayFieldRoom room;
  room.screenSize = screenSize;
  room.headerBottom = headerBottom;
  room.reach = RimReach(content);
  // The target keeps its distance from the waiting knife, which waits at the bottom of the view:
  // a taller screen shows more sky over the target, and every throw, every fall out of the view
  // and so every stage plays the same on every shape.
  room.preferredTarget = s.target.position - Vec2{0.0f, viewHalfHeight - engine::Camera::kDefaultOrthographicSize};
  // The knife waits h / 0.3 above the bottom of the view, h its collider's height.
  room.knifeTipAboveBottom = s.knife.size.y / 0.3f + KnifeTipAbovePivot(content);
  room.orthographicSize = viewHalfHeight;
  return room;
}

// Keeps the play field fitted to the screen: zooms the camera and places the target for the
// screen and safe area of the moment (see PlayFieldFit.h) when the scene is built and again
// whenever the screen's size or safe area changes (a window resized or turned fullscreen); the
// backdrop stands on the view's bottom edge and grows with the zoom so it still fills the view.
class PlayFieldFitter : public engine::Component {
 public:
  const GameContent* content = nullptr;
  engine::Handle<engine::Canvas> canvas;
  engine::Handle<engine::Camera> camera;
  engine::Handle<TargetController> target;
  engine::Handle<GameObject> backdrop;
  engine::Handle<GameObject> spot;  // the light under the waiting knife
  engine::Handle<GameManagerKnife> game;

  void Fit() {
    engine::Camera* cam = camera.Get();
    engine::Canvas* ui = canvas.Get();
    if (!content || !cam || !ui) return;
    const Vec2 screen = engine::Camera::ScreenSize();
    fittedScreen_ = screen;
    fittedSafeArea_ = engine::Device::screen().SafeArea();
    cam->orthographicSize = engine::Camera::kDefaultOrthographicSize;
    const float view = cam->HalfHeight();
    const float header = NotchNow(screen) + kPlayHeaderBottom * ui->ScaleFactorFor(screen);
    const PlayFieldFit fit = FitPlayField(RoomFor(*content, screen, header, view));
    const float zoom = fit.orthographicSize / view;
    cam->orthographicSize *= zoom;
    if (TargetController* t = target.Get())
      t->transform().SetPosition({fit.targetPosition.x, fit.targetPosition.y, 0.0f});

    const float bottom = cam->ViewportToWorldPoint({0.5f, 0.0f, 0.0f}).y;
    if (GameObject* b = backdrop.Get()) PlaceBackdrop(*b, bottom, zoom);
    if (GameObject* light = spot.Get()) light->transform().SetPosition({0.0f, bottom + kSpotAboveBottom, 0.0f});
    if (GameManagerKnife* g = game.Get()) {
      // Fitted again during play: the knife waiting for a throw moves with the view's bottom.
      if (fitted_ && g->knifePosition != Vec2{}) {
        const Vec2 before = g->knifePosition;
        g->knifePosition.y += bottom - viewBottom_;
        auto* knife = g->currentDynamicKnifeControl.Get();
        if (knife && knife->transform().position().xy() == before)
          knife->transform().SetPosition({g->knifePosition.x, g->knifePosition.y, knife->transform().position().z});
      }
    }
    viewBottom_ = bottom;
    fitted_ = true;
  }

  void OnUpdate() override {
    if (engine::Camera::ScreenSize() != fittedScreen_ || engine::Device::screen().SafeArea() != fittedSafeArea_) Fit();
  }

 private:
  Vec2 fittedScreen_{};
  engine::PixelRect fittedSafeArea_{};
  float viewBottom_ = 0.0f;  // world y of the view's bottom edge at the last fit
  bool fitted_ = false;
  // World units from the view's bottom edge up to the middle of the light under the knife.
  static constexpr float kSpotAboveBottom = 1.04f;
};

}  // namespace

void PlaceBackdrop(GameObject& backdrop, float viewBottom, float zoom) {
  const auto* picture = backdrop.GetComponent<engine::SpriteRenderer>();
  const float height = picture && picture->sprite ? picture->sprite->WorldSize().y : 0.0f;
  backdrop.transform().SetLocalScale({zoom, zoom, 1.0f});
  backdrop.transform().SetPosition({0.0f, viewBottom + height * zoom * 0.5f, 0.0f});
}

void BuildPersistentManagers(const GameContent& content) {
  const GameSettings& s = *content.settings;
  // A manager that already lives from an earlier load would only remove its new copy at once:
  // the copy is not built at all then.
  if (!knifeByTolvrin::StateManager::Instance())
    GameObject::Create("StateManager")->AddComponent<knifeByTolvrin::StateManager>();
  if (!knifeByTolvrin::CoinManager::Instance())
    GameObject::Create("CoinManager")->AddComponent<knifeByTolvrin::CoinManager>()->initialCoins = s.initialCoins;

  if (!knifeByTolvrin::SoundManager::Instance()) {
    GameObject* sounds = GameObject::Create("SoundManager");
    sounds->AddComponent<engine::AudioSource>();
    auto* manager = sounds->AddComponent<knifeByTolvrin::SoundManager>();
    for (const auto& [name, recipe] : s.sounds) {
      if (knifeByTolvrin::SoundManager::Sound* sound = manager->Find(name)) sound->clip = content.sounds->Find(recipe);
    }
  }

  // Background music and the button click, apart from the sound manager: the music first.
  if (!AudioSourcesScript::audioSourcesInstance()) {
    GameObject* music = GameObject::Create("AudioSourcesScript");
    auto* track = music->AddComponent<engine::AudioSource>();
    track->SetClip(content.sounds->Find("background"));
    track->SetLoop(true);
    track->SetVolume(0.8f);
    music->AddComponent<engine::AudioSource>()->SetClip(content.sounds->Find("button"));
    music->AddComponent<AudioSourcesScript>();
  }

  // The knife collection: each entry an inactive grid tile whose first child shows the knife.
  if (!CharacterManager::Instance()) {
    GameObject* collection = GameObject::Create("CharacterManager");
    BuildKnifeEntries(content, *collection->AddComponent<CharacterManager>(), *collection);
  }

  // The analytics front lives with each scene: every load starts it anew.
  GameObject::Create("Authentication")->AddComponent<Authentication>();
  if (!knifeByTolvrin::DailyRewardManager::Instance())
    GameObject::Create("DailyRewardManager")->AddComponent<knifeByTolvrin::DailyRewardManager>();
  // Built once: it stays for the run.
  if (!NotificationPopUp::Instance()) BuildNotificationPopUp(content);
  if (!ReminderConsent::Instance()) BuildReminderConsent(content);
}

AdmobAds& BuildAdvertising(const GameContent& content) {
  auto* ads = GameObject::Create("AdmobAds")->AddComponent<AdmobAds>();
  ads->testing = content.ads.testing;
  ads->units = content.ads.units;
  return *ads;
}

void BuildKnifeGameScene(const GameContent& content) {
  const GameSettings& s = *content.settings;
  BuildPersistentManagers(content);

  engine::Camera* camera = BuildCamera()->GetComponent<engine::Camera>();
  GameObject* backdrop = GameObject::Create("Backdrop");
  AddSprite(*backdrop, content, "backdrop", kBackdrop);
  GameObject* spot = GameObject::Create("BackdropSpot");
  AddSprite(*spot, content, "backdrop_spot", kBackdrop + 1);

  GameObject* gameObject = GameObject::Create("GameManager");
  auto* game = gameObject->AddComponent<GameManagerKnife>();
  game->testingState = s.testingState;
  game->knifeDelayTime = s.knifeDelayTime;
  game->knifeUpSpeed = s.knifeUpSpeed;
  game->knifeDisableColor = s.knifeDisableColor;
  game->knifeEnableColor = s.knifeEnableColor;
  game->listNormalStateConfig = s.listNormalStateConfig;
  game->listBossStateConfig = s.listBossStateConfig;
  game->stagePictures = &content.sprites;
  TargetController* target = BuildTarget(content);
  game->targetControl = target;
  game->dynamicKnifePrefab = BuildKnifeTemplate(content);
  game->staticKnifePrefab = BuildStaticKnifeTemplate(content);
  game->obstaclePrefab = BuildObstacleTemplate(content);
  game->coinPrefab = BuildCoinTemplate(content);
  game->hitTargetParticlePrefab = BuildHitEffect(content);
  game->coinExplodeParticlePrefab = BuildCoinEffect(content);
  game->bossExplodeParticlePrefab = BuildBossEffect(content);

  BuildAdvertising(content);

  // The return reminders: every load of this scene schedules them anew.
  GameObject::Create("NotificationExample")->AddComponent<NotificationExample>();

  GameObject* uiObject = GameObject::Create("UIManager");
  auto* ui = uiObject->AddComponent<UIManagerKnife>();
  GameObject* counterTemplate = GameObject::CreateTemplate("KnifeCounterImage");
  engine::Canvas& canvas = BuildScreens(content, *game, *ui, *counterTemplate);
  game->knifeImgPrefab = counterTemplate;
  game->knifeCountUI = ui->knifeCountUI;

  auto* fitter = camera->gameObject().AddComponent<PlayFieldFitter>();
  fitter->content = &content;
  fitter->canvas = &canvas;
  fitter->camera = camera;
  fitter->target = target;
  fitter->backdrop = backdrop;
  fitter->spot = spot;
  fitter->game = game;
  fitter->Fit();
}
