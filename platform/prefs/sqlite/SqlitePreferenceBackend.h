// DEPENDENCIES: libsqlite3 3.37 or later (STRICT tables, WAL), POSIX rename/stat, the engine log.
// LIMITATIONS: cannot merge two running games' writes (last writer wins); keep unflushed frames through a power cut.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The store's file name inside the data directory.
inline constexpr const char* kPreferencesFileName = "prefs.sqlite";

struct SqlitePreferenceOptions {
  // How long a commit waits for another process holding the file's write lock before it fails
  // and is retried at the next commit. The frame waits with it, so keep it short.
  int busyTimeoutMs = 100;
  // The same wait while opening, when SQLite may have to recover the log of a crashed run.
  int openBusyTimeoutMs = 2000;
};

// Keeps the preferences in one SQLite file (table prefs: key TEXT, value INTEGER or TEXT).
// A file that cannot be opened, is not a database, fails SQLite's quick check or has another
// layout is renamed aside ("<file>.corrupt-YYYYMMDD-HHMMSS", with its -wal/-shm) and a fresh one
// is created; when no file can be used at all the backend keeps nothing and the game runs on
// what it holds in memory. Either way one log line says what happened. Never throws.
class SqlitePreferenceBackend final : public PreferenceBackend {
 public:
  // Opens or creates the file, creating its directory (mode 0700) and missing parents.
  explicit SqlitePreferenceBackend(std::filesystem::path file, SqlitePreferenceOptions options = {});
  ~SqlitePreferenceBackend() override;
  SqlitePreferenceBackend(const SqlitePreferenceBackend&) = delete;
  SqlitePreferenceBackend& operator=(const SqlitePreferenceBackend&) = delete;

  // The backend on kPreferencesFileName in a resolved data directory; when the directory could
  // not be resolved, logs why and returns a backend that saves nothing.
  static std::unique_ptr<SqlitePreferenceBackend> InDirectory(const ResolvedDirectory& directory,
                                                              SqlitePreferenceOptions options = {});

  // True when no file could be used: commits then succeed without storing anything.
  bool IsMemoryOnly() const { return db_ == nullptr; }
  const std::filesystem::path& File() const { return file_; }
  // Where an unusable file was moved this time (empty when none was).
  const std::filesystem::path& MovedAsideTo() const { return movedAsideTo_; }

  PrefMap LoadAll() override;
  bool Commit(std::span<const PrefChange> changes, bool durable) override;
  std::string LastError() const override { return lastError_; }
  std::string Location() const override { return file_.string(); }

 private:
  struct MemoryOnlyTag {};
  SqlitePreferenceBackend(MemoryOnlyTag, std::string reason);

  enum class OpenResult { Ok, Broken, Unavailable };
  OpenResult TryOpen(std::string& reason);
  OpenResult LoadRows(std::string& reason);
  bool CreateSchema(std::string& reason);
  void Close(bool checkpoint);
  bool MoveAside(std::string& reason);
  bool Exec(const char* sql);
  // Runs a statement and returns the first column of its first row; SQLITE_OK or the error.
  int QueryText(const char* sql, std::string& out);
  bool Fail(const char* what);

  std::filesystem::path file_;
  SqlitePreferenceOptions options_;
  std::filesystem::path movedAsideTo_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool walMode_ = false;
  PrefMap loaded_;  // read at open, handed over by LoadAll
  std::string lastError_;
};

}  // namespace engine
