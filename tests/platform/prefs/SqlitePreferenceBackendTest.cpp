#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/prefs/Preferences.h"
#include "PrefsTestSupport.h"

namespace {

using engine::Preferences;
using engine::SqlitePreferenceBackend;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a file directly, as another program would.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "") << " in: " << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

// Kills and reaps a child process when a failed assertion leaves the test early.
struct ChildGuard {
  pid_t pid = -1;
  ~ChildGuard() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

class SqlitePreferences : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return tmp_ / "data/zuzod/prefs.sqlite"; }

  // Opens the store and keeps a view of its backend for the checks.
  std::unique_ptr<Preferences> Open(engine::SqlitePreferenceOptions options = {}) {
    auto backend = std::make_unique<SqlitePreferenceBackend>(File(), options);
    backend_ = backend.get();
    return std::make_unique<Preferences>(std::move(backend));
  }

  prefs_test::TempDir tmp_;
  SqlitePreferenceBackend* backend_ = nullptr;
};

TEST_F(SqlitePreferences, ValuesSurviveReopen) {
  const std::string awkwardKey = "it's \"DAGGER\"; DROP TABLE prefs; --";
  {
    prefs_test::LogCapture log;
    auto prefs = Open();
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    EXPECT_FALSE(backend_->IsMemoryOnly());
    prefs->SetInt("max", std::numeric_limits<std::int32_t>::max());
    prefs->SetInt("min", std::numeric_limits<std::int32_t>::min());
    prefs->SetString("number as text", "42");
    prefs->SetString("empty", "");
    prefs->SetString("with zero byte", std::string("a\0b", 3));
    prefs->SetString("unicode", "Çelik bıçak 🔪");
    prefs->SetInt(awkwardKey, 1);
    prefs->SetInt("", 5);
    prefs->CommitFrame();
    prefs->SetInt("max", 123);  // a later frame overwrites
    prefs->CommitFrame();
    prefs->Flush();
    // The checkpoint of Flush has moved everything into the database file.
    const auto wal = std::filesystem::path(File().string() + "-wal");
    EXPECT_TRUE(!std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0);
    prefs->SetString("last frame", "not committed before closing");
  }
  struct stat info {};
  ASSERT_EQ(stat(File().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "the data directory is private";

  prefs_test::LogCapture log;
  auto prefs = Open();
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
  EXPECT_EQ(prefs->GetInt("max"), 123);
  EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(prefs->GetString("number as text"), "42");
  EXPECT_EQ(prefs->GetInt("number as text", -1), -1) << "a text stays a text";
  EXPECT_TRUE(prefs->HasKey("empty"));
  EXPECT_EQ(prefs->GetString("with zero byte"), std::string("a\0b", 3));
  EXPECT_EQ(prefs->GetString("unicode"), "Çelik bıçak 🔪");
  EXPECT_EQ(prefs->GetInt(awkwardKey), 1);
  EXPECT_EQ(prefs->GetInt(""), 5);
  EXPECT_EQ(prefs->GetString("last frame"), "not committed before closing");
}

// A child plays "frames" as fast as it can: each sets every key to the frame number and
// commits. It is killed at moments chosen by a seeded generator, counted in commits it has
// reported, never by the clock. After each kill the store must open cleanly, hold everything
// the child reported as committed, and hold one frame's values in every key.
TEST_F(SqlitePreferences, KilledWriterLeavesAConsistentStore) {
  const std::vector<std::string> intKeys = {"knife_COINS", "HIGHESTSTATE", "STATE_SAVED_POINT", "BOSS_SAVED_STATE"};
  const auto payloadFor = [](std::int32_t frame) {
    // Several pages per commit, so a kill can land in the middle of writing one.
    return std::string(6000, static_cast<char>('a' + frame % 26));
  };
  std::mt19937 random(20261222);
  std::int32_t committed = 0;
  for (int round = 0; round < 10; ++round) {
    const int reportsBeforeKill = static_cast<int>(random() % 40);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(reportsBeforeKill) +
                 " reported commits");
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(channel[0]);
      engine::SetStderrLogging(false);
      Preferences prefs(std::make_unique<SqlitePreferenceBackend>(File()));
      for (std::int32_t frame = prefs.GetInt("frame") + 1;; ++frame) {
        prefs.SetInt("frame", frame);
        for (const std::string& key : intKeys) prefs.SetInt(key, frame);
        prefs.SetString("frame as text", std::to_string(frame));
        prefs.SetString("payload", payloadFor(frame));
        prefs.CommitFrame();
        if (write(channel[1], &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(1);
      }
    }
    ChildGuard guard{child};
    close(channel[1]);
    std::int32_t lastReported = committed;
    for (int i = 0; i < reportsBeforeKill; ++i) {
      ASSERT_EQ(read(channel[0], &lastReported, sizeof lastReported), static_cast<ssize_t>(sizeof lastReported));
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own: " << status;
    close(channel[0]);

    prefs_test::LogCapture log;
    auto prefs = Open();
    EXPECT_TRUE(log.Lines().empty()) << "the store was not reopened cleanly:\n" << log.Dump();
    ASSERT_FALSE(backend_->IsMemoryOnly());
    const std::int32_t frame = prefs->GetInt("frame");
    EXPECT_GE(frame, lastReported) << "a reported commit was lost";
    EXPECT_GE(frame, committed) << "the store went back in time";
    for (const std::string& key : intKeys) EXPECT_EQ(prefs->GetInt(key), frame) << key;
    EXPECT_EQ(prefs->GetString("frame as text", frame == 0 ? "0" : ""), std::to_string(frame));
    EXPECT_EQ(prefs->GetString("payload", frame == 0 ? payloadFor(0) : ""), payloadFor(frame));
    committed = frame;
  }
  EXPECT_GT(committed, 0) << "the writer never committed a frame";
}

TEST_F(SqlitePreferences, BrokenFilesAreMovedAsideAndTheStoreStartsOnDefaults) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    const char* reason;  // part of the log line
  };
  const Case cases[] = {
      {"garbage bytes, with a stale log beside them",
       [](const std::filesystem::path& file) {
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& byte : bytes) byte = static_cast<char>(random());
         WriteFile(file, bytes);
         WriteFile(file.string() + "-wal", bytes.substr(0, 4096));
       },
       "not a database"},
      {"a short text file", [](const std::filesystem::path& file) { WriteFile(file, "not a database\n"); },
       "not a database"},
      {"a damaged page",
       [](const std::filesystem::path& file) {
         {
           Preferences prefs(std::make_unique<SqlitePreferenceBackend>(file));
           for (int i = 0; i < 300; ++i) prefs.SetString("key " + std::to_string(i), std::string(40, 'v'));
         }
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xff';  // page 2's header
         WriteFile(file, bytes);
       },
       ""},
      {"another program's database",
       [](const std::filesystem::path& file) { RunSql(file, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
       "holds other tables"},
      {"a newer layout",
       [](const std::filesystem::path& file) {
         RunSql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT; PRAGMA user_version=2");
       },
       "layout version 2"},
      {"our version with other columns",
       [](const std::filesystem::path& file) {
         RunSql(file, "CREATE TABLE prefs(name TEXT, number INTEGER); PRAGMA user_version=1");
       },
       "wrong table layout"},
      {"a directory in its place", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
       "cannot open"},
  };
  const std::regex asideName(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    c.make(file);
    const bool isDirectory = std::filesystem::is_directory(file);
    const std::string before = isDirectory ? "" : ReadFile(file);

    prefs_test::LogCapture log;
    auto backend = std::make_unique<SqlitePreferenceBackend>(file);
    const SqlitePreferenceBackend* view = backend.get();
    {
      Preferences prefs(std::move(backend));
      ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
      const std::string& line = log.Lines()[0].text;
      const std::filesystem::path aside = view->MovedAsideTo();
      EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
      EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
      EXPECT_EQ(aside.parent_path(), file.parent_path()) << "kept next to the store";
      EXPECT_NE(line.find(file.string()), std::string::npos) << line;
      EXPECT_NE(line.find("moved it to " + aside.string()), std::string::npos) << line;
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      if (!isDirectory) {
        EXPECT_TRUE(ReadFile(aside) == before) << "the old file is kept as it was";
      }
      if (std::string(c.name).find("stale log") != std::string::npos) {
        EXPECT_TRUE(std::filesystem::exists(aside.string() + "-wal")) << "its log moves with it";
      }

      EXPECT_FALSE(view->IsMemoryOnly());
      EXPECT_FALSE(prefs.HasKey("key 1"));
      EXPECT_EQ(prefs.GetInt("STATE_SAVED_POINT", 1), 1);
      prefs.SetInt("STATE_SAVED_POINT", 6);
      prefs.CommitFrame();
    }
    log.Clear();
    Preferences reopened(std::make_unique<SqlitePreferenceBackend>(file));
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    EXPECT_EQ(reopened.GetInt("STATE_SAVED_POINT", 1), 6) << "the fresh file works";
  }
}

TEST_F(SqlitePreferences, ValuesOfOtherTypesReadAsTheDefault) {
  {
    auto prefs = Open();
    prefs->SetInt("kept", 1);
  }
  RunSql(File(), "INSERT INTO prefs VALUES ('real', 1.5), ('blob', x'00ff'), ('huge', 4294967296)");

  prefs_test::LogCapture log;
  auto prefs = Open();
  EXPECT_EQ(log.Lines().size(), 3u) << "one line per unreadable key\n" << log.Dump();
  EXPECT_EQ(prefs->GetInt("kept"), 1) << "the other keys are kept";
  EXPECT_EQ(prefs->GetInt("huge", -1), -1);
  EXPECT_FALSE(prefs->HasKey("real"));
  prefs->SetInt("real", 2);  // the game can still write them
  prefs->Flush();
  EXPECT_TRUE(backend_->MovedAsideTo().empty()) << "a bad value is no reason to move the store aside";
}

// A second process holding the write lock (or a full disk) makes commits fail. This works as
// root too, where permissions would not stop a write.
TEST_F(SqlitePreferences, LockedFileFailsWritesThenRecovers) {
  { auto prefs = Open(); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);

  prefs_test::LogCapture log;
  {
    auto prefs = Open({.busyTimeoutMs = 0});
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    prefs->SetInt("knife_COINS", 30);
    prefs->CommitFrame();
    prefs->SetString("knifeGAMES_DAILY_REWARD_TIME", "12/22/2026 19:15:00");
    prefs->CommitFrame();
    prefs->Flush();
    EXPECT_TRUE(prefs->HasPendingWrites());
    EXPECT_EQ(prefs->GetInt("knife_COINS"), 30);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_NE(log.Lines()[0].text.find("database is locked"), std::string::npos) << log.Dump();

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    prefs->CommitFrame();
    EXPECT_FALSE(prefs->HasPendingWrites());
    ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
    EXPECT_NE(log.Lines()[1].text.find("works again"), std::string::npos) << log.Dump();
  }
  sqlite3_close(other);

  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("knife_COINS"), 30);
  EXPECT_EQ(reopened->GetString("knifeGAMES_DAILY_REWARD_TIME"), "12/22/2026 19:15:00");
}

// When no file can be made, the game runs on memory: one line, then silence.
void ExpectRunsInMemory(const std::filesystem::path& file) {
  prefs_test::LogCapture log;
  auto backend = std::make_unique<SqlitePreferenceBackend>(file);
  EXPECT_TRUE(backend->IsMemoryOnly());
  Preferences prefs(std::move(backend));
  prefs.SetInt("knife_COINS", 5);
  prefs.CommitFrame();
  prefs.Flush();
  EXPECT_EQ(prefs.GetInt("knife_COINS"), 5);
  ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
  EXPECT_NE(log.Lines()[0].text.find("not saved in this run"), std::string::npos) << log.Dump();
}

TEST_F(SqlitePreferences, UnusableDirectoryRunsInMemory) {
  WriteFile(tmp_ / "zuzod", "a file where the directory should be");
  ExpectRunsInMemory(tmp_ / "zuzod/prefs.sqlite");
}

TEST_F(SqlitePreferences, ReadOnlyDirectoryRunsInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from creating the file";
  const std::filesystem::path dir = tmp_ / "zuzod";
  std::filesystem::create_directory(dir);
  std::filesystem::permissions(dir, std::filesystem::perms(0500));
  ExpectRunsInMemory(dir / "prefs.sqlite");
  std::filesystem::permissions(dir, std::filesystem::perms(0700));
}

TEST(SqlitePreferenceBackend, UnresolvedDirectoryRunsInMemory) {
  prefs_test::LogCapture log;
  engine::ResolvedDirectory nowhere;
  nowhere.error = "no directory for the game's files: HOME is unset";
  auto backend = SqlitePreferenceBackend::InDirectory(nowhere);
  EXPECT_TRUE(backend->IsMemoryOnly());
  ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
  EXPECT_NE(log.Lines()[0].text.find("HOME is unset"), std::string::npos) << log.Dump();
}

}  // namespace
