// DEPENDENCIES: libsqlite3 3.37 or later (STRICT tables, WAL), POSIX rename/stat, the engine log.
// LIMITATIONS: cannot merge two running games' writes (last writer wins); keep unflushed frames through a power cut.
#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Bumped when the table layout changes; a file with another number is not read.
constexpr int kSchemaVersion = 1;

// The most commits a store that cannot be written lets pass between two attempts to reopen it
// once its folder looks writable again (about ten seconds of frames).
constexpr int kLongestRetryPause = 600;

// More keys than the game ever writes (its own are a few dozen, one a knife of the collection).
constexpr std::size_t kUnusuallyManyKeys = 10000;

// Files SQLite keeps beside the database: the write-ahead log, its index, a rollback journal.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool PathExists(const std::filesystem::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

// Codes that mean the file itself is bad, as opposed to the disk, a lock or the memory.
bool MeansBrokenFile(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Steps a statement that returns no rows and rewinds it for the next use.
int StepOnce(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc;
}

// A path in a log line, quoted and with its control characters escaped, so that a folder name
// with a newline or an escape sequence cannot forge or garble lines.
std::string Shown(const std::filesystem::path& path) { return QuoteForLog(path.string(), 4096); }

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

SqlitePreferenceBackend::SqlitePreferenceBackend(std::filesystem::path file, SqlitePreferenceOptions options)
    : file_(std::move(file)), directory_(file_.parent_path()), options_(options) {
  const std::string directoryError = CreatePrivateDirectories(directory_);
  if (!directoryError.empty()) {
    LogWarning("Preferences: " + directoryError + "; settings and progress are not saved in this run");
    return;
  }
  // The lock comes before anything is read, so two games never both play on one store. It is
  // released by the kernel when a game dies, so a crash never leaves a store locked.
  if (TakeLock() == LockResult::HeldElsewhere) {
    state_ = State::HeldElsewhere;
    lastError_ = "another running game uses it";
    return;
  }

  struct stat info {};
  const bool existed = lstat(file_.c_str(), &info) == 0;
  if (const int error = errno; !existed && error != ENOENT) {
    // A folder we may not look into may well hold a store: it must not be written over.
    LogWarning("Preferences: cannot look at " + Shown(file_) + " (" + std::strerror(error) +
               "); it is left as it is, and settings and progress are not saved in this run");
    return;
  }
  if (existed && stat(file_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
    // SQLite reads an empty file as an empty database; the game itself never leaves one.
    LogWarning("Preferences: " + Shown(file_) +
               " is empty (0 bytes), which is not a store the game wrote; it starts with default settings");
  }
  Open(existed);
}

SqlitePreferenceBackend::SqlitePreferenceBackend(MemoryOnlyTag, std::string reason) {
  LogWarning("Preferences: " + reason + "; settings and progress are not saved in this run");
}

SqlitePreferenceBackend::~SqlitePreferenceBackend() {
  Close(true);
  // Only now that nothing more is written; the store's own descriptor after SQLite's, as closing
  // any descriptor of a file drops the process's POSIX locks on it.
  // The runtime folder's lock goes with its game (the folder would fill up with one a store
  // otherwise); a game that opened it meanwhile sees it gone and takes a new one (TakeLock).
  if (runtimeLockFd_ >= 0) unlink(RuntimeLockFile().c_str());
  for (const int fd : {lockFd_, storeLockFd_, runtimeLockFd_})
    if (fd >= 0) close(fd);
}

std::unique_ptr<SqlitePreferenceBackend> SqlitePreferenceBackend::InDirectory(const ResolvedDirectory& directory,
                                                                              SqlitePreferenceOptions options) {
  if (!directory) {
    return std::unique_ptr<SqlitePreferenceBackend>(new SqlitePreferenceBackend(MemoryOnlyTag{}, directory.error));
  }
  return std::make_unique<SqlitePreferenceBackend>(directory.path / kPreferencesFileName, options);
}

std::filesystem::path SqlitePreferenceBackend::LockFile() const { return WithSuffix(file_, kPreferencesLockSuffix); }

SqlitePreferenceBackend::LockResult SqlitePreferenceBackend::LockOne(const std::filesystem::path& path, bool create,
                                                                     int& fd) {
  int opened = create ? open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600) : -1;
  // On a read-only medium an existing lock file still locks. O_NONBLOCK: a pipe in the store's
  // place must not hold the start up.
  if (opened < 0) opened = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (opened < 0) return LockResult::Unavailable;
  struct stat info {};
  if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(opened);
    return LockResult::Unavailable;
  }
  if (flock(opened, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(opened);
    // A file system without locks (ENOLCK) cannot tell; the game then runs as it did before.
    return error == EWOULDBLOCK ? LockResult::HeldElsewhere : LockResult::Unavailable;
  }
  fd = opened;
  return LockResult::Held;
}

std::filesystem::path SqlitePreferenceBackend::RuntimeLockFile() const {
  std::filesystem::path folder;
  if (options_.runtimeFolder) {
    folder = *options_.runtimeFolder;
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    folder = runtime;
  }
  if (folder.empty()) return {};
  // Named after where the store is, links followed, so every game that reaches this store by
  // any path meets the same lock (FNV-1a: short, and the same in every build).
  std::error_code error;
  const std::filesystem::path where = std::filesystem::weakly_canonical(file_, error);
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : (error ? file_ : where).string())
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "store-%016llx.lock", static_cast<unsigned long long>(hash));
  return folder / "zuzod" / name;
}

SqlitePreferenceBackend::LockResult SqlitePreferenceBackend::TakeLock() {
  // Every lock that can be had is taken, so two games meet on at least one of them whatever each
  // could make: the lock file beside the store, the store itself, the runtime folder's lock.
  bool held = false;
  const auto take = [&](const std::filesystem::path& path, bool create, int& fd) {
    if (fd >= 0) return true;
    const LockResult result = LockOne(path, create, fd);
    held = held || result == LockResult::Held;
    return result != LockResult::HeldElsewhere;
  };
  if (!take(LockFile(), true, lockFd_) || !take(file_, false, storeLockFd_)) return LockResult::HeldElsewhere;
  if (const std::filesystem::path runtime = RuntimeLockFile(); !runtime.empty()) {
    if (CreatePrivateDirectories(runtime.parent_path()).empty()) {
      // The lock counts only while its file is still the one of that name: the game before may
      // have removed it between our open and our lock.
      for (int attempt = 0; attempt < 3 && runtimeLockFd_ < 0; ++attempt) {
        if (!take(runtime, true, runtimeLockFd_)) return LockResult::HeldElsewhere;
        struct stat opened {};
        struct stat named {};
        if (runtimeLockFd_ >= 0 && fstat(runtimeLockFd_, &opened) == 0 &&
            (stat(runtime.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)) {
          close(runtimeLockFd_);
          runtimeLockFd_ = -1;
        }
      }
    }
  }
  return held ? LockResult::Held : LockResult::Unavailable;
}

void SqlitePreferenceBackend::ForgetNewFile() {
  struct stat info {};
  if (lstat(file_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  unlink(file_.c_str());
  for (const char* suffix : kCompanionSuffixes) unlink(WithSuffix(file_, suffix).c_str());
}

void SqlitePreferenceBackend::LeaveAlone(const std::string& reason) {
  state_ = State::MemoryOnly;
  lastError_ = reason;
  LogWarning("Preferences: " + Shown(file_) + " " + reason +
             "; it is left as it is, and settings and progress are not saved in this run");
}

void SqlitePreferenceBackend::Open(bool existed) {
  std::string reason;
  switch (TryOpen(Access::ReadWrite, reason)) {
    case OpenResult::Ok:
      state_ = State::Writable;
      return;
    case OpenResult::Broken:
      Close(false);
      StartAgainAside(reason);
      return;
    case OpenResult::Foreign:
      Close(false);
      LeaveAlone(reason);
      return;
    case OpenResult::Unavailable:
      Close(false);
      break;
  }
  if (!existed) {
    ForgetNewFile();
    if (const int blocked = WriteBlocked(); blocked != 0) {
      // Nothing to read, so defaults are all there is: they are kept in memory and saved as
      // soon as the folder takes a file.
      state_ = State::ReadOnly;
      openedReadOnly_ = true;
      lastError_ = std::string("cannot create the file: ") + std::strerror(blocked);
      LogWarning("Preferences: cannot create " + Shown(file_) + " (" + std::strerror(blocked) +
                 "); play goes on in memory, and saving starts as soon as writing works");
      return;
    }
  } else if (ReadWithoutWriting(reason)) {
    return;
  }
  LogWarning("Preferences: cannot use " + Shown(file_) + " (" + reason +
             "); settings and progress are not saved in this run");
}

bool SqlitePreferenceBackend::ReadWithoutWriting(const std::string& writeReason) {
  // A file we may not even read holds progress we cannot see: it is left exactly as it is, and
  // nothing is written over it from a game that started without it.
  if (const int fd = open(file_.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    close(fd);
  } else {
    const int error = errno;
    LogWarning("Preferences: cannot read " + Shown(file_) + " (" + std::strerror(error) +
               "); it is left as it is, and settings and progress are not saved in this run");
    return true;
  }

  const int blocked = WriteBlocked();
  const std::string why = blocked != 0 ? std::strerror(blocked) : writeReason;
  // Without frames in the log the database file alone holds everything, and an immutable open
  // reads it without making anything beside it: a log index made by a read-only open would take
  // the read-only file's permissions and keep the store from being written once the file is
  // writable again. A killed run's log needs SQLite's usual read, which uses the index it left.
  struct stat log {};
  const bool logHasFrames = stat(WithSuffix(file_, "-wal").c_str(), &log) == 0 && log.st_size > 0;
  static constexpr Access kWithLog[] = {Access::ReadOnly, Access::Immutable};
  static constexpr Access kFileAlone[] = {Access::Immutable};
  for (const Access access : logHasFrames ? std::span<const Access>(kWithLog) : std::span<const Access>(kFileAlone)) {
    std::string reason;
    const OpenResult result = TryOpen(access, reason);
    Close(false);
    if (result == OpenResult::Broken) {
      StartAgainAside(reason);
      return true;
    }
    if (result == OpenResult::Foreign) {
      LeaveAlone(reason);
      return true;
    }
    if (result != OpenResult::Ok) continue;
    state_ = State::ReadOnly;
    openedReadOnly_ = true;
    lastError_ = why;
    std::string line = "Preferences: " + Shown(file_) + " cannot be written (" + why +
                       "); its saved progress is read, changes are kept in memory, and saving resumes as soon as "
                       "writing works";
    // An immutable open reads the database file alone: frames a killed run left in the log stay
    // there until the store can be written, when SQLite recovers them.
    if (access == Access::Immutable && logHasFrames) {
      line += " (the last moments of the previous run, still in its log, cannot be read until then)";
    }
    LogWarning(line);
    return true;
  }
  return false;
}

void SqlitePreferenceBackend::StartAgainAside(const std::string& reason) {
  // The file is bad. Keep it for whoever wants to look at it, and start again on a new one.
  std::string moveError;
  if (!MoveAside(moveError)) {
    LogError("Preferences: " + Shown(file_) + " is unusable (" + reason + ") and cannot be moved aside (" + moveError +
             "); settings and progress are not saved in this run");
    return;
  }
  std::string freshReason;
  if (TryOpen(Access::ReadWrite, freshReason) != OpenResult::Ok) {
    Close(false);
    ForgetNewFile();
    LogError("Preferences: " + Shown(file_) + " was unusable (" + reason + ") and was moved to " +
             Shown(movedAsideTo_) + ", but a new one cannot be created (" + freshReason +
             "); settings and progress are not saved in this run");
    return;
  }
  state_ = State::Writable;
  LogWarning("Preferences: " + Shown(file_) + " was unusable (" + reason + "); moved it to " + Shown(movedAsideTo_) +
             " and started with default settings");
}

int SqlitePreferenceBackend::WriteBlocked() const {
  // System calls only: this runs at every commit while the store cannot be written.
  if (access(directory_.c_str(), W_OK) != 0) return errno;
  if (access(file_.c_str(), W_OK) != 0 && errno != ENOENT) return errno;
  struct statvfs disk {};
  if (statvfs(directory_.c_str(), &disk) == 0 && (geteuid() == 0 ? disk.f_bfree : disk.f_bavail) == 0) return ENOSPC;
  return 0;
}

bool SqlitePreferenceBackend::TryToWriteAgain() {
  if (retryWait_ > 0) {
    --retryWait_;
    return false;
  }
  if (WriteBlocked() != 0) return false;
  // The folder takes writes: take the lock if the medium did not let us before, then open for
  // writing. A failure here despite a writable folder (a disk with a few blocks left, a file
  // that went bad) waits longer and longer before the next full attempt.
  const bool existed = PathExists(file_);
  const auto failed = [&](std::string reason) {
    Close(false);
    if (!existed) ForgetNewFile();
    lastError_ = std::move(reason);
    retryWait_ = retryPause_;
    retryPause_ = std::min(retryPause_ * 2, kLongestRetryPause);
    return false;
  };
  if (lockFd_ < 0 && TakeLock() == LockResult::HeldElsewhere) return failed("another running game uses it");
  std::string reason;
  quietLoad_ = true;  // what it holds was read and reported at the start
  const OpenResult result = TryOpen(Access::ReadWrite, reason);
  quietLoad_ = false;
  if (result != OpenResult::Ok) return failed(reason);
  // A store made meanwhile by nobody else (the lock says so) is ours to lock too.
  if (storeLockFd_ < 0) LockOne(file_, false, storeLockFd_);
  loaded_.clear();
  state_ = State::Writable;
  retryPause_ = 1;
  return true;
}

std::string SqlitePreferenceBackend::ImmutableUri() const {
  // Every byte but the unreserved ones and the slashes is percent-encoded, so a folder name
  // with '?', '#' or '%' cannot change what SQLite opens.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : file_.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  return uri + "?immutable=1";
}

SqlitePreferenceBackend::OpenResult SqlitePreferenceBackend::TryOpen(Access access, std::string& reason) {
  const bool existed = PathExists(file_);
  // Anything that goes wrong with a file we have just created is the disk's or the directory's
  // fault, never a reason to move the new file aside.
  const OpenResult broken = existed ? OpenResult::Broken : OpenResult::Unavailable;
  const auto failure = [&](const char* what, int code) {
    reason = std::string(what) + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    return MeansBrokenFile(code) ? broken : OpenResult::Unavailable;
  };
  if (struct stat info{}; existed && (stat(file_.c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
    reason = "cannot open: not a regular file";
    return OpenResult::Broken;
  }

  int rc = SQLITE_OK;
  switch (access) {
    case Access::ReadWrite:
      rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
      break;
    case Access::ReadOnly:
      rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
      break;
    case Access::Immutable:
      rc = sqlite3_open_v2(ImmutableUri().c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                           nullptr);
      break;
  }
  if (rc != SQLITE_OK) {
    reason = std::string("cannot open: ") + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // A file SQLite cannot open (no permission, a read-only folder) is not proved broken.
    return existed && MeansBrokenFile(rc) ? OpenResult::Broken : OpenResult::Unavailable;
  }
  sqlite3_extended_result_codes(db_, 1);
  // The player's progress is theirs alone; SQLite makes its log and index with the same mode.
  if (!existed && access == Access::ReadWrite) chmod(file_.c_str(), 0600);
  sqlite3_busy_timeout(db_, options_.openBusyTimeoutMs);
  // SQLite falls back to reading a file it may not write; that is the read-only case.
  if (access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    return OpenResult::Unavailable;
  }

  // Everything is checked before anything is written, so a file that gets moved aside is kept
  // exactly as it was found. quick_check reads every page and checks the structure (without the
  // slower index cross-check of integrity_check); on a store of a few dozen keys it costs
  // nothing noticeable. A file that is not a database at all fails here too.
  std::string check;
  rc = QueryText("PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return failure("unreadable", rc);
  if (check != "ok") {
    reason = "failed the quick check: " + EscapeForLog(check, 200);  // its rows, on one line
    return broken;
  }

  std::string version;
  std::string objects;
  if ((rc = QueryText("PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = QueryText("SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
    return failure("cannot read the layout", rc);
  }
  const bool fresh = version == "0" && objects == "0";
  // A database SQLite reads well but that is not this game's store is not broken: it is kept
  // for the game that wrote it (a newer one, after a downgrade) or the program it belongs to.
  if (!fresh && version != std::to_string(kSchemaVersion)) {
    if (version == "0") {
      reason = "is not a store of the game (it holds other tables)";
    } else {
      char* end = nullptr;
      const long long number = std::strtoll(version.c_str(), &end, 10);
      reason = number > kSchemaVersion
                   ? "was written by a newer version of the game (layout version " + version +
                         "; this one reads version " + std::to_string(kSchemaVersion) + ")"
                   : "has layout version " + version + ", which this game does not read (it reads " +
                         std::to_string(kSchemaVersion) + ")";
    }
    return OpenResult::Foreign;
  }

  // The statements that commits use; preparing them also proves the table has the right columns
  // and a unique key. A file of ours is read completely before anything is changed in it.
  const auto prepareAndLoad = [&]() {
    const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
      rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
      return rc == SQLITE_OK;
    };
    if (!prepare("BEGIN IMMEDIATE", &begin_) || !prepare("COMMIT", &commit_) || !prepare("ROLLBACK", &rollback_)) {
      return failure("cannot prepare", rc);
    }
    if (!prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert_)) {
      if (MeansBrokenFile(rc)) return failure("cannot prepare", rc);
      reason = std::string("is not a store of the game (wrong table layout: ") + sqlite3_errmsg(db_) + ")";
      return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Foreign : OpenResult::Unavailable;
    }
    const OpenResult loaded = LoadRows(reason);
    return loaded == OpenResult::Broken ? broken : loaded;
  };
  if (!fresh) {
    if (const OpenResult loaded = prepareAndLoad(); loaded != OpenResult::Ok) return loaded;
  }
  if (access != Access::ReadWrite) {
    if (fresh) loaded_.clear();  // nothing stored yet
    return OpenResult::Ok;
  }

  // Write-ahead logging: a commit appends to the log, so a process killed in the middle of one
  // leaves the previous state intact, and readers never see half a frame. With synchronous=NORMAL
  // a frame commit usually costs no fsync (only SQLite's automatic checkpoint every thousand
  // pages does); it survives a crash of the game, though not a power cut. Flush
  // makes everything durable with a checkpoint, which fsyncs the log, copies it into the
  // database, fsyncs that, and empties the log. A file that stays in another journal mode (a
  // medium without shared memory) is still used; it is then written with synchronous=FULL.
  std::string mode;
  rc = QueryText("PRAGMA journal_mode=WAL", mode);
  if (MeansBrokenFile(rc)) return failure("cannot read", rc);
  walMode_ = rc == SQLITE_OK && mode == "wal";
  if (!Exec(walMode_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) {
    return failure("cannot set up", sqlite3_errcode(db_));
  }
  if (fresh) {
    if (!CreateSchema(reason)) return OpenResult::Unavailable;
    if (const OpenResult loaded = prepareAndLoad(); loaded != OpenResult::Ok) return loaded;
  }
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  return OpenResult::Ok;
}

int SqlitePreferenceBackend::QueryText(const char* sql, std::string& out) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    out = text != nullptr ? text : "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

bool SqlitePreferenceBackend::CreateSchema(std::string& reason) {
  // STRICT with a column of type ANY keeps exactly the storage class we bind: an int stays an
  // integer and a text that looks like a number stays a text.
  const std::string setVersion = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
  const bool created =
      Exec("BEGIN IMMEDIATE") &&
      Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID") &&
      Exec(setVersion.c_str()) && Exec("COMMIT");
  if (!created) {
    reason = std::string("cannot create the table: ") + sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  }
  return created;
}

SqlitePreferenceBackend::OpenResult SqlitePreferenceBackend::LoadRows(std::string& reason) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    reason = std::string("wrong table layout: ") + sqlite3_errmsg(db_);
    return OpenResult::Broken;
  }
  loaded_.clear();
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    const char* problem = nullptr;
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(select, 1);
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
          problem = "an integer outside the 32-bit range";
        } else {
          loaded_.insert_or_assign(std::move(key), static_cast<std::int32_t>(number));
        }
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, 1));
        loaded_.insert_or_assign(std::move(key), std::string(text != nullptr ? text : "", size));
        break;
      }
      case SQLITE_FLOAT:
        problem = "a real number";
        break;
      default:
        problem = "binary data";
        break;
    }
    // Only another program writes such a value. One key is not worth losing the rest for: it
    // reads as its default until the game writes it again.
    if (problem != nullptr && !quietLoad_) {
      LogWarning("Preferences: " + Shown(file_) + ": key " + QuoteForLog(key) + " holds " + problem +
                 ", not an int or a text; it reads as the default");
    }
  }
  const std::string message = sqlite3_errmsg(db_);
  sqlite3_finalize(select);
  // The game writes a few hundred keys at most: a store of many more was filled by something
  // else, and the player should know why the start is slow and heavy.
  if (rc == SQLITE_DONE && loaded_.size() > kUnusuallyManyKeys && !quietLoad_) {
    LogWarning("Preferences: " + Shown(file_) + " holds " + std::to_string(loaded_.size()) +
               " keys, far more than the game writes (" + std::to_string(kUnusuallyManyKeys) +
               " at most); starting takes longer and more memory until the extra keys are removed");
  }
  if (rc != SQLITE_DONE) {
    loaded_.clear();
    reason = "cannot read: " + message;
    return MeansBrokenFile(rc) ? OpenResult::Broken : OpenResult::Unavailable;
  }
  return OpenResult::Ok;
}

void SqlitePreferenceBackend::Close(bool checkpoint) {
  for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_ == nullptr) return;
  // A file about to be moved aside is left exactly as it is: closing would otherwise copy its
  // log into it.
  if (!checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db_);
  db_ = nullptr;
  walMode_ = false;
}

bool SqlitePreferenceBackend::MoveAside(std::string& reason) {
  const std::filesystem::path stem = WithSuffix(file_, ".corrupt-" + LocalTimestamp());
  std::filesystem::path target = stem;
  for (int n = 2; PathExists(target) || PathExists(WithSuffix(target, "-wal")); ++n) {
    std::string suffix = "-";  // built up in steps: GCC 12 misreports "-" + to_string(n)
    suffix += std::to_string(n);
    target = WithSuffix(stem, suffix);
  }
  if (std::rename(file_.c_str(), target.c_str()) != 0) {
    reason = "rename to " + Shown(target) + ": " + std::strerror(errno);
    return false;
  }
  movedAsideTo_ = target;
  for (const char* suffix : kCompanionSuffixes) {
    const std::filesystem::path companion = WithSuffix(file_, suffix);
    if (!PathExists(companion)) continue;
    if (std::rename(companion.c_str(), WithSuffix(target, suffix).c_str()) == 0) continue;
    // A log left behind would be replayed into the new file; it must not survive under the old
    // name.
    if (std::remove(companion.c_str()) != 0) {
      reason = "cannot move or remove " + Shown(companion) + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool SqlitePreferenceBackend::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqlitePreferenceBackend::Fail(const char* what) {
  lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) StepOnce(rollback_);
  return false;
}

PrefMap SqlitePreferenceBackend::LoadAll() { return std::exchange(loaded_, {}); }

bool SqlitePreferenceBackend::Commit(std::span<const PrefChange> changes, bool durable) {
  switch (state_) {
    case State::MemoryOnly:
      return true;  // there is nowhere to fail
    case State::HeldElsewhere:
      return false;
    case State::ReadOnly:
      if (!TryToWriteAgain()) return false;
      break;
    case State::Writable:
      break;
  }

  if (!changes.empty()) {
    if (StepOnce(begin_) != SQLITE_DONE) return Fail("cannot start a transaction");
    for (const PrefChange& change : changes) {
      // Keys and values are bound, never spliced into SQL. SQLITE_STATIC: the views outlive the
      // step, and the statement is reset before returning.
      // An empty view may carry a null pointer, which would bind NULL instead of "".
      const char* key = change.key.empty() ? "" : change.key.data();
      sqlite3_bind_text(upsert_, 1, key, static_cast<int>(change.key.size()), SQLITE_STATIC);
      if (const auto* number = std::get_if<std::int32_t>(change.value)) {
        sqlite3_bind_int(upsert_, 2, *number);
      } else {
        const std::string& text = std::get<std::string>(*change.value);
        sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
      const int rc = StepOnce(upsert_);
      sqlite3_clear_bindings(upsert_);
      if (rc != SQLITE_DONE) return Fail("cannot write");
    }
    if (StepOnce(commit_) != SQLITE_DONE) return Fail("cannot commit");
  }

  if (durable && walMode_) {
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK) return Fail("cannot sync to disk");
  }
  return true;
}

}  // namespace engine
