// DEPENDENCIES: nothing beyond the standard library.
// LIMITATIONS: cannot keep anything past the end of the process; it only simulates a disk for tests.
#pragma once

#include <memory>
#include <string>

#include "platform/prefs/Preferences.h"

namespace engine {

// What a memory backend has committed, plus the switches and counters tests steer and read.
// Two backends built on one storage see the same committed values, which is how a test closes
// a Preferences and opens it again.
struct MemoryPreferenceStorage {
  PrefMap values;            // committed values
  bool failCommits = false;  // while set, every Commit fails and stores nothing
  // What OpenedReadOnly answers: set it with failCommits to play a disk that can be read but
  // not written.
  bool openedReadOnly = false;
  int commits = 0;         // Commit calls that stored something (successful ones, durable or not)
  int durableCommits = 0;  // successful Commit calls with durable set
  int failedCommits = 0;   // Commit calls refused because failCommits was set
};

class MemoryPreferenceBackend final : public PreferenceBackend {
 public:
  // A backend with storage of its own.
  MemoryPreferenceBackend();
  // A backend on shared storage (kept alive by the backend as long as it lives).
  explicit MemoryPreferenceBackend(std::shared_ptr<MemoryPreferenceStorage> storage);

  const std::shared_ptr<MemoryPreferenceStorage>& Storage() const { return storage_; }

  PrefMap LoadAll() override;
  bool Commit(std::span<const PrefChange> changes, bool durable) override;
  std::string LastError() const override;
  std::string Location() const override { return "memory"; }
  bool OpenedReadOnly() const override { return storage_->openedReadOnly; }

 private:
  std::shared_ptr<MemoryPreferenceStorage> storage_;
};

}  // namespace engine
