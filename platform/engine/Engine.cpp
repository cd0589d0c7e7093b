/*
 * Drives the game from Step, which takes the frame time through input, fixed steps, component
 * hooks, routines, destructions, a scene load, rendering and the preference commit. Components
 * enter through OnComponentAttached or ActivateTree, pass through CreateAndEnable into live_, and
 * leave through ForgetComponent. Hooks can call back into the engine in the middle of a pass, so
 * the shared lists are walked by index, entries are blanked or marked ended instead of erased, and
 * CompactLists closes the gaps at the end of Step. Destroyed objects and components wait in
 * graveyards until a later clear frees them, so pointers still held by a running pass stay valid
 * meanwhile.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {

Engine* Engine::current_ = nullptr;

// Bookkeeping for one started coroutine. The entry outlives the coroutine and is reused through
// routinePool_, while index stays with it for good and generation tells its successive users
// apart.
struct Engine::RoutineEntry {
  Routine::Handle handle = nullptr;
  const Component* owner = nullptr;
  std::uint32_t index = 0;
  std::uint32_t generation = 1;
  bool running = false;
  // Set when a stop arrives while the coroutine is executing; Resume reads it once control
  // returns.
  bool cancelled = false;
  bool ended = true;
  WaitKind wait = WaitKind::None;
  // Number of the wait, counted across all routines. ResumeRoutines compares it with the count at
  // the start of a pass to leave out waits begun during that pass.
  std::uint64_t suspendSequence = 0;
  std::int64_t suspendFrame = 0;
  std::int64_t suspendFixedStep = 0;
  // In game time (time_), so a seconds wait stretches with the time scale and stands still during
  // a pause or hold.
  double wakeTime = 0.0;
};

// Holds a handle, not a pointer, because the object may be destroyed some other way before
// dueTime.
struct Engine::DelayedDestroy {
  Handle<GameObject> object;
  double dueTime;
};

Engine::Engine(EngineServices services) {
  if (!services.prefs || !services.devices || !services.analytics)
    throw std::invalid_argument("Engine: the preference store, the device services and analytics must all be given");
  // Both checks come before current_ is set, so a rejected construction leaves the existing
  // engine, or none, in place.
  if (current_) throw std::logic_error("only one Engine may exist at a time");
  current_ = this;
  // An empty scene with index -1 stands in until the first load, so ActiveScene and TargetScene
  // have something to return from the start.
  activeScene_ = std::make_unique<Scene>("", -1);
  persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  prefs_ = std::move(services.prefs);
  devices_ = std::move(services.devices);
  analytics_ = std::move(services.analytics);
  // Reserved once so that steady frames never grow these lists.
  live_.reserve(1024);
  startQueue_.reserve(256);
  destroyScratch_.reserve(1024);
  startScratch_.reserve(256);
  routines_.reserve(256);
  destroyQueue_.reserve(64);
  componentDestroyQueue_.reserve(16);
  delayedDestroys_.reserve(64);
  graveyard_.reserve(64);
}

Engine::~Engine() {
  // Tear down like a scene unload, so hooks see a consistent world.
  UnloadActiveScene();
  while (!persistentScene_->roots_.empty()) DestroyObjectNow(*persistentScene_->roots_.front());
  while (!persistentScene_->templates_.empty()) DestroyObjectNow(*persistentScene_->templates_.front());
  // DestroyObjectNow has only moved the objects here; their memory goes now, while context_ and
  // current_ still exist for their destructors.
  graveyard_.clear();
  componentGraveyard_.clear();
  // Frees coroutines still suspended at this point, for example one started by an OnDestroy after
  // its owner's routines were stopped.
  for (auto& entry : allRoutines_)
    if (!entry->ended && entry->handle) entry->handle.destroy();
  context_.reset();
  current_ = nullptr;
}

Engine& Engine::Current() {
  if (!current_) throw std::logic_error("no Engine exists");
  return *current_;
}

bool Engine::HasCurrent() { return current_ != nullptr; }

void Engine::SetPreferences(std::unique_ptr<Preferences> prefs) {
  // A null store is refused here because prefs() and Step dereference the pointer without a check.
  if (!prefs) throw std::invalid_argument("Engine::SetPreferences: no store given");
  prefs_ = std::move(prefs);
}

void Engine::SetAnalytics(std::unique_ptr<AnalyticsService> analytics) {
  if (!analytics) throw std::invalid_argument("Engine::SetAnalytics: no service given");
  analytics_ = std::move(analytics);
}

void Engine::SetDeviceServices(std::unique_ptr<DeviceServices> devices) {
  if (!devices) throw std::invalid_argument("Engine::SetDeviceServices: no services given");
  devices_ = std::move(devices);
}

// ---------------------------------------------------------------- the frame

void Engine::Step(float frameTime) {
  inFrame_ = true;
  // The clamp keeps a long stall from turning into a burst of fixed steps, and turns a negative
  // frame time into 0.
  unscaledDeltaTime_ = std::clamp(frameTime, 0.0f, kMaximumDeltaTime);
  // Read once: a hold placed or released during this frame counts from the next one.
  const bool held = timeHolds_ > 0;
  deltaTime_ = paused_ || held ? 0.0f : unscaledDeltaTime_ * timeScale_;
  ++frameCount_;
  // Simulated clocks move with the game's frames; real ones follow the machine.
  devices_->OnFrame(unscaledDeltaTime_);

  // 1. Input.
  input_.BeginFrame();
  // The size is read again on each turn and no iterator is kept, so a hook may add or remove hooks
  // while this runs.
  for (std::size_t i = 0; i < inputHooks_.size(); ++i) inputHooks_[i]->ProcessInput(input_);

  // While paused, this whole block is skipped: a scene load asked for now stays in pendingLoad_,
  // and queued destructions stay queued until the pause ends.
  if (!paused_) {
    time_ += deltaTime_;

    // 2. Fixed steps due by the accumulated game time.
    fixedAccumulator_ += deltaTime_;
    constexpr double kEpsilon = 1e-7;  // frame times like 1/60 must not lose a step to rounding
    // Runs as many steps as fit and carries the rest over. If the step were 0.02 s, a frame of
    // 0.05 s would run two steps and leave 0.01 s for the next frame.
    while (!held && fixedAccumulator_ + kEpsilon >= kFixedDeltaTime) {
      fixedAccumulator_ -= kFixedDeltaTime;
      ++fixedStepCount_;
      for (std::size_t i = 0; i < fixedHooks_.size(); ++i) fixedHooks_[i]->FixedStep(kFixedDeltaTime);
      ResumeRoutines(WaitKind::FixedStep);
    }
    // A step granted by kEpsilon leaves the accumulator a hair below zero; that tiny debt is
    // dropped.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

    // 3. Start, update, then routines waiting for a frame or for seconds.
    RunStarts();
    RunUpdates();
    if (!held) ResumeRoutines(WaitKind::NextFrame);

    // 4. Destructions due now, then a scene load asked for during the frame.
    RunDestructions();
    ApplySceneLoad();
  }

  // 5. Render, end-of-frame routines, present, commit of this frame's preference writes.
  for (std::size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i]->Render();
  // Comes after Render and before Present, so these routines run when the frame is drawn but not
  // yet shown.
  if (!paused_ && !held) ResumeRoutines(WaitKind::EndOfFrame);
  for (std::size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i]->Present();
  prefs_->CommitFrame();

  CompactLists();
  inFrame_ = false;
}

void Engine::Quit() {
  if (quitRequested_) return;
  // Set before the hooks run, so an OnApplicationQuit that calls Quit again returns at once.
  quitRequested_ = true;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Component* c = live_[i];
    // Asks for an active object but not for an enabled component, so a disabled component on an
    // active object is told too.
    if (c && !c->IsDestroyed() && c->gameObject().activeInHierarchy()) c->OnApplicationQuit();
  }
  // Flushed after the hooks, so that preferences written in OnApplicationQuit are included.
  prefs_->Flush();
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Component* c = live_[i];
    if (c && !c->IsDestroyed() && c->gameObject().activeInHierarchy()) c->OnApplicationPause(paused);
  }
}

void Engine::ReleaseGameTime() {
  // Refusing the extra release keeps the count from going negative, which would swallow a later
  // hold.
  if (timeHolds_ == 0) throw std::invalid_argument("Engine::ReleaseGameTime: game time is not held");
  --timeHolds_;
}

void Engine::RunStarts() {
  // After the swap startQueue_ is empty, so components enabled by an OnStart queue up for the next
  // frame instead of lengthening this pass.
  startScratch_.swap(startQueue_);
  for (std::size_t i = 0; i < startScratch_.size(); ++i) {
    Component* c = startScratch_[i];
    if (!c) continue;
    // Cleared before the checks below, so that Enable can queue a skipped component again.
    c->startQueued_ = false;
    // One that was disabled again before its first frame starts when it is next enabled.
    if (c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->OnStart();
  }
  startScratch_.clear();
}

void Engine::RunUpdates() {
  // Components created during this pass join in the next frame.
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    // started_ keeps OnUpdate from running before OnStart for a component enabled after RunStarts.
    // Entries blanked by ForgetComponent are null, and the list does not shrink here, so count
    // stays a valid bound.
    if (c && c->started_ && c->enabledNow_) c->OnUpdate();
  }
}

// ---------------------------------------------------------------- hooks

// Hooks run in the order they were added; adding one twice has no effect. A hook removed
// during a frame may still be skipped or called once more in that frame, never after it.
void Engine::AddFixedStepHook(FixedStepHook* hook) {
  if (hook && std::find(fixedHooks_.begin(), fixedHooks_.end(), hook) == fixedHooks_.end()) fixedHooks_.push_back(hook);
}

void Engine::RemoveFixedStepHook(FixedStepHook* hook) { std::erase(fixedHooks_, hook); }

void Engine::AddFrameHook(FrameHook* hook) {
  if (hook && std::find(frameHooks_.begin(), frameHooks_.end(), hook) == frameHooks_.end()) frameHooks_.push_back(hook);
}

void Engine::RemoveFrameHook(FrameHook* hook) { std::erase(frameHooks_, hook); }

void Engine::AddInputHook(InputHook* hook) {
  if (hook && std::find(inputHooks_.begin(), inputHooks_.end(), hook) == inputHooks_.end()) inputHooks_.push_back(hook);
}

void Engine::RemoveInputHook(InputHook* hook) { std::erase(inputHooks_, hook); }

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentAttached(Component& component) {
  // Components on a template get no hooks; they serve as a pattern to copy from.
  if (component.gameObject().IsTemplate()) return;
  if (batchDepth_ > 0) {
    // Kept as a handle because the component may be destroyed before the batch closes.
    batch_.emplace_back(&component);
    return;
  }
  if (component.gameObject().activeInHierarchy()) CreateAndEnable(component);
}

void Engine::EndBatch() {
  assert(batchDepth_ > 0);
  if (--batchDepth_ > 0) return;
  // Hooks may open new batches and add to this one; walk by index.
  for (std::size_t i = 0; i < batch_.size(); ++i) {
    Component* c = batch_[i].Get();
    // created_ filters out repeats: a component can be listed both when attached and when
    // ActivateTree reaches it in the same batch. One whose object is inactive is passed over and
    // gets OnCreate from ActivateTree later.
    if (c && !c->created_ && c->gameObject().activeInHierarchy()) CreateAndEnable(*c);
  }
  // A hook that opens and closes its own batch makes the inner EndBatch finish the remaining
  // entries and clear the list; the outer loop then sees size 0 and ends.
  batch_.clear();
}

void Engine::CreateAndEnable(Component& c) {
  // Set before OnCreate, so a hook that toggles its object off and on does not get a second
  // OnCreate through ActivateTree.
  c.created_ = true;
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
  c.OnCreate();
  if (c.IsDestroyed()) return;
  // Checked afresh because OnCreate may have disabled the component, deactivated its object or
  // already enabled it. A disabled component gets OnCreate but no OnEnable yet.
  if (c.enabled_ && !c.enabledNow_ && c.gameObject().activeInHierarchy()) Enable(c);
}

void Engine::Enable(Component& c) {
  // Flag and queue entry are set before the hook: if OnEnable disables the component, OnDisable
  // still follows, and if it destroys it, ForgetComponent finds the entry and blanks it.
  c.enabledNow_ = true;
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
  c.OnEnable();
}

void Engine::Disable(Component& c) {
  // Cleared first, so that a nested call from OnDisable does not run OnDisable a second time.
  c.enabledNow_ = false;
  c.OnDisable();
}

void Engine::OnActivationChanged(GameObject& root, bool nowActive) {
  if (nowActive)
    ActivateTree(root);
  else
    DeactivateTree(root);
}

// Compares the component's switch with what its hooks were last told, so setting the same value
// again does nothing. It does not test whether the object is active or the component created; that
// must be settled before the call.
void Engine::OnComponentEnabledChanged(Component& c) {
  if (c.enabled_ && !c.enabledNow_)
    Enable(c);
  else if (!c.enabled_ && c.enabledNow_)
    Disable(c);
}

void Engine::ActivateTree(GameObject& object) {
  if (object.IsDestroyed()) return;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy()) return;  // a hook switched it off again
    Component& c = *object.components_[i];
    if (c.IsDestroyed()) continue;
    if (!c.created_) {
      // In an open batch creation waits for EndBatch, so OnCreate does not see a half-built tree.
      if (batchDepth_ > 0)
        batch_.emplace_back(&c);
      else
        CreateAndEnable(c);
    } else if (c.enabled_ && !c.enabledNow_) {
      Enable(c);
    }
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    GameObject& child = *object.children_[i];
    // A child with its own switch off keeps its whole subtree inactive, so the walk stops there.
    if (child.activeSelf_) ActivateTree(child);
  }
}

void Engine::DeactivateTree(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.IsDestroyed()) continue;
    // Disable alone leaves routines running; deactivating the object ends them, also those of
    // components that are already disabled.
    StopRoutinesOf(c);
    // The second test covers an earlier OnDisable that switched the object on again: components
    // that should run now are left enabled.
    if (c.enabledNow_ && !(c.enabled_ && object.activeInHierarchy())) Disable(c);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) DeactivateTree(*object.children_[i]);
}

void Engine::ForgetComponent(Component& c) {
  // Found by its index, not searched for: a scene unload forgets every component of the scene.
  if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) {
    // Blanked rather than erased, so passes walking live_ by index neither skip nor repeat a
    // neighbour.
    live_[c.liveIndex_] = nullptr;
    liveHasHoles_ = true;
  }
  if (!c.startQueued_) return;
  for (Component*& q : startQueue_)
    if (q == &c) q = nullptr;
  // RunStarts may be in the middle of this list when an OnStart destroys a component that is still
  // waiting in it.
  for (Component*& q : startScratch_)
    if (q == &c) q = nullptr;
}

namespace {
void CollectPreOrder(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object.children()) CollectPreOrder(*child, out);
}
}  // namespace

void Engine::DestroyObjectNow(GameObject& root) {
  if (root.IsDestroyed()) return;
  // The tree goes onto the end of a list kept for this, so no call allocates one; an
  // OnDisable or OnDestroy that destroys another tree adds its own after it and takes it off.
  const std::size_t first = destroyScratch_.size();
  CollectPreOrder(root, destroyScratch_);
  const std::size_t end = destroyScratch_.size();
  // First every OnDisable (and routines stopped), then every OnDestroy, parents first.
  for (std::size_t k = first; k < end; ++k) {
    GameObject* o = destroyScratch_[k];
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.IsDestroyed()) continue;
      StopRoutinesOf(c);
      if (c.enabledNow_) Disable(c);
    }
  }
  for (std::size_t k = first; k < end; ++k) {
    GameObject* o = destroyScratch_[k];
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.IsDestroyed()) continue;
      StopRoutinesOf(c);  // OnDisable of another may have started one
      if (c.created_) c.OnDestroy();
      ForgetComponent(c);
      c.MarkDestroyed();
    }
    // Every object of the tree is marked, but only the root is unlinked below; its descendants
    // stay owned by it and are freed with it.
    o->MarkDestroyed();
  }
  destroyScratch_.resize(first);
  // Hand the memory to the graveyard; it is freed at the next safe point.
  auto take = [&](PooledList<GameObject>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == list.end()) return false;
    graveyard_.push_back(std::move(*it));
    list.erase(it);
    return true;
  };
  if (root.parent_) {
    take(root.parent_->children_);
    root.parent_ = nullptr;
  } else if (root.scene_) {
    if (!take(root.scene_->roots_)) take(root.scene_->templates_);
  }
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.IsDestroyed()) return;
  StopRoutinesOf(c);
  if (c.enabledNow_) Disable(c);
  if (c.created_) c.OnDestroy();
  ForgetComponent(c);
  c.MarkDestroyed();
  auto& list = c.gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // The component may be the one whose hook is running now, so its memory has to outlast this
    // call.
    componentGraveyard_.push_back(std::move(*it));
    list.erase(it);
  }
}

void Engine::QueueDestroy(GameObject& object, float delaySeconds) {
  if (object.IsDestroyed()) return;
  if (delaySeconds > 0.0f) {
    // Measured in game time: a delay of 2.5 asked for at time_ 10 falls due at 12.5, however long
    // a pause lasts in between. Zero and negative delays take the path below, to the next
    // RunDestructions.
    delayedDestroys_.push_back({Handle<GameObject>(&object), time_ + delaySeconds});
    return;
  }
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.emplace_back(&object);
}

void Engine::QueueDestroy(Component& component) {
  // Repeats may enter this queue; DestroyComponentNow returns early for a component already
  // destroyed.
  if (!component.IsDestroyed()) componentDestroyQueue_.emplace_back(&component);
}

void Engine::RunDestructions() {
  // Objects queued by hooks during this loop are reached in the same loop, because the size is
  // read again on each turn.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
    if (GameObject* o = destroyQueue_[i].Get()) DestroyObjectNow(*o);
  destroyQueue_.clear();
  for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i)
    if (Component* c = componentDestroyQueue_[i].Get()) DestroyComponentNow(*c);
  componentDestroyQueue_.clear();
  // Delayed ones whose time has come; entries whose object is already gone drop out too.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < delayedDestroys_.size(); ++i) {
    // Copied out because DestroyObjectNow can lead to a new delayed request, which may move the
    // vector's storage. kept never passes i, so the entries written back do not overwrite unread
    // ones.
    DelayedDestroy d = delayedDestroys_[i];
    GameObject* o = d.object.Get();
    if (!o) continue;
    if (d.dueTime <= time_) {
      DestroyObjectNow(*o);
    } else {
      delayedDestroys_[kept++] = d;
    }
  }
  delayedDestroys_.resize(kept);
  graveyard_.clear();
  componentGraveyard_.clear();
}

void Engine::MakePersistent(GameObject& object) {
  // Asking for a child moves the whole tree it belongs to, since scenes own roots.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  Scene* from = root->scene_;
  if (!from || from == persistentScene_.get()) return;
  // Templates move too: a persistent holder may keep templates for later scenes to copy.
  auto& source = root->isTemplateRoot_ ? from->templates_ : from->roots_;
  auto& destination = root->isTemplateRoot_ ? persistentScene_->templates_ : persistentScene_->roots_;
  auto it = std::find_if(source.begin(), source.end(), [&](const auto& p) { return p.get() == root; });
  if (it == source.end()) return;
  // Ownership moves but the object keeps its address, so pointers and handles to it stay good.
  destination.push_back(std::move(*it));
  source.erase(it);
  root->SetSceneRecursive(persistentScene_.get());
}

// Runs at the end of Step, when none of the frame's index-based passes is under way.
void Engine::CompactLists() {
  if (liveHasHoles_) {
    std::size_t kept = 0;
    for (Component* c : live_) {
      if (!c) continue;
      // Keeps the lookup in ForgetComponent right: from A, null, C the list becomes A, C, and C's
      // index goes from 2 to 1.
      c->liveIndex_ = kept;
      live_[kept++] = c;
    }
    live_.resize(kept);
    liveHasHoles_ = false;
  }
  if (routinesHaveHoles_) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
      RoutineEntry* e = routines_[i];
      if (e->ended)
        routinePool_.push_back(e);
      else
        routines_[kept++] = e;
    }
    routines_.resize(kept);
    routinesHaveHoles_ = false;
  }
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
  for (auto& e : sceneEntries_) {
    if (e.name == name || e.buildIndex == buildIndex) {
      // Overwrites the first entry that matches by name or by index, in its own slot, so a
      // pendingLoad_ pointing at another entry stays right.
      e = {std::move(name), buildIndex, std::move(builder)};
      return;
    }
  }
  sceneEntries_.push_back({std::move(name), buildIndex, std::move(builder)});
}

int Engine::FindScene(const std::string& name) const {
  for (std::size_t i = 0; i < sceneEntries_.size(); ++i)
    if (sceneEntries_[i].name == name) return static_cast<int>(i);
  return -1;
}

int Engine::FindScene(int buildIndex) const {
  for (std::size_t i = 0; i < sceneEntries_.size(); ++i)
    if (sceneEntries_[i].buildIndex == buildIndex) return static_cast<int>(i);
  return -1;
}

void Engine::LoadScene(const std::string& name) {
  const int entry = FindScene(name);
  if (entry < 0) {
    LogError("cannot load scene \"" + name + "\": no scene of that name is registered");
    return;
  }
  // Only notes the request; the last valid one before ApplySceneLoad wins, and a failed lookup
  // leaves an earlier one in place.
  pendingLoad_ = entry;
}

void Engine::LoadScene(int buildIndex) {
  const int entry = FindScene(buildIndex);
  if (entry < 0) {
    LogError("cannot load scene at build index " + std::to_string(buildIndex) + ": none is registered");
    return;
  }
  pendingLoad_ = entry;
}

void Engine::LoadSceneNow(const std::string& name) {
  LoadScene(name);
  ApplySceneLoad();
}

void Engine::LoadSceneNow(int buildIndex) {
  LoadScene(buildIndex);
  ApplySceneLoad();
}

void Engine::ApplySceneLoad() {
  if (pendingLoad_ < 0) return;
  // A builder may register scenes and so move the entries: build from our own copy.
  const SceneEntry entry = sceneEntries_[static_cast<std::size_t>(pendingLoad_)];
  // Cleared before the unload, so a load asked for by an OnDestroy or by the new scene's hooks is
  // kept for the next ApplySceneLoad.
  pendingLoad_ = -1;
  UnloadActiveScene();
  BuildScene(entry);
}

void Engine::UnloadActiveScene() {
  Scene& scene = *activeScene_;
  while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.front());
  while (!scene.templates_.empty()) DestroyObjectNow(*scene.templates_.front());
  destroyQueue_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
}

void Engine::BuildScene(const SceneEntry& entry) {
  if (activeScene_) previousSceneName_ = activeScene_->name();
  // Replaces the old Scene, which UnloadActiveScene has emptied beforehand.
  activeScene_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
  buildingScene_ = activeScene_.get();
  BeginBatch();
  entry.builder(*activeScene_);
  buildingScene_ = nullptr;
  // Here the new components get OnCreate and OnEnable, with the scene complete. The listener below
  // therefore runs after those hooks but before the OnStart calls that RunStarts makes.
  EndBatch();
  if (sceneLoaded_) sceneLoaded_(*activeScene_);
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  RoutineEntry* e;
  if (!routinePool_.empty()) {
    e = routinePool_.back();
    routinePool_.pop_back();
  } else {
    allRoutines_.push_back(std::make_unique<RoutineEntry>());
    e = allRoutines_.back().get();
    // One more than the slot: the third entry made sits at allRoutines_[2] and has index 3.
    e->index = static_cast<std::uint32_t>(allRoutines_.size());  // 0 stays "none"
  }
  e->handle = routine.Release();
  e->owner = &owner;
  e->running = false;
  e->cancelled = false;
  e->ended = false;
  e->wait = WaitKind::None;
  routines_.push_back(e);
  // Taken before the first run: a routine that finishes without waiting raises its generation
  // there, and the returned id is then simply stale.
  const RoutineId id{e->index, e->generation};
  // Runs at once up to its first wait.
  Resume(routines_.size() - 1);
  return id;
}

void Engine::Resume(std::size_t index) {
  // Entries live on the heap, so this pointer holds even if the coroutine starts others and
  // routines_ grows.
  RoutineEntry* e = routines_[index];
  e->running = true;
  e->handle.resume();
  e->running = false;
  // A coroutine cannot be destroyed while it executes, so a stop requested from inside takes
  // effect here, at its first suspension.
  if (e->cancelled || e->handle.done()) {
    FreeRoutine(index);
    return;
  }
  auto& promise = e->handle.promise();
  e->wait = promise.wait;
  e->suspendSequence = ++waitSequence_;
  e->suspendFrame = frameCount_;
  e->suspendFixedStep = fixedStepCount_;
  // A wait of 1.5 seconds begun at time_ 4.0 ends at 5.5. For other kinds of wait this value is
  // not read.
  e->wakeTime = time_ + promise.seconds;
}

void Engine::FreeRoutine(std::size_t index) {
  RoutineEntry* e = routines_[index];
  if (e->ended) return;
  e->handle.destroy();
  e->handle = nullptr;
  e->owner = nullptr;
  e->ended = true;
  // Makes outstanding ids for this entry fail the check in StopRoutine, so an old id cannot stop
  // the entry's next user.
  ++e->generation;
  routinesHaveHoles_ = true;
}

void Engine::StopRoutine(RoutineId id) {
  // Index 0 is the empty id; stopping it, or a routine that has already ended, does nothing.
  if (id.index == 0 || id.index > allRoutines_.size()) return;
  RoutineEntry* e = allRoutines_[id.index - 1].get();
  if (e->generation != id.generation || e->ended) return;
  if (e->running) {
    e->cancelled = true;  // destroyed as soon as it suspends
    return;
  }
  auto it = std::find(routines_.begin(), routines_.end(), e);
  if (it != routines_.end()) FreeRoutine(static_cast<std::size_t>(it - routines_.begin()));
}

void Engine::StopRoutinesOf(const Component& owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry* e = routines_[i];
    if (e->ended || e->owner != &owner) continue;
    if (e->running)
      e->cancelled = true;
    else
      FreeRoutine(i);
  }
}

std::size_t Engine::RunningRoutineCount() const {
  std::size_t n = 0;
  for (const RoutineEntry* e : routines_) n += e->ended ? 0 : 1;
  return n;
}

void Engine::ResumeRoutines(WaitKind kind) {
  // Only routines that were waiting when this pass began; ones that wait again now, or that
  // start now, are served by a later pass.
  const std::uint64_t passStart = waitSequence_;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry* e = routines_[i];
    // running guards against resuming a coroutine from within itself, as when it loads a scene or
    // otherwise re-enters the engine.
    if (e->ended || e->running || e->suspendSequence > passStart) continue;
    bool due = false;
    switch (kind) {
      case WaitKind::FixedStep:
        // The step count rises before the hooks run, so a wait begun inside step 6 resumes after
        // step 7, while one begun in an update after step 6 also resumes after step 7.
        due = e->wait == WaitKind::FixedStep && e->suspendFixedStep < fixedStepCount_;
        break;
      case WaitKind::NextFrame:  // the frame pass serves both frame and seconds waits
        // A wait begun in frame 10's OnUpdate has suspendFrame 10, so this frame's pass leaves it
        // for frame 11. Seconds waits follow the same rule, so even a wait of 0 seconds lasts
        // until the next frame; the 1e-9 absorbs rounding in summed times.
        due = (e->wait == WaitKind::NextFrame && e->suspendFrame < frameCount_) ||
              (e->wait == WaitKind::Seconds && e->suspendFrame < frameCount_ && time_ + 1e-9 >= e->wakeTime);
        break;
      case WaitKind::EndOfFrame:
        // Needs no frame check: a wait begun earlier in this frame is due now, and one begun
        // during this pass is held back by its sequence number.
        due = e->wait == WaitKind::EndOfFrame;
        break;
      default:
        break;
    }
    if (due) Resume(i);
  }
}

}  // namespace engine
