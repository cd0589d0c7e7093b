/*
 * Builds the tree of scene objects and works out world placement from it. Transforms store local
 * values only, and world readings walk up the parent chain at the time of the call, so a moved
 * parent needs no update of its children. An object is owned by one list, its parent's children or
 * its scene's roots or templates, and SetParent moves it between them. Changes that alter whether
 * an object is active in its hierarchy are reported to the engine. Instantiate copies the objects
 * first, then reserves component ids, then clones the components, so that handles among them can
 * be translated.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TagsAndLayers.h"

namespace engine {

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

// Scales, turns, then moves, and hands the result to the parent, whose local space it is now in.
// With scale 2, angle 180 and position (5, 0), the point (1, 0) becomes (2, 0), then (-2, 0), then
// (3, 0).
Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
  p = engine::Rotate(p, localEuler_.z);
  p += localPosition_.xy();
  if (const Transform* up = parent()) p = up->TransformPoint(p);
  return p;
}

// The steps of TransformPoint undone in reverse, so the outermost ancestor is undone first. With
// the same numbers (3, 0) goes to (-2, 0), (2, 0) and back to (1, 0).
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec2 p = world;
  if (const Transform* up = parent()) p = up->InverseTransformPoint(p);
  p -= localPosition_.xy();
  p = engine::Rotate(p, -localEuler_.z);
  // A zero scale squashes everything onto a line; undo only what can be undone.
  p.x = localScale_.x != 0.0f ? p.x / localScale_.x : 0.0f;
  p.y = localScale_.y != 0.0f ? p.y / localScale_.y : 0.0f;
  return p;
}

// The local position is a point in the parent's space, so the parent transforms it; this object's
// own scale and angle play no part. Depth is only summed up the chain, never scaled.
Vec3 Transform::position() const {
  const Transform* up = parent();
  if (!up) return localPosition_;
  const Vec2 p = up->TransformPoint(localPosition_.xy());
  return {p.x, p.y, up->positionZ() + localPosition_.z};
}

float Transform::positionZ() const {
  const Transform* up = parent();
  return up ? up->positionZ() + localPosition_.z : localPosition_.z;
}

// Stores the local values that position() would turn back into the given point: a world z of 5
// under a parent at depth 2 is kept as 3. On an axis where an ancestor's scale is zero the point
// cannot be reached.
void Transform::SetPosition(Vec3 world) {
  const Transform* up = parent();
  if (!up) {
    localPosition_ = world;
    ++changes_;
    return;
  }
  const Vec2 p = up->InverseTransformPoint(world.xy());
  localPosition_ = {p.x, p.y, world.z - up->positionZ()};
  ++changes_;
}

float NormalizedAngleOutOfRange(float degrees) {
  // A child's angle plus its parent's lands within one turn of the range; for those fmod's
  // answer is one subtraction (exact there) or the angle itself, so skip the library call.
  if (degrees >= 360.0f && degrees < 720.0f) return degrees - 360.0f;
  float r = degrees > -360.0f && degrees < 0.0f ? degrees : std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its argument, so -450 leaves -90 here and becomes 270.
  if (r < 0.0f) r += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 when the turn is added, which is
  // outside the half-open range, so it becomes 0.
  return r >= 360.0f ? 0.0f : r;
}

Vec3 NormalizedAngles(Vec3 degrees) {
  return {NormalizedAngle(degrees.x), NormalizedAngle(degrees.y), NormalizedAngle(degrees.z)};
}

Vec3 Transform::eulerAngles() const {
  const Transform* up = parent();
  if (!up) return NormalizedAngles(localEuler_);
  return NormalizedAngles({localEuler_.x, localEuler_.y, localEuler_.z + up->rotationZ()});
}

// Each level normalises its own sum, so the angle stays small however deep the chain: 300 under a
// parent at 100 gives 400, read as 40.
float Transform::rotationZ() const {
  const Transform* up = parent();
  return NormalizedAngle(up ? localEuler_.z + up->rotationZ() : localEuler_.z);
}

// The difference is stored unnormalised: a world angle of 10 under a parent at 30 is kept as -20,
// and localEulerAngles() reads it as 340.
void Transform::SetEulerAngles(Vec3 world) {
  const Transform* up = parent();
  localEuler_ = up ? Vec3{world.x, world.y, world.z - up->rotationZ()} : world;
  ++changes_;
}

// Multiplies axis by axis and ignores the angles between levels, so under a turned parent with
// unequal scales it is not the exact world size.
Vec3 Transform::lossyScale() const {
  const Transform* up = parent();
  if (!up) return localScale_;
  const Vec3 s = up->lossyScale();
  return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

std::size_t Transform::childCount() const { return owner_->children_.size(); }

Transform& Transform::GetChild(std::size_t index) const { return owner_->children_.at(index)->transform_; }

// Moves the object between owning lists and, when asked, rewrites its local values so that its
// world placement stays. Naming the current parent again changes nothing.
void Transform::SetParent(Transform* newParentTransform, bool worldPositionStays) {
  GameObject& self = *owner_;
  GameObject* newParent = newParentTransform ? &newParentTransform->gameObject() : nullptr;
  if (newParent == self.parent_) return;
  ++changes_;
  // The walk begins at the new parent itself, so parenting an object to itself throws as well. It
  // comes before any list is touched, leaving the tree intact.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == &self) throw std::invalid_argument("cannot parent \"" + self.name_ + "\" under its own descendant");

  // These read through parent_, so they must be taken before the object is relinked.
  const bool wasActive = self.activeInHierarchy();
  const Vec3 worldPos = position();
  const Vec3 worldEuler = eulerAngles();
  const Vec3 worldScale = lossyScale();

  // Take ownership out of the old owner.
  std::unique_ptr<GameObject> owned;
  // The pointer is moved out before its entry is erased; erasing an entry that still owned the
  // object would delete it.
  auto take = [&](PooledList<GameObject>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &self; });
    if (it != list.end()) {
      owned = std::move(*it);
      list.erase(it);
    }
  };
  if (self.parent_) {
    take(self.parent_->children_);
  } else if (self.scene_) {
    take(self.scene_->roots_);
    if (!owned) take(self.scene_->templates_);
  }
  if (!owned) throw std::logic_error("object \"" + self.name_ + "\" has no owner");
  // Once moved, the object no longer heads a template of its own; under a template parent it still
  // counts as one through its ancestors.
  self.isTemplateRoot_ = false;

  // An object detached from its parent becomes a root of the scene it was already in.
  Scene* scene = newParent ? newParent->scene_ : self.scene_;
  self.parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(owned));
  else
    scene->roots_.push_back(std::move(owned));
  if (scene != self.scene_) self.SetSceneRecursive(scene);

  // parent_ is the new parent by now, so both setters convert into its space. Without this block
  // the local values stay and the object moves with its new parent.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldEuler);
    if (newParent) {
      const Vec3 ps = newParentTransform->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives a local 3. A zero parent scale cannot
      // be divided out, so the world value is kept as the local one.
      auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
      localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    } else {
      localScale_ = worldScale;
    }
    ++changes_;
  }
  const bool nowActive = self.activeInHierarchy();
  if (wasActive != nowActive && Engine::HasCurrent()) Engine::Current().OnActivationChanged(self, nowActive);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), transform_(*this), scene_(scene) {}

GameObject::~GameObject() = default;

// The returned pointer does not own the object. A child takes its parent's scene, so the engine's
// target scene is asked for only when making a root.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Scene* scene = parent ? parent->scene_ : &Engine::Current().TargetScene();
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject* raw = object.get();
  raw->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(object));
  else
    scene->roots_.push_back(std::move(object));
  return raw;
}

GameObject* GameObject::CreateTemplate(std::string name) {
  Scene* scene = &Engine::Current().TargetScene();
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject* raw = object.get();
  raw->isTemplateRoot_ = true;
  scene->templates_.push_back(std::move(object));
  return raw;
}

// The check comes first, so an unknown tag throws and leaves the old one in place.
void GameObject::SetTag(std::string_view tag) {
  Tags::Require(tag);
  tag_ = std::string(tag);
}

bool GameObject::IsTemplate() const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p->isTemplateRoot_) return true;
  return false;
}

// One inactive ancestor, or a template root anywhere up the chain, is enough to make the object
// inactive, whatever its own flag says.
bool GameObject::activeInHierarchy() const {
  if (IsDestroyed()) return false;
  for (const GameObject* p = this; p; p = p->parent_)
    if (!p->activeSelf_ || p->isTemplateRoot_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  // Compared in the hierarchy, not by the flag: under an inactive parent the flag changes but the
  // engine is not told.
  const bool now = activeInHierarchy();
  if (was != now && Engine::HasCurrent()) Engine::Current().OnActivationChanged(*this, now);
}

// The owner and the clone function are set before the engine hears of the component, so they can
// be used from that call on.
void GameObject::AttachComponent(std::unique_ptr<Component> component, Component::CloneFn clone) {
  Component& c = *component;
  c.gameObject_ = this;
  c.clone_ = clone;
  components_.push_back(std::move(component));
  if (Engine::HasCurrent()) Engine::Current().OnComponentAttached(c);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

// Searches a child's whole subtree before its next sibling, so a deeper match under an earlier
// child wins over a later direct child.
GameObject* GameObject::FindDescendant(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (GameObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

// ---------------------------------------------------------------- copies of templates

namespace {

// Ids are set aside for the whole tree before any component is cloned, so a handle to a component
// that is copied later can already be mapped.
void ReserveComponentIds(const GameObject& original, HandleRemapScope& scope) {
  for (const auto& c : original.components()) scope.Add(c->Id(), ObjectRegistry::Reserve());
  for (const auto& child : original.children()) ReserveComponentIds(*child, scope);
}

}  // namespace

// Builds the object tree of the copy (without components) and maps every original object to its copy.
static GameObject* CopyObjects(const GameObject& original, GameObject* parent, HandleRemapScope& scope,
                               std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  // The template root flag is not carried over, which is how the copy of a template can run.
  GameObject* copy = GameObject::Create(original.name(), parent);
  // As much room for children as the original has (a target reserved for a stage's knives).
  copy->ReserveChildren(original.children().capacity());
  copy->SetLayer(original.layer());
  copy->SetTag(original.tag());
  copy->SetActive(original.activeSelf());
  copy->transform().SetLocalPosition(original.transform().localPosition());
  copy->transform().SetLocalEulerAngles(original.transform().localEulerAngles());
  copy->transform().SetLocalScale(original.transform().localScale());
  scope.Add(original.Id(), copy->Id());
  pairs.emplace_back(&original, copy);
  for (const auto& child : original.children()) CopyObjects(*child, copy, scope, pairs);
  return copy;
}

// Copies the tree inside a batch and returns the copy's root, which its parent or scene owns.
GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  Engine& engine = Engine::Current();
  engine.BeginBatch();
  GameObject* root = nullptr;
  {
    // Every original object beside its copy; the list keeps its storage from copy to copy, and
    // a copy made inside another's (none today) takes the entries after the outer one's.
    static std::vector<std::pair<const GameObject*, GameObject*>> pairs = [] {
      std::vector<std::pair<const GameObject*, GameObject*>> list;
      list.reserve(128);
      return list;
    }();
    const std::size_t first = pairs.size();
    HandleRemapScope scope;
    root = CopyObjects(original, parent, scope, pairs);
    ReserveComponentIds(original, scope);
    // Component copies are made with the scope open, so handles they copy point into the copy.
    const std::size_t end = pairs.size();
    for (std::size_t i = first; i < end; ++i) {
      // The pair is copied out and reached by index, because a nested copy may grow the list and
      // move its storage.
      const auto [from, to] = pairs[i];
      // The clone takes its reserved id in Object's copy constructor, which works only while the
      // scope is open.
      for (const auto& c : from->components()) to->AttachComponent(c->clone_(*c), c->clone_);
    }
    pairs.resize(first);
  }
  engine.EndBatch();
  return root;
}

GameObject* Instantiate(const GameObject& original, Vec3 position, float rotationZ, GameObject* parent) {
  Engine& engine = Engine::Current();
  // Place the copy before it runs, so its OnCreate sees where it is.
  engine.BeginBatch();
  // The inner call closes its own batch, but the outer one is still open while the copy is placed.
  GameObject* root = Instantiate(original, parent);
  root->transform().SetPosition(position);
  // Position and angle are world values even under a parent; x and y angles are kept from the
  // original.
  Vec3 euler = root->transform().eulerAngles();
  euler.z = rotationZ;
  root->transform().SetEulerAngles(euler);
  engine.EndBatch();
  return root;
}

// This and the calls below ignore null before asking for the engine, so a null needs no engine.
void DestroyImmediate(GameObject* object) {
  if (object) Engine::Current().DestroyObjectNow(*object);
}

void Destroy(GameObject* object, float delaySeconds) {
  if (object) Engine::Current().QueueDestroy(*object, delaySeconds);
}

void DestroyImmediate(Component* component) {
  if (component) Engine::Current().DestroyComponentNow(*component);
}

void Destroy(Component* component) {
  if (component) Engine::Current().QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::Current().MakePersistent(*object);
}

}  // namespace engine
