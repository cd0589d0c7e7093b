#pragma once
// The engine: scenes, the objects' lifecycle, time, routines, input, preferences and the frame
// loop. One Engine exists at a time (Engine::Current()); the static facades (Time, Input,
// SceneManager, PlayerPrefs, ...) reach it. Backends (window, headless, tests) create it and
// call Step once per frame.
//
// One frame (Step), in this order:
//   1. input: the events queued since the last frame become this frame's input state, and the
//      input hooks take what they take;
//   2. fixed steps due by the accumulated game time: each runs the fixed-step hooks (physics,
//      trigger contacts) and then the routines waiting for a physics step;
//   3. OnStart of components that have not started, OnUpdate of every running component,
//      then the routines waiting for a frame or for seconds that have passed;
//   4. destructions due at the end of the frame (and delayed ones now due); then a scene
//      load asked for during the frame;
//   5. render hooks; routines waiting for the end of the frame; present hooks; the commit of
//      this frame's preference writes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineServices.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RunContext.h"
#include "platform/engine/Scene.h"

namespace engine {

class Component;
class GameObject;

// Called once per fixed step, before the routines waiting for it (physics lives here).
class FixedStepHook {
 public:
  virtual ~FixedStepHook() = default;
  virtual void FixedStep(float dt) = 0;
};

// Called in step 1, after the frame's input is in place and before any component's hooks: UI
// that takes keys for itself (the keyboard focus) takes them here (InputState::TakeAction).
class InputHook {
 public:
  virtual ~InputHook() = default;
  virtual void ProcessInput(InputState& input) = 0;
};

// Called in step 5: Render before end-of-frame routines, Present after them.
class FrameHook {
 public:
  virtual ~FrameHook() = default;
  virtual void Render() {}
  virtual void Present() {}
};

class Engine {
 public:
  // Takes the services the caller chose; each must be given (std::invalid_argument otherwise).
  explicit Engine(EngineServices services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // --- frame loop ---
  // Runs one frame with `frameTime` seconds of real time since the last one.
  void Step(float frameTime);
  bool QuitRequested() const { return quitRequested_; }
  // The orderly quit: OnApplicationQuit on every component, preferences flushed.
  void Quit();
  // Focus loss and return: OnApplicationPause on every component; while paused, frames run
  // input and rendering only.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // --- holding game time (a pause overlay, a full-screen advertisement) ---
  // While one hold or more is in place no game time passes: DeltaTime and TimeScale read 0,
  // physics takes no step, no timed routine resumes (whatever it waits for) and delayed
  // destructions wait. Input, OnStart, OnUpdate, destructions due now, scene loads, rendering
  // and preference commits go on, so the UI that is up during a hold works; it animates with
  // UnscaledDeltaTime (TweenEvent::unscaledTime). A hold placed or released during a frame
  // takes effect from the next frame, so held frames add nothing and the game resumes exactly
  // where it stopped. Holds are counted; hold through GameTimeHold (platform/engine/
  // GameTimeHold.h), which releases its own hold when it goes. The time scale the game set is
  // kept and applies again when the last hold is released.
  void HoldGameTime() { ++timeHolds_; }
  // Misuse (more releases than holds) throws std::invalid_argument.
  void ReleaseGameTime();
  bool GameTimeHeld() const { return timeHolds_ > 0; }

  // --- scenes ---
  void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  // Builds a scene at once (used to start the program and by tests between frames).
  void LoadSceneNow(const std::string& name);
  void LoadSceneNow(int buildIndex);
  Scene& ActiveScene() { return *activeScene_; }
  const std::string& PreviousSceneName() const { return previousSceneName_; }
  Scene& PersistentScene() { return *persistentScene_; }
  // Scene that new objects go into: the one being built, else the active one.
  Scene& TargetScene() { return buildingScene_ ? *buildingScene_ : *activeScene_; }
  // Called after every scene load with the new scene (the driver's trace listens).
  void SetSceneLoadedListener(std::function<void(Scene&)> listener) { sceneLoaded_ = std::move(listener); }

  // --- time ---
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  std::int64_t frameCount() const { return frameCount_; }
  std::int64_t fixedStepCount() const { return fixedStepCount_; }
  // 0 while game time is held; else the scale last set.
  float timeScale() const { return timeHolds_ > 0 ? 0.0f : timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // --- input ---
  InputState& input() { return input_; }

  // --- the run's own state ---
  // What the game keeps for this run beside its objects (RunContext.h): made with the engine,
  // destroyed after its last object.
  RunContext& context() { return *context_; }

  // --- preferences ---
  Preferences& prefs() { return *prefs_; }
  void SetPreferences(std::unique_ptr<Preferences> prefs);

  // --- device services (clock, ticks, network, screen, links, sharing) ---
  DeviceServices& devices() { return *devices_; }
  void SetDeviceServices(std::unique_ptr<DeviceServices> devices);

  // --- outside services ---
  AnalyticsService& analytics() { return *analytics_; }
  void SetAnalytics(std::unique_ptr<AnalyticsService> analytics);

  // --- hooks ---
  void AddFixedStepHook(FixedStepHook* hook);
  void RemoveFixedStepHook(FixedStepHook* hook);
  void AddFrameHook(FrameHook* hook);
  void RemoveFrameHook(FrameHook* hook);
  void AddInputHook(InputHook* hook);
  void RemoveInputHook(InputHook* hook);

  // --- routines (Component's StartRoutine etc. land here) ---
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);
  std::size_t RunningRoutineCount() const;

  // --- object lifecycle (GameObject and the Destroy functions land here) ---
  void OnComponentAttached(Component& component);
  void OnActivationChanged(GameObject& root, bool nowActive);
  void OnComponentEnabledChanged(Component& component);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void QueueDestroy(GameObject& object, float delaySeconds);
  void QueueDestroy(Component& component);
  void MakePersistent(GameObject& object);
  // Components added while a batch is open get OnCreate/OnEnable when the outermost batch
  // closes, in the order they were added (a scene build and a template copy are batches).
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  // Every live component in creation order (for broadcasts such as trigger contacts).
  template <class F>
  void ForEachLiveComponent(F&& f) {
    for (std::size_t i = 0; i < live_.size(); ++i)
      if (live_[i]) f(*live_[i]);
  }

 private:
  struct RoutineEntry;
  // All routine entries ever made, indexed by RoutineId::index - 1; reused, never freed, so an
  // old RoutineId can always be checked against its entry's generation.
  std::vector<std::unique_ptr<RoutineEntry>> allRoutines_;
  struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  struct DelayedDestroy;

  void CreateAndEnable(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  void ForgetComponent(Component& c);
  void RunStarts();
  void RunUpdates();
  void ResumeRoutines(WaitKind kind);
  void Resume(std::size_t index);
  void FreeRoutine(std::size_t index);
  void CompactLists();
  void RunDestructions();
  void ApplySceneLoad();
  void BuildScene(const SceneEntry& entry);
  void UnloadActiveScene();
  // Index into sceneEntries_, or -1.
  int FindScene(const std::string& name) const;
  int FindScene(int buildIndex) const;

  static Engine* current_;

  std::vector<SceneEntry> sceneEntries_;
  std::unique_ptr<Scene> activeScene_;
  std::string previousSceneName_;
  std::unique_ptr<Scene> persistentScene_;
  Scene* buildingScene_ = nullptr;
  // Index into sceneEntries_ of the load asked for this frame (-1: none). An index, because a
  // builder may register scenes and so move the entries.
  int pendingLoad_ = -1;
  std::function<void(Scene&)> sceneLoaded_;

  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double fixedAccumulator_ = 0.0;
  std::int64_t frameCount_ = 0;
  std::int64_t fixedStepCount_ = 0;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = -1;
  bool paused_ = false;
  int timeHolds_ = 0;
  bool quitRequested_ = false;
  bool inFrame_ = false;

  InputState input_;
  std::unique_ptr<RunContext> context_ = std::make_unique<RunContext>();
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<DeviceServices> devices_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::vector<FixedStepHook*> fixedHooks_;
  std::vector<FrameHook*> frameHooks_;
  std::vector<InputHook*> inputHooks_;

  std::vector<Component*> live_;  // created components in creation order; null once gone
  std::vector<Component*> startQueue_;
  std::vector<Component*> startScratch_;
  bool liveHasHoles_ = false;
  std::vector<GameObject*> destroyScratch_;  // the trees DestroyObjectNow is taking down
  int batchDepth_ = 0;
  std::vector<Handle<Component>> batch_;

  std::vector<RoutineEntry*> routines_;  // in start order; null once ended
  std::vector<RoutineEntry*> routinePool_;
  std::uint64_t waitSequence_ = 0;
  bool routinesHaveHoles_ = false;

  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed objects, freed at a safe point
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
};

}  // namespace engine
