#pragma once
// The driver of a round. One instance lives in the game scene (the newest instance takes over at
// each scene load). It owns the phase of play and announces every change through
// GameStateChanged; it prepares each stage (knife look, resting point, rim positions, the stage
// choice and set-up, the placement of rim objects), turns a tap into a throw, counts the knives
// left, brings the next knife in, and records the progress through the boss stages.
// The target, the knives, the rim objects, the coins and the screen manager subscribe to the
// phase event; play-field objects report back by calling this class directly. The driver reaches
// the target, the knives and the screens only through the bases of core/RoundParts.h.

#include <string>
#include <vector>

#include "core/EasyType.h"
#include "core/GameState.h"
#include "core/RoundParts.h"
#include "core/StateConfigs.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteLibrary.h"

class GameManagerKnife : public engine::Component {
 public:
  static constexpr const char* StateSavedPoint_PPK = "STATE_SAVED_POINT";
  static constexpr const char* BossState_PPK = "BOSS_SAVED_STATE";
  static constexpr const char* FirstTimeKey = "_isFistTimeFrameRate";

  // Raised on every change of the phase, after the new value is stored.
  static engine::Event<::GameState>& GameStateChanged() { return run().GameStateChanged; }
  // Number of ordinary stages set up since the last reset; drives the stage-progress dots.
  static int& paggingCount() { return run().paggingCount; }

  static GameManagerKnife* Instance() { return run().instance.Get(); }
  // True: a stage that has been set up starts playing at once; false: it waits on the home screen.
  static bool IsRestart() { return run().isRestart; }

  // --- scene settings ---
  int testingState = 0;
  float knifeDelayTime = 0.1f;
  float knifeUpSpeed = 40.0f;
  engine::Color knifeDisableColor{0.3f, 0.3f, 0.35f, 0.6f};
  engine::Color knifeEnableColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<BossStateConfig> listBossStateConfig;
  std::vector<NormalStateConfig> listNormalStateConfig;
  // The art the records' pictures are named in (none: the target keeps no picture).
  const engine::SpriteLibrary* stagePictures = nullptr;
  engine::Handle<RoundTarget> targetControl;
  engine::Handle<engine::GameObject> knifeCountUI;
  engine::Handle<engine::GameObject> coinPrefab;
  engine::Handle<engine::GameObject> staticKnifePrefab;
  engine::Handle<engine::GameObject> dynamicKnifePrefab;
  engine::Handle<engine::GameObject> obstaclePrefab;
  engine::Handle<engine::GameObject> knifeImgPrefab;
  engine::Handle<engine::GameObject> hitTargetParticlePrefab;
  engine::Handle<engine::GameObject> coinExplodeParticlePrefab;
  engine::Handle<engine::GameObject> bossExplodeParticlePrefab;
  engine::Handle<engine::GameObject> PaggingImgPage;
  engine::Handle<engine::GameObject> PaggingImgPage1;
  std::vector<engine::Handle<engine::GameObject>> ActivePaggingImg;
  std::vector<engine::Handle<engine::GameObject>> ActivePaggingImg1;

  // --- the stage, set up by HandleState ---
  float TargetRotatingSpeed() const { return targetRotatingSpeed_; }
  const std::vector<LerpType>& ListLerpType() const { return listLerpType_; }
  bool IsBossState() const { return isBossState_; }
  ::GameState GameState() const { return gameState_; }

  std::vector<engine::Vec2> listTargetPos;
  std::vector<engine::Handle<RoundKnife>> listDynamicKnifeControl;
  std::vector<engine::Handle<engine::ParticleSystem>> listHitTargetParticle;
  std::vector<engine::Handle<engine::ParticleSystem>> listcoinExplodeParticle;
  engine::Handle<RoundKnife> currentDynamicKnifeControl;
  engine::Vec2 knifePosition{};
  int knifeCount = 0;
  // Taps are ignored while set.
  bool disableTouch = false;

  // --- flow ---
  void PrepareGame();
  void PlayingGame();
  void MoveKnifeToKnifePosition();
  bool IsOutOfKnifeCount() const { return knifeCount == 0; }
  void Revive();
  void GameOver();
  void SetContinueGame();
  void FinishState();
  void HomePageClick();
  void RestartTrue();
  void EnableTouchFromKnife();
  void LoadScene(const std::string& sceneName, float delay);
  engine::Routine LoadingScene(std::string sceneName, float delay);
  engine::Routine EnableTouch(float delay);

  // --- stage set-up ---
  void HandleState();
  void CreateState(const NormalStateConfig& config);
  void CreateBossState(const BossStateConfig& config);

  // --- placement on the rim ---
  engine::Routine CreateObjects(int coinNumber, int staticKnifeNumber, int obstacleNumber);
  void CreateKnifeCountImages();
  void CreateCoinsForReward(int coinNumber, float delay);
  engine::Routine CreatingCoins(int coinNumber, float delay);

  // --- effect pools ---
  void PlayHitTargetParticle(engine::Vec2 pos);
  void PlayCoinExplodeParticle(engine::Vec2 pos);
  void PlayBossExplodeParticle(engine::Vec2 pos);
  engine::ParticleSystem* GetHitTargetParticle();
  engine::ParticleSystem* GetCoinExplodeParticle();
  engine::Routine PlayParticle(engine::Handle<engine::ParticleSystem> par);

  // Sets the phase; raises GameStateChanged only when it changes.
  void SetGameState(::GameState state);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  // What a run keeps of the round (engine::RunContext): a second run in one process starts
  // from nothing.
  struct RunState {
    engine::Handle<GameManagerKnife> instance;
    engine::Event<::GameState> GameStateChanged;
    int paggingCount = 0;
    bool isRestart = false;
  };
  static RunState& run() { return engine::RunContext::Current().Get<RunState>(); }

  engine::ParticleSystem* GetPooledParticle(std::vector<engine::Handle<engine::ParticleSystem>>& pool,
                                            const engine::Handle<engine::GameObject>& prefab);
  void SetUpOrdinaryStage(const NormalStateConfig& config);
  // The picture of that name in stagePictures, or null.
  const engine::Sprite* StagePicture(const std::string& name) const;
  void CreateStageKnives();

  float targetRotatingSpeed_ = 0.0f;
  std::vector<LerpType> listLerpType_;
  bool isBossState_ = false;
  ::GameState gameState_ = ::GameState::GameOver;
};
