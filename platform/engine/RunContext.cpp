/*
 * Destroys a run's entries newest first, and gives each type the slot number it keeps in every
 * context.
 */
#include "platform/engine/RunContext.h"

#include <atomic>

#include "platform/engine/Engine.h"

namespace engine {

RunContext::~RunContext() {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    Entry& entry = entries_[*it];
    entry.destroy(entry.value);
    entry.value = nullptr;
  }
}

RunContext& RunContext::Current() { return Engine::Current().context(); }

std::size_t RunContext::NextSlot() {
  // Counts up from 0, so no two types share a slot.
  static std::atomic<std::size_t> next{0};
  return next++;
}

}  // namespace engine
