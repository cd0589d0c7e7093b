/*
 * Gives each engine object an id made of a slot index and a generation, and resolves that id to
 * the object or to null once it is released. Object's constructors and destructor keep the
 * registry in step with object lifetimes. While a tree is copied, a HandleRemapScope lists
 * original ids with their replacements, and the copy constructor and Map consult it. The registry,
 * the entry list and the active scope are shared statics without a lock.
 */
#include "platform/engine/Object.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  // Raised on each release, so ids handed out earlier for this slot stop matching.
  std::uint32_t generation = 1;
  bool inUse = false;
};

struct Registry {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never used
  std::vector<std::uint32_t> freeList;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

HandleRemapScope* gActiveScope = nullptr;

}  // namespace

void ThrowEmptyHandle() {
  throw std::invalid_argument("engine::Handle: * or -> on an empty handle (never set, or its object destroyed)");
}

// Hands out an id that resolves to null until Bind. A reused slot already has its new generation:
// slot 5 released at generation 1 comes back as {5, 2}.
ObjectId ObjectRegistry::Reserve() {
  Registry& r = GetRegistry();
  std::uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.emplace_back();
  }
  Slot& slot = r.slots[index];
  slot.inUse = true;
  slot.object = nullptr;
  return {index, slot.generation};
}

ObjectId ObjectRegistry::Allocate(Object* object) {
  const ObjectId id = Reserve();
  Bind(id, object);
  return id;
}

// The index must come from Reserve, as it is not range-checked; an outdated generation is ignored.
void ObjectRegistry::Bind(ObjectId id, Object* object) {
  Slot& slot = GetRegistry().slots[id.index];
  if (slot.generation == id.generation) slot.object = object;
}

void ObjectRegistry::Release(ObjectId id) {
  Registry& r = GetRegistry();
  if (id.index == 0 || id.index >= r.slots.size()) return;
  Slot& slot = r.slots[id.index];
  // A repeated release must stop here, or the index would enter the free list twice and two
  // objects would share a slot.
  if (!slot.inUse || slot.generation != id.generation) return;
  slot.object = nullptr;
  slot.inUse = false;
  ++slot.generation;
  r.freeList.push_back(id.index);
}

Object* ObjectRegistry::Resolve(ObjectId id) {
  if (id.index == 0) return nullptr;
  const Registry& r = GetRegistry();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

namespace {

struct RemapEntry {
  ObjectId from;
  ObjectId to;
};

// The entries of every open scope, innermost last. Reserved once, so copying a template takes
// no memory once the list has held the largest tree.
std::vector<RemapEntry>& RemapEntries() {
  static std::vector<RemapEntry> entries = [] {
    std::vector<RemapEntry> list;
    list.reserve(256);
    return list;
  }();
  return entries;
}

}  // namespace

// Scopes nest like a stack: first_ marks where this one's entries begin, so the innermost must be
// destroyed first.
HandleRemapScope::HandleRemapScope() : first_(RemapEntries().size()), previous_(gActiveScope) { gActiveScope = this; }

HandleRemapScope::~HandleRemapScope() {
  gActiveScope = previous_;
  RemapEntries().resize(first_);
}

void HandleRemapScope::Add(ObjectId from, ObjectId to) { RemapEntries().push_back({from, to}); }

bool HandleRemapScope::TryMap(ObjectId original, ObjectId& mapped) {
  if (!gActiveScope || original.index == 0) return false;
  const std::vector<RemapEntry>& entries = RemapEntries();
  // The latest entry for an id wins; trees are small, so a walk beats a hash.
  for (std::size_t i = entries.size(); i > gActiveScope->first_; --i) {
    // The index runs one ahead so the unsigned count can stop at first_, even when that is 0.
    // Entries of outer scopes are not searched.
    if (entries[i - 1].from == original) {
      mapped = entries[i - 1].to;
      return true;
    }
  }
  return false;
}

// An id without an entry stays as it is, so a reference out of the copied tree keeps its target.
ObjectId HandleRemapScope::Map(ObjectId id) {
  ObjectId mapped;
  return TryMap(id, mapped) ? mapped : id;
}

Object::Object() : id_(ObjectRegistry::Allocate(this)) {}

// A copy never shares the original's id. It takes the one reserved for it in the active scope,
// which handles copied earlier may already hold, or else a fresh one.
Object::Object(const Object& other) {
  ObjectId reserved;
  if (HandleRemapScope::TryMap(other.id_, reserved)) {
    id_ = reserved;
    ObjectRegistry::Bind(id_, this);
  } else {
    id_ = ObjectRegistry::Allocate(this);
  }
}

Object::~Object() {
  if (!destroyed_) ObjectRegistry::Release(id_);
}

// Ends the id while the object still exists in memory; the flag keeps the destructor from
// releasing it again.
void Object::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  ObjectRegistry::Release(id_);
}

}  // namespace engine
