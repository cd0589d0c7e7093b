#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform, a parent and children,
// and components. Objects are owned by their parent, or by their scene when they are roots.
// Templates are object trees that never run (their components can be read and changed) and
// are copied with Instantiate.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class Scene;
class GameObject;

// An angle brought into [0, 360) degrees, and each of three.
float NormalizedAngleOutOfRange(float degrees);  // the work for one that is not in range yet
inline float NormalizedAngle(float degrees) {
  // Most angles are in range already (read many times a frame): those cost no call.
  if (degrees >= 0.0f && degrees < 360.0f) return degrees;
  return NormalizedAngleOutOfRange(degrees);
}
Vec3 NormalizedAngles(Vec3 degrees);

// Position, Euler angles (degrees) and scale relative to the parent. In the plane only the
// z angle turns things; x and y angles are kept as set.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++changes_;
  }
  // Angles are kept as written and read back normalised to [0, 360).
  Vec3 localEulerAngles() const { return NormalizedAngles(localEuler_); }
  // The local z angle alone: localEulerAngles().z without the work of x and y.
  float localRotationZ() const { return NormalizedAngle(localEuler_.z); }
  void SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    ++changes_;
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    ++changes_;
  }

  Vec3 position() const;
  // The world depth alone: position().z without turning the plane's coordinates up the chain.
  float positionZ() const;
  void SetPosition(Vec3 worldPosition);
  // World Euler angles: the parent's z angle plus the local one (x and y as local).
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 worldEuler);
  // The z angle alone: eulerAngles().z without the work of x and y.
  float rotationZ() const;
  // Product of the scales up the parent chain.
  Vec3 lossyScale() const;

  // World point of a point given in this transform's local space, and back.
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  // The object's up direction in the world (its local +y turned by its world angle).
  Vec2 up() const { return engine::Rotate(Vec2::Up(), rotationZ()); }
  void Rotate(float degreesZ) {
    localEuler_.z += degreesZ;
    ++changes_;
  }

  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const;
  Transform& GetChild(std::size_t index) const;

  // Counts every change of any transform on this thread (its local values or its parent), so
  // that one who mirrors transforms elsewhere (the physics world) can tell that none moved.
  static std::uint64_t ChangeCount() { return changes_; }

 private:
  static inline thread_local std::uint64_t changes_ = 0;
  GameObject* owner_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_ = Vec3::One();
};

class GameObject final : public Object {
 public:
  // Creates an active object in the scene being built or the active scene, as a root or as the
  // last child of `parent`.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Creates a template root: the tree under it never runs and is only copied.
  static GameObject* CreateTemplate(std::string name);

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  // Tags must be registered names ("Untagged", "Finish", ...); an unknown one throws.
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool IsTemplate() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const PooledList<GameObject>& children() const { return children_; }
  // Makes room for this many children, so objects that join it during play (a knife sticking
  // into the target) do not grow the list then.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  Scene* scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component), &CloneAs<T>);
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // This object first, then its children depth-first; inactive ones too when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  const PooledList<Component>& components() const { return components_; }
  GameObject* FindChild(std::string_view name) const;  // direct children only
  GameObject* FindDescendant(std::string_view name) const;

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend GameObject* Instantiate(const GameObject& original, GameObject* parent);
  GameObject(std::string name, Scene* scene);

  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
  }
  void AttachComponent(std::unique_ptr<Component> component, Component::CloneFn clone);
  void SetSceneRecursive(Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool isTemplateRoot_ = false;
  bool destroyQueued_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  PooledList<GameObject> children_;
  PooledList<Component> components_;
};

// Copies a template (or any object tree) into the active scene at a world position and
// rotation, optionally under a parent. Handles inside the tree point into the copy. The copy
// runs (OnCreate, OnEnable) once it is complete, if it is active.
GameObject* Instantiate(const GameObject& original, Vec3 position, float rotationZ, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

// Destruction: now, at the end of this frame, or after a delay in seconds of game time.
void DestroyImmediate(GameObject* object);
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void DestroyImmediate(Component* component);
void Destroy(Component* component);
// Moves a root object (or the root of the given object) to the scene that survives loads;
// a template root moves with its tree and stays a template.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
