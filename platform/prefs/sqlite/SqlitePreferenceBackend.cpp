// DEPENDENCIES: libsqlite3 3.37 or later (STRICT tables, WAL), POSIX rename/stat, the engine log.
// LIMITATIONS: cannot merge two running games' writes (last writer wins); keep unflushed frames through a power cut.
#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Bumped when the table layout changes; a file with another number is not read.
constexpr int kSchemaVersion = 1;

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
    : file_(std::move(file)), options_(options) {
  const std::string directoryError = CreatePrivateDirectories(file_.parent_path());
  if (!directoryError.empty()) {
    LogWarning("Preferences: " + directoryError + "; settings and progress are not saved in this run");
    return;
  }

  std::string reason;
  const OpenResult result = TryOpen(reason);
  if (result == OpenResult::Ok) return;
  if (result == OpenResult::Unavailable) {
    Close(false);
    LogWarning("Preferences: cannot use " + file_.string() + " (" + reason +
               "); settings and progress are not saved in this run");
    return;
  }

  // The file is bad. Keep it for whoever wants to look at it, and start again on a new one.
  Close(false);
  std::string moveError;
  if (!MoveAside(moveError)) {
    LogError("Preferences: " + file_.string() + " is unusable (" + reason + ") and cannot be moved aside (" +
             moveError + "); settings and progress are not saved in this run");
    return;
  }
  std::string freshReason;
  if (TryOpen(freshReason) != OpenResult::Ok) {
    Close(false);
    LogError("Preferences: " + file_.string() + " was unusable (" + reason + ") and was moved to " +
             movedAsideTo_.string() + ", but a new one cannot be created (" + freshReason +
             "); settings and progress are not saved in this run");
    return;
  }
  LogWarning("Preferences: " + file_.string() + " was unusable (" + reason + "); moved it to " +
             movedAsideTo_.string() + " and started with default settings");
}

SqlitePreferenceBackend::SqlitePreferenceBackend(MemoryOnlyTag, std::string reason) {
  LogWarning("Preferences: " + reason + "; settings and progress are not saved in this run");
}

SqlitePreferenceBackend::~SqlitePreferenceBackend() { Close(true); }

std::unique_ptr<SqlitePreferenceBackend> SqlitePreferenceBackend::InDirectory(const ResolvedDirectory& directory,
                                                                              SqlitePreferenceOptions options) {
  if (!directory) {
    return std::unique_ptr<SqlitePreferenceBackend>(new SqlitePreferenceBackend(MemoryOnlyTag{}, directory.error));
  }
  return std::make_unique<SqlitePreferenceBackend>(directory.path / kPreferencesFileName, options);
}

SqlitePreferenceBackend::OpenResult SqlitePreferenceBackend::TryOpen(std::string& reason) {
  const bool existed = PathExists(file_);
  // Anything that goes wrong with a file we have just created is the disk's or the directory's
  // fault, never a reason to move the new file aside.
  const OpenResult broken = existed ? OpenResult::Broken : OpenResult::Unavailable;
  const auto failure = [&](const char* what, int code) {
    reason = std::string(what) + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    return MeansBrokenFile(code) ? broken : OpenResult::Unavailable;
  };
  if (struct stat info {}; existed && (stat(file_.c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
    reason = "cannot open: not a regular file";
    return OpenResult::Broken;
  }

  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    reason = std::string("cannot open: ") + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // An existing file SQLite refuses to open (no read permission, say) is as useless as a
    // corrupt one.
    return existed && (rc == SQLITE_CANTOPEN || MeansBrokenFile(rc)) ? OpenResult::Broken : OpenResult::Unavailable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, options_.openBusyTimeoutMs);

  // Everything is checked before anything is written, so a file that gets moved aside is kept
  // exactly as it was found. quick_check reads every page and checks the structure (without the
  // slower index cross-check of integrity_check); on a store of a few dozen keys it costs
  // nothing noticeable. A file that is not a database at all fails here too.
  std::string check;
  rc = QueryText("PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return failure("unreadable", rc);
  if (check != "ok") {
    reason = "failed the quick check: " + check;
    return broken;
  }

  std::string version;
  std::string objects;
  if ((rc = QueryText("PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = QueryText("SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
    return failure("cannot read the layout", rc);
  }
  const bool fresh = version == "0" && objects == "0";
  if (!fresh && version != std::to_string(kSchemaVersion)) {
    reason = version == "0" ? "not a preference store: it holds other tables"
                            : "layout version " + version + ", this game reads version " +
                                  std::to_string(kSchemaVersion);
    return broken;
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
      reason = std::string("wrong table layout: ") + sqlite3_errmsg(db_);
      return MeansBrokenFile(rc) || (rc & 0xff) == SQLITE_ERROR ? broken : OpenResult::Unavailable;
    }
    const OpenResult loaded = LoadRows(reason);
    return loaded == OpenResult::Broken ? broken : loaded;
  };
  if (!fresh) {
    if (const OpenResult loaded = prepareAndLoad(); loaded != OpenResult::Ok) return loaded;
  }

  // Write-ahead logging: a commit appends to the log, so a process killed in the middle of one
  // leaves the previous state intact, and readers never see half a frame. With synchronous=NORMAL
  // a frame commit usually costs no fsync (only SQLite's automatic checkpoint every thousand
  // pages does); it survives a crash of the game, though not a power cut. Flush
  // makes everything durable with a checkpoint, which fsyncs the log, copies it into the
  // database, fsyncs that, and empties the log. A file that stays in another journal mode (a
  // read-only medium) is still read; it is then written with synchronous=FULL.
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
      case SQLITE_FLOAT: problem = "a real number"; break;
      default: problem = "binary data"; break;
    }
    // Only another program writes such a value. One key is not worth losing the rest for: it
    // reads as its default until the game writes it again.
    if (problem != nullptr) {
      LogWarning("Preferences: " + file_.string() + ": key \"" + key + "\" holds " + problem +
                 ", not an int or a text; it reads as the default");
    }
  }
  const std::string message = sqlite3_errmsg(db_);
  sqlite3_finalize(select);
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
    reason = "rename to " + target.string() + ": " + std::strerror(errno);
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
      reason = "cannot move or remove " + companion.string() + ": " + std::strerror(errno);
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
  if (db_ == nullptr) return true;  // memory only: there is nowhere to fail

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
