/*
 * Runs a round of the knife game: it sets up the stage, takes the player's taps and moves the
 * round between its states. PrepareGame works out the knife's rest point and the rim slots, then
 * HandleState picks an ordinary or a boss stage, and a routine fills the slots one object per
 * frame. In play, a tap throws the current knife and locks touch until an EnableTouch routine
 * opens it again. The data in run() is shared between instances, and PlayerPrefs keeps the
 * first-start flag, the next boss stage and the saved starting stage.
 */
#include "core/GameManagerKnife.h"

#include <array>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/RoundParts.h"
#include "core/StateManager.h"
#include "economy/CharacterManager.h"
#include "economy/CoinManager.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Translate.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

using engine::PlayerPrefs;
using engine::Vec2;
using engine::Vec3;
using knifeByTolvrin::CoinManager;
using knifeByTolvrin::SoundManager;
using knifeByTolvrin::StateManager;

namespace {

// The 16 rim directions, in the order in which the rim positions are listed.
std::array<Vec2, 16> RimDirections() {
  const Vec2 up = Vec2::Up(), down = Vec2::Down(), left = Vec2::Left(), right = Vec2::Right();
  // The normalized sum of two unit vectors points halfway between them: a lies 45 degrees from up,
  // and left + a lies 22.5 degrees from left. The 16 directions therefore stand 22.5 degrees
  // apart.
  const Vec2 a = (up + left).Normalized(), b = (up + right).Normalized();
  const Vec2 c = (down + left).Normalized(), d = (down + right).Normalized();
  return {up,
          down,
          left,
          right,
          a,
          b,
          c,
          d,
          (left + a).Normalized(),
          (up + a).Normalized(),
          (right + b).Normalized(),
          (up + b).Normalized(),
          (left + c).Normalized(),
          (down + c).Normalized(),
          (right + d).Normalized(),
          (down + d).Normalized()};
}

Vec2 ViewportToWorld(float x, float y) {
  const engine::Camera* camera = engine::Camera::main();
  return camera ? camera->ViewportToWorldPoint({x, y, 0.0f}).xy() : Vec2{};
}

// The picture of the selected knife: the image on the first child of its collection entry.
const engine::Sprite* SelectedKnifeSprite() {
  // On null PrepareGame leaves the template's own sprite in place, so a missing manager, an index
  // out of range or an entry without children changes nothing.
  CharacterManager* characters = CharacterManager::Instance();
  if (!characters) return nullptr;
  const int index = characters->SelectedIndex();
  if (index < 0 || index >= static_cast<int>(characters->characters.size())) return nullptr;
  engine::GameObject* entry = characters->characters[index].Get();
  if (!entry || entry->children().empty()) return nullptr;
  const auto* image = entry->children().front()->GetComponent<engine::Image>();
  return image ? image->sprite : nullptr;
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// --- life cycle ---

void GameManagerKnife::OnCreate() {
  // A template must not register itself or destroy the manager that is running.
  if (gameObject().IsTemplate()) return;
  if (GameManagerKnife* previous = run().instance.Get()) engine::DestroyImmediate(&previous->gameObject());
  run().instance = this;
}

void GameManagerKnife::OnDestroy() {
  // Only the registered instance clears the entry, so the end of a template or of a replaced
  // instance leaves the current one registered.
  if (run().instance == this) run().instance.Reset();
}

void GameManagerKnife::OnStart() {
  engine::Application::SetTargetFrameRate(60);
  if (PlayerPrefs::GetInt(FirstTimeKey, 0) != 0) {
    PrepareGame();
    return;
  }
  // Set before the scene is loaded again: the next OnStart then finds 1 and prepares the game.
  // Left at 0, each start would load the scene once more.
  PlayerPrefs::SetInt(FirstTimeKey, 1);
  run().paggingCount = 0;
  run().isRestart = false;
  if (StateManager* states = StateManager::Instance()) states->ResetState();
  Instance()->StartRoutine(Instance()->LoadingScene(engine::SceneManager::GetActiveScene().name(), 0.0f));
}

// Puts the flag back so that the next launch takes the first-start path and resets the state.
void GameManagerKnife::OnApplicationQuit() { PlayerPrefs::SetInt(FirstTimeKey, 0); }

void GameManagerKnife::SetGameState(::GameState state) {
  // Setting the same state again raises no event. The field is written before the event goes out,
  // so a listener that sets this state once more returns here instead of recursing.
  if (gameState_ == state) return;
  gameState_ = state;
  run().GameStateChanged.Raise(state);
}

// --- flow ---

void GameManagerKnife::PrepareGame() {
  SetGameState(::GameState::Prepare);
  engine::GameObject* knifeTemplate = dynamicKnifePrefab.Get();
  if (knifeTemplate) {
    if (auto* renderer = knifeTemplate->GetComponent<engine::SpriteRenderer>()) {
      // The sprite goes on the template, and HandleState below copies the stage's knives from it,
      // so this has to come first.
      if (const engine::Sprite* sprite = SelectedKnifeSprite()) renderer->sprite = sprite;
    }
  }
  isBossState_ = false;
  float h = 0.0f;
  if (knifeTemplate) {
    if (auto* box = knifeTemplate->GetComponent<engine::BoxCollider2D>()) h = box->size().y;
  }
  // A collider 0.6 high puts the rest point 2.0 above the viewport point (0.5, 0); without a
  // template or collider the offset is 0.
  knifePosition = ViewportToWorld(0.5f, 0.0f) + Vec2{0.0f, h / 0.3f};
  if (RoundTarget* target = targetControl.Get()) {
    const float r = target->circleCollider() ? target->circleCollider()->radius() : 0.0f;
    const Vec2 c = target->transform().position().xy();
    // CreateObjects removes the slots it uses, so the list is rebuilt from empty. Without a circle
    // collider r is 0 and all 16 slots fall on the centre.
    listTargetPos.clear();
    for (const Vec2& d : RimDirections()) listTargetPos.push_back(c + d * r);
  }
  // A stored 0 means that no boss stage has been chosen yet. This must precede HandleState: a
  // current state of 0 would equal the stored 0 and take the boss branch, which sets up nothing
  // unless a boss is listed at 0.
  if (PlayerPrefs::GetIntInRange(BossState_PPK, 0, StateManager::kMaxStoredStage, 0) == 0 &&
      !listBossStateConfig.empty())
    PlayerPrefs::SetInt(BossState_PPK, listBossStateConfig[0].FinishedState);
  HandleState();
  disableTouch = true;
  StartRoutine(EnableTouch(knifeDelayTime));
}

void GameManagerKnife::OnUpdate() {
  // While paused nothing is thrown; a press then belongs to the pause overlay.
  if (gameState_ != ::GameState::Playing || disableTouch || engine::Time::GameTimeHeld()) return;
  // A tap anywhere but on a shown button (the pause control), or Space, Enter or controller A
  // wherever the pointer is.
  const bool tap = engine::Input::GetPointerDown() && !engine::Canvas::IsPointerOverButton();
  if (!tap && !engine::Input::GetActionDown(engine::InputAction::Submit)) return;
  SoundManager::Play(&SoundManager::throwKnife);
  // Locks touch at once, so that one knife answers one tap; MoveKnifeToKnifePosition or
  // EnableTouchFromKnife starts the routine that opens it.
  disableTouch = true;
  --knifeCount;
  if (RoundKnife* knife = currentDynamicKnifeControl.Get()) knife->MoveUp(knifeUpSpeed);
  if (RoundScreens* ui = RoundScreens::Instance()) ui->UpdateKnifesImg(knifeCount, knifeDisableColor, knifeEnableColor);
}

void GameManagerKnife::MoveKnifeToKnifePosition() {
  // Knives are taken from the back of the list: with 8 left the current one is index 7, and after
  // a throw index 6. At 0 the index is -1 and the method returns without starting an unlock.
  const int index = knifeCount - 1;
  if (index < 0 || index >= static_cast<int>(listDynamicKnifeControl.size())) return;
  currentDynamicKnifeControl = listDynamicKnifeControl[index];
  RoundKnife* knife = currentDynamicKnifeControl.Get();
  if (!knife) return;
  knife->gameObject().SetActive(true);
  knife->MoveToPosition(knifePosition, knifeDelayTime);
  // The move and the unlock are given the same delay, so that touch does not open ahead of the
  // knife's arrival.
  StartRoutine(EnableTouch(knifeDelayTime));
}

void GameManagerKnife::PlayingGame() {
  SetGameState(::GameState::Playing);
  MoveKnifeToKnifePosition();
}

void GameManagerKnife::Revive() { SetGameState(::GameState::Revive); }

void GameManagerKnife::GameOver() {
  SetGameState(::GameState::GameOver);
  run().isRestart = true;
  if (StateManager* states = StateManager::Instance()) states->ResetState();
  for (std::size_t i = 0; i < ActivePaggingImg.size(); ++i) {
    const bool lit = i == 0;
    SetActive(ActivePaggingImg[i], lit);
    if (i < ActivePaggingImg1.size()) SetActive(ActivePaggingImg1[i], lit);
  }
}

void GameManagerKnife::SetContinueGame() {
  // Gives back the knife just thrown: after the first throw of 8 the count goes from 7 to 8, and
  // index 7 is picked again.
  ++knifeCount;
  if (RoundScreens* ui = RoundScreens::Instance()) ui->UpdateKnifesImg(knifeCount, knifeDisableColor, knifeEnableColor);
  SetGameState(::GameState::Playing);
  MoveKnifeToKnifePosition();
}

void GameManagerKnife::FinishState() {
  SetGameState(::GameState::FinishState);
  run().isRestart = true;
  if (!isBossState_) {
    SoundManager::Play(&SoundManager::finishState);
    return;
  }
  SoundManager::Play(&SoundManager::bossExplode);
  const int saved = PlayerPrefs::GetIntInRange(BossState_PPK, 0, StateManager::kMaxStoredStage, 0);
  // Takes the first listed boss above the stored one, so the list must be in ascending order. With
  // bosses at 5, 10 and 15 and 5 stored, beating the first stores 10 and, at current state 5, a
  // starting stage of 6. When no later boss is listed, none of these values changes.
  for (const BossStateConfig& boss : listBossStateConfig) {
    if (boss.FinishedState <= saved) continue;
    PlayerPrefs::SetInt(BossState_PPK, boss.FinishedState);
    const int current = StateManager::Instance() ? StateManager::Instance()->CurrentState() : 0;
    PlayerPrefs::SetInt(StateSavedPoint_PPK, current + 1);
    engine::LogDebug("Boss Deffected!!");
    run().paggingCount = 0;
    break;
  }
}

// With isRestart false, CreateObjects leaves the next stage in Prepare until PlayingGame is
// called.
void GameManagerKnife::HomePageClick() { run().isRestart = false; }

void GameManagerKnife::RestartTrue() { run().isRestart = true; }

void GameManagerKnife::EnableTouchFromKnife() { StartRoutine(EnableTouch(knifeDelayTime)); }

void GameManagerKnife::LoadScene(const std::string& sceneName, float delay) {
  StartRoutine(LoadingScene(sceneName, delay));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait.
engine::Routine GameManagerKnife::LoadingScene(std::string sceneName, float delay) {
  co_await engine::WaitForSeconds(delay);
  engine::SceneManager::LoadScene(sceneName);
}

engine::Routine GameManagerKnife::EnableTouch(float delay) {
  co_await engine::WaitForSeconds(delay);
  disableTouch = false;
}

// --- stage set-up ---

void GameManagerKnife::HandleState() {
  StateManager* states = StateManager::Instance();
  if (!states) return;
  auto findNormal = [&]() -> const NormalStateConfig* {
    // The state is read at the moment of the call, so findNormal must run after AddState. The
    // range is half open: MinState 1 and MaxState 5 cover stages 1 to 4.
    const int s = states->CurrentState();
    for (const NormalStateConfig& config : listNormalStateConfig)
      if (config.MinState <= s && s < config.MaxState) return &config;
    return nullptr;
  };
  // The testing stage returns before the boss test, so even a boss's number is looked up among the
  // ordinary configs.
  if (testingState > 0) {
    states->ResetState();
    states->AddState(testingState);
    if (const NormalStateConfig* config = findNormal()) SetUpOrdinaryStage(*config);
    return;
  }
  const int bossSaved = PlayerPrefs::GetIntInRange(BossState_PPK, 0, StateManager::kMaxStoredStage, 0);
  // The boss shares its number with the ordinary stage before it. With 5 stored, state 4 advances
  // to 5 and sets up an ordinary stage; the next set-up finds 5 equal to 5 and makes the boss
  // without advancing.
  if (states->CurrentState() == bossSaved) {
    for (const BossStateConfig& boss : listBossStateConfig) {
      if (boss.FinishedState == bossSaved) {
        CreateBossState(boss);
        break;
      }
    }
    return;
  }
  if (states->CurrentState() != 0) {
    states->AddState(1);
  } else {
    // From state 0 play resumes at the stage saved after the last beaten boss, or at 1 when none
    // is saved.
    states->AddState(PlayerPrefs::GetIntInRange(StateSavedPoint_PPK, 1, StateManager::kMaxStoredStage, 1));
  }
  if (const NormalStateConfig* config = findNormal()) SetUpOrdinaryStage(*config);
}

const engine::Sprite* GameManagerKnife::StagePicture(const std::string& name) const {
  return stagePictures ? stagePictures->Get(name) : nullptr;
}

void GameManagerKnife::SetUpOrdinaryStage(const NormalStateConfig& config) {
  if (RoundTarget* target = targetControl.Get()) {
    target->SetTargetSprite(StagePicture(config.NormalSprite));
    std::vector<const engine::Sprite*> pieces;
    pieces.reserve(config.BrokenPiece_normal.size());
    for (const std::string& piece : config.BrokenPiece_normal) pieces.push_back(StagePicture(piece));
    target->SetTargetBrokerSprite(pieces);
  }
  CreateState(config);
}

void GameManagerKnife::CreateStageKnives() {
  // The knives wait outside the viewport's 0 to 1 range, inactive, until MoveKnifeToKnifePosition
  // brings them in one at a time. knifeCount must already be set.
  const Vec2 p = ViewportToWorld(0.5f, -0.1f);
  engine::GameObject* knifeTemplate = dynamicKnifePrefab.Get();
  if (!knifeTemplate) return;
  for (int i = 0; i < knifeCount; ++i) {
    engine::GameObject* copy = engine::Instantiate(*knifeTemplate, Vec3{0.0f, 0.0f, 0.0f}, 0.0f);
    copy->transform().SetPosition(p);
    // Pushed even when the copy has no RoundKnife, which keeps the list's indexes in step with
    // knifeCount.
    listDynamicKnifeControl.push_back(copy->GetComponent<RoundKnife>());
    copy->SetActive(false);
  }
}

void GameManagerKnife::CreateState(const NormalStateConfig& config) {
  if (RoundTarget* target = targetControl.Get()) target->currentStateOfLevel = config.elementNo;
  SetActive(PaggingImgPage, true);
  SetActive(PaggingImgPage1, true);
  for (std::size_t i = 0; i < ActivePaggingImg.size(); ++i) {
    // The count is read before it is raised below: 0 lights one dot, 3 lights four.
    const bool lit = static_cast<int>(i) <= run().paggingCount;
    SetActive(ActivePaggingImg[i], lit);
    if (i < ActivePaggingImg1.size()) SetActive(ActivePaggingImg1[i], lit);
  }
  ++run().paggingCount;
  // The integer draw leaves out its maximum, as the slot index in CreateObjects requires: 6 and 9
  // give 6, 7 or 8 knives.
  knifeCount = engine::Random::Range(config.MinKnifeNumber, config.MaxKnifeNumber);
  CreateKnifeCountImages();
  listLerpType_ = config.LerpTypes;
  targetRotatingSpeed_ =
      static_cast<float>(engine::Random::Range(config.MinTargetRotatingSpeed, config.MaxTargetRotatingSpeed));
  CreateStageKnives();
  engine::Device::ReseedRandomFromTickCount();
  // A frequency of 0.3 lets about three draws in ten through to the second draw for the number;
  // the others give 0.
  auto draw = [](float frequency, int min, int max) {
    return engine::Random::Range(0.0f, 1.0f) <= frequency ? engine::Random::Range(min, max) : 0;
  };
  const int coins = draw(config.CoinFrequency, config.minCoinNumber, config.maxCoinNumber);
  const int staticKnives = draw(config.StaticKnifeFrequency, config.minStaticKnifeNumber, config.maxStaticKnifeNumber);
  const int obstacles = draw(config.ObstacleFrequency, config.minObstacleNumber, config.maxObstacleNumber);
  StartRoutine(CreateObjects(coins, staticKnives, obstacles));
}

void GameManagerKnife::CreateBossState(const BossStateConfig& config) {
  // FinishState reads this flag to decide whether to move on to the next boss and save the
  // starting stage.
  isBossState_ = true;
  SetActive(PaggingImgPage, false);
  RoundScreens* ui = RoundScreens::Instance();
  if (ui) ui->SetStageHeading(engine::TrMark("BOSS FIGHT"));
  for (const auto& dot : ActivePaggingImg1) SetActive(dot, true);
  if (RoundTarget* target = targetControl.Get()) target->SetTargetSprite(StagePicture(config.BossSprite));
  knifeCount = config.KnifeNumber;
  CreateKnifeCountImages();
  if (ui) ui->SetBossName(config.BossName);
  targetRotatingSpeed_ = static_cast<float>(engine::Random::Range(config.MinRotatingSpeed, config.MaxRotatingSpeed));
  listLerpType_ = config.LerpTypes;
  CreateStageKnives();
  StartRoutine(CreateObjects(config.CoinNumber, config.StaticKnifeNumber, config.ObstacleNumber));
}

// --- placement on the rim ---

engine::Routine GameManagerKnife::CreateObjects(int coinNumber, int staticKnifeNumber, int obstacleNumber) {
  // Coins take their slots first, then knives, then obstacles. With 16 slots, 3 coins, 4 knives
  // and 10 obstacles, the last obstacle finds no slot and is left out.
  const std::array<std::pair<const engine::Handle<engine::GameObject>*, int>, 3> kinds{
      {{&coinPrefab, coinNumber}, {&staticKnifePrefab, staticKnifeNumber}, {&obstaclePrefab, obstacleNumber}}};
  for (const auto& [prefab, count] : kinds) {
    for (int i = 0; i < count; ++i) {
      // Looked up anew on each pass, because the target or the prefab may be gone after the wait
      // for a frame.
      RoundTarget* target = targetControl.Get();
      engine::GameObject* original = prefab->Get();
      if (!target || !original || listTargetPos.empty()) break;
      const int k = engine::Random::Range(0, static_cast<std::int32_t>(listTargetPos.size()));
      const Vec2 p = listTargetPos[k];
      const Vec2 c = target->transform().position().xy();
      const Vec2 dir = (p - c).Normalized();
      // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
      // the clamp prevents that.
      const float a = std::acos(engine::Clamp(engine::Dot(dir, Vec2::Up()), -1.0f, 1.0f)) * engine::kRadToDeg;
      // acos gives 0 to 180 without a side, so the x position supplies it. A slot to the left of
      // the centre gets 90, one to the right 360 - 90 = 270, the top 0.
      const float z = p.x <= c.x ? a : 360.0f - a;
      engine::GameObject* copy = engine::Instantiate(*original, Vec3{p.x, p.y, 0.0f}, z);
      copy->transform().SetParent(&target->transform(), true);
      // A used slot leaves the list, so no two objects are put on the same one.
      listTargetPos.erase(listTargetPos.begin() + k);
      co_await engine::WaitForNextFrame();
    }
  }
  if (RoundTarget* target = targetControl.Get()) target->SetRenderers(false);
  // After a restart play begins by itself once the rim is filled; otherwise the round waits for
  // PlayingGame.
  if (run().isRestart) {
    SetGameState(::GameState::Playing);
    MoveKnifeToKnifePosition();
  }
}

void GameManagerKnife::CreateKnifeCountImages() {
  engine::GameObject* container = knifeCountUI.Get();
  engine::GameObject* original = knifeImgPrefab.Get();
  if (container && original) {
    // Images are only added here, so a second call for the same stage would lengthen the row.
    for (int i = 0; i < knifeCount; ++i) {
      engine::GameObject* copy = engine::Instantiate(*original);
      copy->transform().SetParent(&container->transform(), false);
    }
  }
  if (RoundScreens* ui = RoundScreens::Instance()) ui->UpdateKnifesImg(knifeCount, knifeDisableColor, knifeEnableColor);
}

void GameManagerKnife::CreateCoinsForReward(int coinNumber, float delay) {
  StartRoutine(CreatingCoins(coinNumber, delay));
  if (RoundScreens* ui = RoundScreens::Instance()) ui->DisableAllUI_GiftBtnClicked();
}

engine::Routine GameManagerKnife::CreatingCoins(int coinNumber, float delay) {
  co_await engine::WaitForSeconds(delay);
  const float leftX = ViewportToWorld(0.4f, 0.0f).x;
  const float rightX = ViewportToWorld(0.9f, 0.0f).x;
  const float y = ViewportToWorld(0.0f, 0.0f).y;
  for (int i = 0; i < coinNumber; ++i) {
    engine::Device::ReseedRandomFromTickCount();
    const float x = engine::Random::Range(leftX, rightX);
    if (engine::GameObject* original = coinPrefab.Get()) {
      engine::GameObject* copy = engine::Instantiate(*original, Vec3{x, y, 0.0f}, 0.0f);
      if (auto* coin = copy->GetComponent<RewardCoin>()) coin->PlayRewardCoinsEffect();
    }
    // The wallet is credited even when there is no coin prefab to show. Each coin adds 1 and takes
    // a frame, so a reward of 20 is paid over 20 frames.
    if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(1);
    co_await engine::WaitForNextFrame();
  }
}

// --- effect pools ---

engine::ParticleSystem* GameManagerKnife::GetPooledParticle(std::vector<engine::Handle<engine::ParticleSystem>>& pool,
                                                            const engine::Handle<engine::GameObject>& prefab) {
  for (const auto& handle : pool) {
    engine::ParticleSystem* effect = handle.Get();
    // An inactive object marks an effect as free, which is how PlayParticle hands it back. The
    // pool grows only when no free one is found.
    if (effect && !effect->gameObject().activeInHierarchy()) return effect;
  }
  engine::GameObject* original = prefab.Get();
  if (!original) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*original, Vec3{0.0f, 0.0f, 0.0f}, 0.0f);
  auto* effect = copy->GetComponent<engine::ParticleSystem>();
  pool.push_back(effect);
  // A new copy is handed out inactive like a reused one, so the caller has to activate it; until
  // then the next request would get the same effect.
  copy->SetActive(false);
  return effect;
}

engine::ParticleSystem* GameManagerKnife::GetHitTargetParticle() {
  return GetPooledParticle(listHitTargetParticle, hitTargetParticlePrefab);
}

engine::ParticleSystem* GameManagerKnife::GetCoinExplodeParticle() {
  return GetPooledParticle(listcoinExplodeParticle, coinExplodeParticlePrefab);
}

namespace {
void PlaceEffect(engine::ParticleSystem& effect, Vec2 pos) {
  // Placed and turned before it is activated, so that a reused effect does not appear at its last
  // position.
  effect.transform().SetPosition(Vec3{pos.x, pos.y, 0.0f});
  effect.transform().SetEulerAngles({180.0f, 0.0f, 0.0f});
  effect.gameObject().SetActive(true);
}
}  // namespace

void GameManagerKnife::PlayHitTargetParticle(Vec2 pos) {
  if (engine::ParticleSystem* effect = GetHitTargetParticle()) {
    PlaceEffect(*effect, pos);
    StartRoutine(PlayParticle(effect));
  }
}

void GameManagerKnife::PlayCoinExplodeParticle(Vec2 pos) {
  if (engine::ParticleSystem* effect = GetCoinExplodeParticle()) {
    PlaceEffect(*effect, pos);
    StartRoutine(PlayParticle(effect));
  }
}

void GameManagerKnife::PlayBossExplodeParticle(Vec2 pos) {
  engine::GameObject* original = bossExplodeParticlePrefab.Get();
  if (!original) return;
  // Boss explosions are not pooled: each call makes a new copy, which PlayParticle afterwards
  // deactivates but does not destroy.
  engine::GameObject* copy = engine::Instantiate(*original, Vec3{pos.x, pos.y, 0.0f}, 0.0f);
  copy->transform().SetPosition(Vec3{pos.x, pos.y, 0.0f});
  if (auto* effect = copy->GetComponent<engine::ParticleSystem>()) StartRoutine(PlayParticle(effect));
}

engine::Routine GameManagerKnife::PlayParticle(engine::Handle<engine::ParticleSystem> par) {
  engine::ParticleSystem* effect = par.Get();
  if (!effect) co_return;
  effect->Play();
  const float d = effect->startLifetimeMultiplier();
  co_await engine::WaitForSeconds(d);
  // The handle is asked again because the effect may have been destroyed during the wait.
  // Deactivating it frees a pooled effect for the next hit.
  if (engine::ParticleSystem* still = par.Get()) still->gameObject().SetActive(false);
}
