#pragma once
// Identity of engine objects (scene objects and components) and weak handles to them.
//
// Every object takes a slot in one registry; a slot's generation changes when its object is
// destroyed, so a Handle to a destroyed object reads as empty instead of dangling. "Does this
// object still exist" is always Handle::Get() != nullptr.

#include <cstddef>
#include <cstdint>

#include "platform/engine/BlockPool.h"

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;  // 0 never names an object
  std::uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

// The slot table behind handles. Main thread only.
class ObjectRegistry {
 public:
  static ObjectId Allocate(Object* object);
  // Takes a slot now and binds the object later (copies of templates need their ids before
  // their objects exist, so that references inside the copy can point into it).
  static ObjectId Reserve();
  static void Bind(ObjectId id, Object* object);
  static void Release(ObjectId id);
  static Object* Resolve(ObjectId id);
};

// While a template is copied, handles that point into the original tree are redirected to the
// matching objects of the copy. The copy operation opens one scope for the whole tree; scopes
// nest, and their entries share one list that keeps its storage from copy to copy.
class HandleRemapScope {
 public:
  HandleRemapScope();
  ~HandleRemapScope();
  HandleRemapScope(const HandleRemapScope&) = delete;
  HandleRemapScope& operator=(const HandleRemapScope&) = delete;

  void Add(ObjectId from, ObjectId to);
  // The id a handle copied now should hold: the copy's id when `id` is inside the original.
  static ObjectId Map(ObjectId id);
  // Used by Object's copy constructor: the reserved id for the copy of `original`, if any.
  static bool TryMap(ObjectId original, ObjectId& mapped);

 private:
  std::size_t first_;  // this scope's first entry in the shared list
  HandleRemapScope* previous_;
};

// Base of GameObject and Component. A copy gets a new identity (or the one reserved for it
// when a template is copied).
class Object {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Scene objects and components live in the block pool, so a scene load builds the new
  // scene in the storage the last one freed.
  static void* operator new(std::size_t size) { return block_pool::Take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { block_pool::Give(p, size); }

  ObjectId Id() const { return id_; }
  // True once the object has been destroyed; its handles are empty from then on.
  bool IsDestroyed() const { return destroyed_; }

 protected:
  // Frees the slot: handles read as empty from here on, even while the memory still exists.
  void MarkDestroyed();

 private:
  ObjectId id_;
  bool destroyed_ = false;
};

// Thrown by a handle's * and -> when the handle is empty (never set, or its object destroyed).
[[noreturn]] void ThrowEmptyHandle();

// A weak reference to an object (T derives from Object). Empty when never set or once the
// object is destroyed. Copying a handle while a template is being copied points it into the copy.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}  // NOLINT(google-explicit-constructor)
  Handle(const Handle& other) : id_(HandleRemapScope::Map(other.id_)) {}
  Handle(Handle&& other) noexcept = default;
  Handle& operator=(const Handle& other) {
    id_ = HandleRemapScope::Map(other.id_);
    return *this;
  }
  Handle& operator=(Handle&& other) noexcept = default;
  Handle& operator=(T* object) {
    id_ = object ? object->Id() : ObjectId{};
    return *this;
  }

  T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
  // Reaching through an empty handle is a fault of the caller, in every build: it throws
  // std::invalid_argument instead of dereferencing null. Test with Get() or the bool first.
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(const T* object) const { return Get() == object; }
  void Reset() { id_ = {}; }
  ObjectId Id() const { return id_; }

 private:
  T& Deref() const {
    T* object = Get();
    if (!object) ThrowEmptyHandle();
    return *object;
  }

  ObjectId id_;
};

}  // namespace engine
