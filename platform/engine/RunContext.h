#pragma once
// What one run of the game keeps beside its objects: the instances its components reach by name
// (X::Instance()), its static events and its counters. Each entry is a T made on first use and
// destroyed with the context, so a second run in one process (the next test, the simulator's
// next game) starts from nothing and can never see the first's. The engine holds the context of
// its run and destroys it after its last object, so an OnDestroy or a subscription ending with
// its owner still finds the entry it leaves. Main thread only, like the engine.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class RunContext {
 public:
  RunContext() = default;
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;
  // Destroys the entries in the reverse order of their making.
  ~RunContext();

  // The entry of type T, made (value-initialised) on first use.
  template <class T>
  T& Get() {
    const std::size_t slot = SlotOf<T>();
    if (slot >= entries_.size()) entries_.resize(slot + 1);
    Entry& entry = entries_[slot];
    if (!entry.value) {
      entry.value = new T();
      entry.destroy = [](void* p) { delete static_cast<T*>(p); };
      order_.push_back(slot);
    }
    return *static_cast<T*>(entry.value);
  }

  // The context of the running engine (Engine::Current()); throws std::logic_error without one.
  static RunContext& Current();

 private:
  struct Entry {
    void* value = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  // A small number a type keeps for the whole process: its place in every context.
  static std::size_t NextSlot();
  template <class T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }

  std::vector<Entry> entries_;
  std::vector<std::size_t> order_;
};

}  // namespace engine
