#pragma once
// Depends on: libsqlite3 3.37 or later (STRICT tables, WAL, immutable URIs), POSIX flock/rename/stat, the engine log.
// Cannot: share one store between two running games (the second is refused); keep unflushed frames through a power cut.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The store's file name inside the data directory.
inline constexpr const char* kPreferencesFileName = "prefs.sqlite";
// Beside it, the file whose advisory lock says a running game uses the store.
inline constexpr const char* kPreferencesLockSuffix = ".lock";

struct SqlitePreferenceOptions {
  // How long a commit waits for another process holding the file's write lock before it fails
  // and is retried at the next commit. The frame waits with it, so keep it short.
  int busyTimeoutMs = 100;
  // The same wait while opening, when SQLite may have to recover the log of a crashed run.
  int openBusyTimeoutMs = 2000;
  // The user's runtime folder ($XDG_RUNTIME_DIR when unset here; empty after that: none), where
  // a lock named after the store holds even when the store's own folder takes no lock file.
  std::optional<std::filesystem::path> runtimeFolder;
};

// Keeps the preferences in one SQLite file (table prefs: key TEXT, value INTEGER or TEXT).
// Opening takes exclusive advisory locks first: on "<file>.lock", on the store file itself and
// on a lock named after the store in the user's runtime folder, each where it can be had (a
// read-only folder takes no lock file, yet its store and the runtime folder still lock). While
// another process holds any of them nothing is read or written (HeldByAnotherGame) and the
// program says the game is already running. Then, in this order:
// - a file SQLite proves broken (not a database, a failed quick check, a page it cannot read) is
//   renamed aside ("<file>.corrupt-YYYYMMDD-HHMMSS", with its -wal/-shm) and a fresh one made;
// - a database that is not a store of this game (a later layout version, written by a newer
//   game, or tables of another program) is left exactly as it is, and nothing is saved in this
//   run: a downgrade must not cost the player the progress the newer game keeps;
// - a file that can be read but not written (a read-only mount or folder, a full disk) is read,
//   by a read-only or, failing that, an immutable open; commits then fail until writing works
//   again, checked with a few system calls at each commit, and the first one that can write
//   reopens the file and stores everything kept in memory (OpenedReadOnly);
// - a file that cannot be read at all (permissions) is left exactly as it is, and nothing is
//   saved in this run, so the progress in it is not overwritten from a game that never saw it;
// - a file that cannot be created (a read-only folder) is handled like a read-only store with
//   nothing in it; a new file that cannot be given its table (a full disk) is removed again, so
//   that only a store with something in it is ever left on the disk.
// Each case is one log line; a zero-length file (never one the game leaves) is one line too, and
// then taken as fresh. Never throws.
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

  // True when nothing is saved in this run: commits then succeed without storing anything.
  bool IsMemoryOnly() const { return state_ == State::MemoryOnly || state_ == State::HeldElsewhere; }
  // True while the values were read but cannot be written yet (see the class comment).
  bool IsReadOnly() const { return state_ == State::ReadOnly; }
  // True when another running process holds the store's lock: nothing was read, and commits
  // fail. The caller is expected to stop (the game is already running); it logs nothing itself.
  bool HeldByAnotherGame() const { return state_ == State::HeldElsewhere; }
  const std::filesystem::path& File() const { return file_; }
  std::filesystem::path LockFile() const;
  // Where an unusable file was moved this time (empty when none was).
  const std::filesystem::path& MovedAsideTo() const { return movedAsideTo_; }

  PrefMap LoadAll() override;
  bool Commit(std::span<const PrefChange> changes, bool durable) override;
  std::string LastError() const override { return lastError_; }
  std::string Location() const override { return file_.string(); }
  bool OpenedReadOnly() const override { return openedReadOnly_; }

 private:
  struct MemoryOnlyTag {};
  SqlitePreferenceBackend(MemoryOnlyTag, std::string reason);

  enum class State { Writable, ReadOnly, MemoryOnly, HeldElsewhere };
  // How a connection is opened: for writing; for reading, with SQLite's usual locks and log;
  // or immutable, reading the database file alone (for a medium where even the log's index
  // cannot be made).
  enum class Access { ReadWrite, ReadOnly, Immutable };
  enum class OpenResult { Ok, Broken, Foreign, Unavailable };
  enum class LockResult { Held, HeldElsewhere, Unavailable };

  void Open(bool existed);
  bool ReadWithoutWriting(const std::string& writeReason);
  void StartAgainAside(const std::string& reason);
  LockResult TakeLock();
  // Takes the lock on `path` into `fd` (kept open while the store is); creates it if `create`.
  static LockResult LockOne(const std::filesystem::path& path, bool create, int& fd);
  std::filesystem::path RuntimeLockFile() const;
  // Removes the file this run just created and could not give its table, with what SQLite made
  // beside it. Only called where the file did not exist before the attempt.
  void ForgetNewFile();
  void LeaveAlone(const std::string& reason);
  OpenResult TryOpen(Access access, std::string& reason);
  OpenResult LoadRows(std::string& reason);
  bool CreateSchema(std::string& reason);
  // The errno that stops writing into the store's folder and file (EROFS, EACCES, ENOSPC), or 0.
  int WriteBlocked() const;
  bool TryToWriteAgain();
  std::string ImmutableUri() const;
  void Close(bool checkpoint);
  bool MoveAside(std::string& reason);
  bool Exec(const char* sql);
  // Runs a statement and returns the first column of its first row; SQLITE_OK or the error.
  int QueryText(const char* sql, std::string& out);
  bool Fail(const char* what);

  std::filesystem::path file_;
  std::filesystem::path directory_;
  SqlitePreferenceOptions options_;
  std::filesystem::path movedAsideTo_;
  State state_ = State::MemoryOnly;
  bool openedReadOnly_ = false;
  int lockFd_ = -1;         // holds the lock file's advisory lock while open
  int storeLockFd_ = -1;    // the same on the store file itself (closed only after SQLite's own)
  int runtimeLockFd_ = -1;  // the same in the runtime folder
  int retryWait_ = 0;       // commits to let pass before the next attempt to reopen for writing
  int retryPause_ = 1;      // the next wait after a failed attempt; doubles up to a limit
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool walMode_ = false;
  bool quietLoad_ = false;  // a reopen reads the rows again without reporting them again
  PrefMap loaded_;          // read at open, handed over by LoadAll
  std::string lastError_;
};

}  // namespace engine
