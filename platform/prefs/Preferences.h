#pragma once
// The persistent key-value store the game keeps everything in between launches.
// Values are 32-bit ints or texts. Reads come from an in-memory copy; writes land in memory at
// once and are committed to the backend together at the end of each frame (CommitFrame), so a
// crash loses at most the frame in progress. Flush commits and makes the store durable on disk.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<std::int32_t, std::string>;

// Hash and equality that let maps keyed by std::string be searched with a string_view, so a
// read never builds a temporary string.
struct PrefKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using PrefMap = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;

// One key to write; both views stay valid for the duration of the Commit call only.
struct PrefChange {
  std::string_view key;
  const PrefValue* value;
};

// Where committed values live. Implementations: platform/prefs/sqlite (on disk) and
// platform/prefs/memory (tests). Called by Preferences on the main thread only.
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;
  // Every stored key with its value; called once, when the Preferences opens. A backend that
  // could not read its storage has already said so in the log and returns what it could keep
  // (usually nothing).
  virtual PrefMap LoadAll() = 0;
  // Writes all changes in one atomic transaction; with durable set, everything committed so far
  // (this call and earlier ones) must be on stable storage when it returns true. An empty list
  // with durable set only syncs. Returns false when the changes may not have been stored (or, if
  // durable, not synced); the caller keeps them and calls again later with the same keys, so
  // writing a value that is already stored must be harmless. Must not log: the caller decides
  // how often a failure is reported, and reads the reason from LastError().
  virtual bool Commit(std::span<const PrefChange> changes, bool durable) = 0;
  // Why the last failed Commit failed, in a few words ("database or disk is full").
  virtual std::string LastError() const = 0;
  // Where the values go, for log lines: a file path, or "memory".
  virtual std::string Location() const = 0;
  // True when LoadAll's values could be read but not written (a read-only or full disk). The
  // backend has already said so in the log; its commits fail until writing works again, so the
  // caller does not report the first failure again, only the moment saving works.
  virtual bool OpenedReadOnly() const { return false; }
};

// The store as the game uses it. Owned by the program (one per run) and handed to the
// components that keep state; the frame loop calls CommitFrame at the end of every frame and
// Flush when the game quits. Main thread only.
class Preferences {
 public:
  explicit Preferences(std::unique_ptr<PreferenceBackend> backend);
  // Flushes what is still pending, so a store that is simply dropped loses nothing.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A key that was never written, or that holds the other type, reads as defaultValue. The first
  // read of a key that holds the other type says so in one log line naming the key.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  // The same for a value with a range: one outside [min, max] reads as defaultValue too, with
  // one log line naming the key at its first read (only another program writes such a value).
  std::int32_t GetIntInRange(std::string_view key, std::int32_t min, std::int32_t max, std::int32_t defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // The same without a copy, for readers that look every frame: valid until the key is next
  // written or the store is destroyed.
  std::string_view GetStringView(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;
  // Every key with its value, sorted by key (a recording writes down what the game starts with).
  std::vector<std::pair<std::string, PrefValue>> Snapshot() const;
  // Visible to reads at once; stored at the next CommitFrame or Flush. Writing a key with the
  // other type replaces its value and type.
  void SetInt(std::string_view key, std::int32_t value);
  void SetString(std::string_view key, std::string_view value);

  // Commits pending writes and syncs everything committed so far to disk at once. If that
  // fails, every following CommitFrame syncs until one succeeds.
  void Flush();
  // Commits the writes of this frame in one transaction (called once per frame by the frame
  // loop). A frame without writes costs a branch: no backend call, no allocation.
  void CommitFrame();
  // True while some write has not reached the backend (not yet committed, or its commit failed).
  bool HasPendingWrites() const;

  // Called after every write with the key and its new value (the driver's trace listens).
  // The listener may read the store.
  using WriteListener = std::function<void(const std::string& key, const PrefValue& value)>;
  void SetWriteListener(WriteListener listener);

 private:
  struct Entry {
    PrefValue value;
    bool dirty = false;                    // written since the last successful commit
    mutable bool mistypeReported = false;  // a read of the other type has been logged
  };
  using EntryMap = std::unordered_map<std::string, Entry, PrefKeyHash, std::equal_to<>>;

  void Set(std::string_view key, PrefValue value);
  // Logs, once per key, a read that found the other type.
  static void ReportMistyped(const EntryMap::value_type& entry, const char* wanted);
  // The entry of `key` and its value when it holds a T (`wanted` names T for the warning); a
  // value of the other type is reported once and reads as missing.
  template <class T>
  std::pair<const EntryMap::value_type*, const T*> Lookup(std::string_view key, const char* wanted) const;
  void Commit(bool durable);

  std::unique_ptr<PreferenceBackend> backend_;
  EntryMap values_;
  // Entries written since the last successful commit, each once, in order of first write. Map
  // nodes never move and keys are never deleted, so the pointers stay valid.
  std::vector<EntryMap::value_type*> dirty_;
  // Reused for every commit, so steady play does not allocate.
  std::vector<PrefChange> changes_;
  WriteListener listener_;
  bool unsynced_ = false;         // committed without durability since the last sync
  bool durableRetry_ = false;     // a Flush failed: the next commit must sync
  bool reportedFailure_ = false;  // the current run of failures has been logged
};

}  // namespace engine
