#pragma once
// The persistent key-value store the game keeps everything in between launches.
// Values are 32-bit ints or texts. Reads come from an in-memory copy; writes land in memory at
// once and are committed to the backend together at the end of each frame (CommitFrame), so a
// crash loses at most the frame in progress. Flush commits and makes the store durable on disk.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<std::int32_t, std::string>;

// Where committed values live. Implementations: platform/prefs/sqlite (on disk) and
// platform/prefs/memory (tests). Called on the main thread only.
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;
  // Every stored key with its value; called once when the store opens.
  virtual std::unordered_map<std::string, PrefValue> LoadAll() = 0;
  // Writes these keys in one atomic transaction. Returns false (and leaves the stored values as
  // they were) when the write failed; the caller keeps the values and retries later.
  virtual bool Commit(const std::vector<std::pair<std::string, PrefValue>>& changes, bool durable) = 0;
};

// The store as the game uses it.
class Preferences {
 public:
  explicit Preferences(std::unique_ptr<PreferenceBackend> backend);
  ~Preferences();

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetString(std::string_view key, std::string_view value);

  // Commits pending writes and syncs them to disk at once.
  void Flush();
  // Commits pending writes of this frame (called once per frame by the frame loop).
  void CommitFrame();
  bool HasPendingWrites() const;

  // Called after every write with the key and its new value (the driver's trace listens).
  using WriteListener = std::function<void(const std::string& key, const PrefValue& value)>;
  void SetWriteListener(WriteListener listener);

 private:
  void Commit(bool durable);

  std::unique_ptr<PreferenceBackend> backend_;
  std::unordered_map<std::string, PrefValue> values_;
  std::vector<std::string> dirty_;
  WriteListener listener_;
  bool reportedFailure_ = false;
};

}  // namespace engine
