// DEPENDENCIES: nothing beyond the standard library.
// LIMITATIONS: cannot keep anything past the end of the process; it only simulates a disk for tests.
#include "platform/prefs/memory/MemoryPreferenceBackend.h"

#include <utility>

namespace engine {

MemoryPreferenceBackend::MemoryPreferenceBackend() : storage_(std::make_shared<MemoryPreferenceStorage>()) {}

MemoryPreferenceBackend::MemoryPreferenceBackend(std::shared_ptr<MemoryPreferenceStorage> storage)
    : storage_(storage ? std::move(storage) : std::make_shared<MemoryPreferenceStorage>()) {}

PrefMap MemoryPreferenceBackend::LoadAll() { return storage_->values; }

bool MemoryPreferenceBackend::Commit(std::span<const PrefChange> changes, bool durable) {
  if (storage_->failCommits) {
    ++storage_->failedCommits;
    return false;
  }
  for (const PrefChange& change : changes) {
    auto it = storage_->values.find(change.key);
    if (it == storage_->values.end()) {
      storage_->values.emplace(std::string(change.key), *change.value);
    } else {
      it->second = *change.value;
    }
  }
  ++storage_->commits;
  if (durable) ++storage_->durableCommits;
  return true;
}

std::string MemoryPreferenceBackend::LastError() const { return "commits are switched to fail"; }

}  // namespace engine
