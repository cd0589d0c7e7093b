/*
 * Runs the preference store against real files: a test writes, damages, locks or blocks the store,
 * opens Preferences over a SqlitePreferenceBackend, then compares the values, the backend's
 * reported state and the log lines. Saving happens at CommitFrame, Flush or destruction, and a
 * store still open refuses a second opener, so the inner scopes that close a store before it is
 * reopened carry meaning. A LogCapture must exist before the backend it watches, since opening
 * already logs. Bodies that depend on permissions or mounts go through RUN_ISOLATED_OR_SKIP, and
 * the shared Expect helpers check the read, wait and recover sequence for several causes.
 */
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "PrefsTestSupport.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace {

using testfiles::ReadFile;
using testfiles::WriteFile;

using engine::Preferences;
using engine::SqlitePreferenceBackend;
using testing_support::Isolation;

// Runs SQL on a file directly, as another program would.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, so this also makes new databases. A failed ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "") << " in: " << sql;
  // The error text is allocated by SQLite and must go back through sqlite3_free, which accepts the
  // null left by a successful run.
  sqlite3_free(error);
  // Closing here completes the file on disk, so a caller may read its bytes or open the store on
  // it right after.
  sqlite3_close(db);
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// directory and no store in it.
class SqlitePreferences : public ::testing::Test {
 protected:
  // Neither data nor zuzod exists at first. The backend has to create both, which is how the tests
  // can check the mode of the folder it makes.
  std::filesystem::path File() const { return tmp_ / "data/zuzod/prefs.sqlite"; }

  // Opens the store and keeps a view of its backend for the checks.
  std::unique_ptr<Preferences> Open(engine::SqlitePreferenceOptions options = {}) {
    auto backend = std::make_unique<SqlitePreferenceBackend>(File(), options);
    // The raw pointer has to be taken before the move empties the unique_ptr. It refers to the
    // latest store opened here and dangles once the returned Preferences is destroyed.
    backend_ = backend.get();
    return std::make_unique<Preferences>(std::move(backend));
  }

  prefs_test::TempDir tmp_;
  // Not owned: the Preferences returned by Open owns the backend. Use it only while that object
  // lives.
  SqlitePreferenceBackend* backend_ = nullptr;
};

// One store is written over two committed frames plus an uncommitted rest, closed, and read by a
// second one. Only the file can carry the values across, because the first Preferences and its
// cache are gone by then.
TEST_F(SqlitePreferences, ValuesSurviveReopen) {
  // Quotes, a semicolon and a comment mark would break or change a statement that had the key
  // pasted into its text; a bound parameter stores it as plain data.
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
    // The explicit length 3 keeps the zero byte and the b; built from the literal alone, the
    // string would end after the a.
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
    // Either outcome proves the checkpoint: the log is gone, or it was cut to zero length. A
    // checkpoint that copies the pages but leaves the log at its old size would fail here.
    EXPECT_TRUE(!std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0);
    // No CommitFrame follows, so this value reaches the file only if destroying the Preferences at
    // the end of the block saves what is still pending.
    prefs->SetString("last frame", "not committed before closing");
  }
  struct stat info {};
  // The mask below drops the file type bits that st_mode also carries, leaving the permission bits
  // alone.
  ASSERT_EQ(stat(File().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "the data directory is private";

  prefs_test::LogCapture log;
  auto prefs = Open();
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
  EXPECT_EQ(prefs->GetInt("max"), 123);
  EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(prefs->GetString("number as text"), "42");
  // The default -1 tells the two wrong results apart: a conversion would give 42, and a lost type
  // check could give 0.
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
  // A frame's payload can be recomputed from its number alone, so the parent needs no copy of what
  // the child wrote. Frame 27 gives 6000 times 'b', as 27 % 26 is 1.
  const auto payloadFor = [](std::int32_t frame) {
    // Several pages per commit, so a kill can land in the middle of writing one.
    return std::string(6000, static_cast<char>('a' + frame % 26));
  };
  // The fixed seed repeats the same kill counts on each run, from 0 to 39 reports. With 0 the
  // child may die before its first commit, or even before it has opened the store.
  std::mt19937 random(20261222);
  // The highest frame seen after the previous round. The rounds share one file, so it is a lower
  // bound for the next round too.
  std::int32_t committed = 0;
  for (int round = 0; round < 10; ++round) {
    const int reportsBeforeKill = static_cast<int>(random() % 40);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(reportsBeforeKill) +
                 " reported commits");
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not leave this branch, or two processes would run the rest of the tests. The
    // loop has no end condition; only _exit or the kill stops it.
    if (child == 0) {
      // With its copy of the read end closed, the child gets a failed write or SIGPIPE if the
      // parent goes away, instead of blocking on a full pipe that nobody empties.
      close(channel[0]);
      engine::SetStderrLogging(false);
      Preferences prefs(std::make_unique<SqlitePreferenceBackend>(File()));
      // Numbering goes on from the stored frame: a new store reads 0 and starts at 1, and a store
      // left at 57 continues with 58. The parent can therefore demand that the number does not
      // drop between rounds.
      for (std::int32_t frame = prefs.GetInt("frame") + 1;; ++frame) {
        prefs.SetInt("frame", frame);
        for (const std::string& key : intKeys) prefs.SetInt(key, frame);
        prefs.SetString("frame as text", std::to_string(frame));
        prefs.SetString("payload", payloadFor(frame));
        prefs.CommitFrame();
        // The report is sent only after CommitFrame has returned, so a number in the pipe stands
        // for a finished commit. Swapping the two would let the parent expect frames that were not
        // yet saved.
        if (write(channel[1], &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(1);
      }
    }
    // The ASSERTs below can leave the test while the child is still running, so the guard holds
    // its pid until then. Release comes after waitpid, because a reaped pid may be given to
    // another process.
    testing_support::ChildGuard guard{child};
    // If the parent kept the write end open, a child that died early would leave the read below
    // waiting for ever; with it closed, read returns 0 and the ASSERT fails.
    close(channel[1]);
    // Starting from the last known frame keeps the later check meaningful when this round waits
    // for no report at all.
    std::int32_t lastReported = committed;
    for (int i = 0; i < reportsBeforeKill; ++i) {
      ASSERT_EQ(read(channel[0], &lastReported, sizeof lastReported), static_cast<ssize_t>(sizeof lastReported));
    }
    // SIGKILL cannot be caught, so no destructor, checkpoint or close runs in the child.
    kill(child, SIGKILL);
    int status = 0;
    // The store may be opened only after the child is gone, since its open files, and the locks on
    // them, last as long as the process.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.Release();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own: " << status;
    close(channel[0]);

    prefs_test::LogCapture log;
    // This store is closed again at the end of the round, before the next fork. An SQLite
    // connection must not be carried into a forked child.
    auto prefs = Open();
    EXPECT_TRUE(log.Lines().empty()) << "the store was not reopened cleanly:\n" << log.Dump();
    ASSERT_FALSE(backend_->IsMemoryOnly());
    const std::int32_t frame = prefs->GetInt("frame");
    // The store may be ahead of the reports, because the child kept committing while the parent
    // was reading: with 12 as the last number read, 13 or more is fine and 11 is a lost commit.
    EXPECT_GE(frame, lastReported) << "a reported commit was lost";
    EXPECT_GE(frame, committed) << "the store went back in time";
    for (const std::string& key : intKeys) EXPECT_EQ(prefs->GetInt(key), frame) << key;
    // At frame 0 nothing was ever committed and the key is missing, so the default has to supply
    // the expected text. For later frames the default differs from it, which makes a missing key
    // fail.
    EXPECT_EQ(prefs->GetString("frame as text", frame == 0 ? "0" : ""), std::to_string(frame));
    EXPECT_EQ(prefs->GetString("payload", frame == 0 ? payloadFor(0) : ""), payloadFor(frame));
    committed = frame;
  }
  // Without this, a writer that was killed too early in all ten rounds would pass each check above
  // with nothing but defaults.
  EXPECT_GT(committed, 0) << "the writer never committed a frame";
}

// In each case a path holds something SQLite cannot use. The store has to rename it, say so in one
// warning, and work with a new file at the old path.
TEST_F(SqlitePreferences, BrokenFilesAreMovedAsideAndTheStoreStartsOnDefaults) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*make)(const std::filesystem::path& file);
    const char* reason;  // part of the log line
  };
  const Case cases[] = {
      {"garbage bytes, with a stale log beside them",
       [](const std::filesystem::path& file) {
         std::mt19937 random(7);
         // Two pages' worth of seeded random bytes, so the same garbage is made on each run. The
         // first half of it also serves as the stale log.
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
           // The inner block closes the store, so the 300 keys are in the database file itself
           // before its bytes are read and changed.
           Preferences prefs(std::make_unique<SqlitePreferenceBackend>(file));
           for (int i = 0; i < 300; ++i) prefs.SetString("key " + std::to_string(i), std::string(40, 'v'));
         }
         std::string bytes = ReadFile(file);
         // The values alone take 300 x 40 = 12000 bytes, which pushes the file past three pages.
         // Page 2 must exist for the damage below to hit anything.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // With 4096-byte pages, page 1 covers offsets 0 to 4095 and page 2 begins at 4096. The
         // file header on page 1 stays intact, so the file still looks like a database and the
         // damage shows only when page 2 is read.
         for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xff';  // page 2's header
         WriteFile(file, bytes);
       },
       ""},
      {"a directory in its place", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
       "cannot open"},
  };
  const std::regex asideName(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    c.make(file);
    // A directory has no bytes to compare, so the check that the old content is unchanged is
    // skipped for it.
    const bool isDirectory = std::filesystem::is_directory(file);
    const std::string before = isDirectory ? "" : ReadFile(file);

    prefs_test::LogCapture log;
    auto backend = std::make_unique<SqlitePreferenceBackend>(file);
    // Valid only inside the block below, where the Preferences that takes over the backend lives.
    const SqlitePreferenceBackend* view = backend.get();
    {
      Preferences prefs(std::move(backend));
      // An ASSERT, because the lines after it index the first entry.
      ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
      const std::string& line = log.Lines()[0].text;
      const std::filesystem::path aside = view->MovedAsideTo();
      EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
      EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
      EXPECT_EQ(aside.parent_path(), file.parent_path()) << "kept next to the store";
      EXPECT_NE(line.find(file.string()), std::string::npos) << line;
      EXPECT_NE(line.find("moved it to \"" + aside.string() + "\""), std::string::npos) << line;
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      if (!isDirectory) {
        // A plain comparison inside EXPECT_TRUE keeps a failure from printing kilobytes of binary
        // data, as EXPECT_EQ would.
        EXPECT_TRUE(ReadFile(aside) == before) << "the old file is kept as it was";
      }
      // The case is recognised by the words in its name, so renaming it in the table would
      // silently switch this check off. A log left behind would sit beside the new database under
      // the name SQLite looks for.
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
    // The first store has been closed by now, so this one reads the value from disk and has
    // nothing left to complain about.
    Preferences reopened(std::make_unique<SqlitePreferenceBackend>(file));
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    EXPECT_EQ(reopened.GetInt("STATE_SAVED_POINT", 1), 6) << "the fresh file works";
  }
}

// A database SQLite reads well but that this game did not write as its store (a newer game's
// layout after a downgrade, another program's tables) is kept byte for byte where it is: the game
// says so in one line and plays on in memory, and a later start finds it just as it was.
TEST_F(SqlitePreferences, AStoreOfANewerGameOrAnotherProgramIsLeftAsItIsAndNothingIsSaved) {
  struct Case {
    const char* name;
    const char* sql;
    const char* reason;
  };
  // The three cases fail at different points: a version above the supported one, foreign tables
  // with no version set, and the right version number over the wrong columns. The last shows that
  // user_version alone is not enough to accept a file.
  const Case cases[] = {
      {"a newer layout",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT; INSERT INTO prefs VALUES('knife_COINS', 900);"
       "PRAGMA user_version=2",
       "was written by a newer version of the game (layout version 2; this one reads version 1)"},
      {"another program's database", "CREATE TABLE scores(name TEXT, points INTEGER)",
       "is not a store of the game (it holds other tables)"},
      {"our version with other columns", "CREATE TABLE prefs(name TEXT, number INTEGER); PRAGMA user_version=1",
       "is not a store of the game (wrong table layout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    RunSql(file, c.sql);
    const std::string before = ReadFile(file);
    // The second start shows that the first changed nothing: it has to reach the same verdict and
    // write the same line.
    for (int start = 0; start < 2; ++start) {
      prefs_test::LogCapture log;
      auto backend = std::make_unique<SqlitePreferenceBackend>(file);
      const SqlitePreferenceBackend* view = backend.get();
      Preferences prefs(std::move(backend));
      ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
      // rfind with position 0 can match only at the start, so this demands that the line begins
      // with the given text.
      EXPECT_EQ(log.Lines()[0].text.rfind("Preferences: \"" + file.string() + "\" " + c.reason, 0), 0u) << log.Dump();
      EXPECT_NE(log.Lines()[0].text.find("it is left as it is, and settings and progress are not saved in this run"),
                std::string::npos)
          << log.Dump();
      EXPECT_TRUE(view->MovedAsideTo().empty());
      EXPECT_TRUE(view->IsMemoryOnly());
      EXPECT_EQ(prefs.GetInt("knife_COINS", 0), 0);
      prefs.SetInt("knife_COINS", 5);
      prefs.Flush();
      EXPECT_EQ(prefs.GetInt("knife_COINS", 0), 5) << "play goes on in memory";
    }
    EXPECT_EQ(ReadFile(file), before) << "the file is kept as it was";
    // A count of exactly two rules out a write-ahead log, a shared memory file and a moved-aside
    // copy. The lock file stays behind after the store is closed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "only it and its lock";
  }
}

TEST_F(SqlitePreferences, ValuesOfOtherTypesReadAsTheDefault) {
  {
    // The store itself creates the table and one good row first, so the rows added by hand are the
    // only thing wrong with the file.
    auto prefs = Open();
    prefs->SetInt("kept", 1);
  }
  // 4294967296 is 2^32, too large for a 32-bit integer. Cut down to 32 bits it would read as 0,
  // which the default of -1 below would expose.
  RunSql(File(), "INSERT INTO prefs VALUES ('real', 1.5), ('blob', x'00ff'), ('huge', 4294967296)");

  prefs_test::LogCapture log;
  auto prefs = Open();
  EXPECT_EQ(log.Lines().size(), 3u) << "one line per unreadable key\n" << log.Dump();
  EXPECT_EQ(prefs->GetInt("kept"), 1) << "the other keys are kept";
  EXPECT_EQ(prefs->GetInt("huge", -1), -1);
  EXPECT_FALSE(prefs->HasKey("real"));
  // Writing to a key whose stored value was rejected has to replace that row, not fail on the key
  // already being there.
  prefs->SetInt("real", 2);  // the game can still write them
  prefs->Flush();
  EXPECT_TRUE(backend_->MovedAsideTo().empty()) << "a bad value is no reason to move the store aside";
}

// What the store says stays one line a reader can trust: values outside their range name their
// key, a path with a line break or an escape is quoted and escaped, and a store far larger than
// the game's own says so. The files it makes are the player's alone.
TEST_F(SqlitePreferences, ItsLinesAreOneEachAndItsFilesPrivate) {
  {
    // One number below the range used later, and one text under a key that is later read as a
    // number.
    auto prefs = Open();
    prefs->SetInt("HIGHESTSTATE", -5);
    prefs->SetString("knife_COINS", "lots");
  }
  {
    prefs_test::LogCapture log;
    auto prefs = Open();
    EXPECT_EQ(prefs->GetIntInRange("HIGHESTSTATE", 0, 1000000, 0), 0);
    // The second read of the same bad key returns the fallback again but adds no line, as the
    // count below confirms.
    EXPECT_EQ(prefs->GetIntInRange("HIGHESTSTATE", 0, 1000000, 0), 0);
    EXPECT_EQ(prefs->GetIntInRange("knife_COINS", 0, 2147483647, 7), 7);
    // A key that was never written is not an error: it gives the fallback without a line.
    EXPECT_EQ(prefs->GetIntInRange("unwritten", 0, 10, 3), 3);
    ASSERT_EQ(log.Lines().size(), 2u) << "one line a key, at its first read\n" << log.Dump();
    EXPECT_EQ(log.Lines()[0].text, R"(Preferences: key "HIGHESTSTATE" holds -5, outside 0 to 1000000; it reads as 0)");
    EXPECT_NE(log.Lines()[1].text.find(R"(key "knife_COINS" holds the text "lots")"), std::string::npos);
  }
  struct stat info {};
  ASSERT_EQ(stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the store";
  ASSERT_EQ(stat(File().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "its folder";

  const std::string escape(1, '\033');
  // The folder name carries a line break and a terminal colour sequence. Printed raw, it would
  // split the log line in two and colour what follows.
  const std::filesystem::path odd = tmp_ / ("a\nline " + escape + "[31mred");
  std::filesystem::create_directories(odd);
  // A zero-length file makes the store log a line that contains the path, which is what this part
  // needs to examine.
  WriteFile(odd / "prefs.sqlite", "");
  {
    prefs_test::LogCapture log;
    Preferences prefs(std::make_unique<SqlitePreferenceBackend>(odd / "prefs.sqlite"));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    // find_first_of looks for either character, so one line break or one escape byte anywhere in
    // the line fails the check.
    EXPECT_EQ(log.Lines()[0].text.find_first_of("\n" + escape), std::string::npos) << log.Dump();
    EXPECT_NE(log.Lines()[0].text.find("/prefs.sqlite\" is empty"), std::string::npos) << log.Dump();
  }

  // The recursion counts from 1 to 10001. With the two keys stored at the top of the test, that
  // makes the 10003 keys named in the expected line.
  RunSql(File(),
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10001) "
         "INSERT INTO prefs SELECT 'filler' || i, i FROM n");
  prefs_test::LogCapture log;
  auto prefs = Open();
  ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
  EXPECT_NE(log.Lines()[0].text.find("holds 10003 keys, far more than the game writes"), std::string::npos)
      << log.Dump();
}

// A second process holding the write lock (or a full disk) makes commits fail. This works as
// root too, where permissions would not stop a write.
TEST_F(SqlitePreferences, LockedFileFailsWritesThenRecovers) {
  { auto prefs = Open(); }
  // A bare SQLite connection stands in for the other process. It takes no part in the store's own
  // lock file, so only SQLite's locking is at work here.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);

  prefs_test::LogCapture log;
  {
    // With no busy timeout a blocked commit fails at once instead of waiting for the other
    // connection.
    auto prefs = Open({.busyTimeoutMs = 0});
    // BEGIN IMMEDIATE takes the write lock right away, without writing anything. It comes after
    // Open, so the store starts normally and only its commits fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    prefs->SetInt("knife_COINS", 30);
    prefs->CommitFrame();
    prefs->SetString("knifeGAMES_DAILY_REWARD_TIME", "12/22/2026 19:15:00");
    prefs->CommitFrame();
    prefs->Flush();
    EXPECT_TRUE(prefs->HasPendingWrites());
    EXPECT_EQ(prefs->GetInt("knife_COINS"), 30);
    // Two commits and a flush have failed by now, yet only the first failure is logged.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_NE(log.Lines()[0].text.find("database is locked"), std::string::npos) << log.Dump();

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    // Nothing was set since the last failure, so this commit has only the retained changes to
    // write. It must retry them even though the frame itself is empty.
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
  // Created before the backend, because the one expected line is written while the store is being
  // opened.
  prefs_test::LogCapture log;
  auto backend = std::make_unique<SqlitePreferenceBackend>(file);
  EXPECT_TRUE(backend->IsMemoryOnly());
  Preferences prefs(std::move(backend));
  prefs.SetInt("knife_COINS", 5);
  prefs.CommitFrame();
  prefs.Flush();
  EXPECT_EQ(prefs.GetInt("knife_COINS"), 5);
  // The count is taken after a commit and a flush, so it also shows that saving without a file
  // stays silent.
  ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
  EXPECT_NE(log.Lines()[0].text.find("not saved in this run"), std::string::npos) << log.Dump();
}

TEST_F(SqlitePreferences, UnusableDirectoryRunsInMemory) {
  // A regular file in the directory's place blocks creation for root as well, which is why this
  // case needs no isolated user.
  WriteFile(tmp_ / "zuzod", "a file where the directory should be");
  ExpectRunsInMemory(tmp_ / "zuzod/prefs.sqlite");
}

// The progress a player had before the game started on a store it cannot write.
void StoreProgress(const std::filesystem::path& file) {
  // Nothing is committed explicitly: leaving the function destroys the Preferences, which saves
  // the three values and closes the store cleanly.
  Preferences prefs(std::make_unique<SqlitePreferenceBackend>(file));
  prefs.SetInt("knife_COINS", 500);
  prefs.SetInt("HIGHESTSTATE", 7);
  prefs.SetString("knifeGAMES_DAILY_REWARD_TIME", "-8584343740805775806");
}

// Opens a store that cannot be written: its progress shows, one line says why, play goes on in
// memory without another line, and once `unblock` has made writing possible the next frame
// saves everything kept in memory.
void ExpectReadThenSavedOnceWritable(const std::filesystem::path& file, const std::string& reason,
                                     const std::function<void()>& unblock) {
  prefs_test::LogCapture log;
  {
    auto backend = std::make_unique<SqlitePreferenceBackend>(file);
    const SqlitePreferenceBackend* view = backend.get();
    Preferences prefs(std::move(backend));
    // Read-only and memory-only are separate states. Read-only shows the saved values and keeps
    // trying to write; memory-only has no file behind it and does not come back.
    EXPECT_TRUE(view->IsReadOnly());
    EXPECT_FALSE(view->IsMemoryOnly());
    EXPECT_EQ(prefs.GetInt("knife_COINS"), 500) << "the saved progress shows";
    EXPECT_EQ(prefs.GetInt("HIGHESTSTATE"), 7);
    EXPECT_EQ(prefs.GetString("knifeGAMES_DAILY_REWARD_TIME"), "-8584343740805775806");
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find(file.string() + "\" cannot be written (" + reason + ")"), std::string::npos)
        << log.Dump();
    EXPECT_NE(log.Lines()[0].text.find("saving resumes as soon as writing works"), std::string::npos) << log.Dump();

    prefs.SetInt("knife_COINS", 510);
    // Each of these frames, and the flush after them, finds the store still blocked. The changes
    // must stay pending, and the warning must not repeat per attempt.
    for (int frame = 0; frame < 5; ++frame) prefs.CommitFrame();
    prefs.SetString("knifeGAMES_DAILY_REWARD_TIME", "-8584343668805775806");
    prefs.Flush();
    EXPECT_TRUE(prefs.HasPendingWrites());
    EXPECT_EQ(prefs.GetInt("knife_COINS"), 510);
    EXPECT_EQ(log.Lines().size(), 1u) << "one line for the whole time\n" << log.Dump();

    // The same Preferences stays open across the change, so the backend has to notice by itself
    // that it can write now.
    unblock();
    prefs.CommitFrame();
    EXPECT_FALSE(prefs.HasPendingWrites()) << "the first frame that can write saves: " << view->LastError();
    EXPECT_FALSE(view->IsReadOnly());
    ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
    EXPECT_NE(log.Lines()[1].text.find("works again"), std::string::npos) << log.Dump();
  }
  log.Clear();
  Preferences reopened(std::make_unique<SqlitePreferenceBackend>(file));
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
  EXPECT_EQ(reopened.GetInt("knife_COINS"), 510);
  // Only the other two keys were changed while writing was blocked. Saving must add them to the
  // rows already there, not replace the table with the pending set.
  EXPECT_EQ(reopened.GetInt("HIGHESTSTATE"), 7) << "keys not written in the read-only time are kept";
  EXPECT_EQ(reopened.GetString("knifeGAMES_DAILY_REWARD_TIME"), "-8584343668805775806");
}

// Leaves a store as a run killed in the middle of play leaves it: its last frames only in the
// write-ahead log beside it.
void StoreProgressAndDie(const std::filesystem::path& file) {
  // The store is opened in the child only, so the parent holds no connection across the fork and
  // the child can end without closing its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::SetStderrLogging(false);
    Preferences prefs(std::make_unique<SqlitePreferenceBackend>(file));
    prefs.SetInt("HIGHESTSTATE", 7);
    prefs.SetString("knifeGAMES_DAILY_REWARD_TIME", "-8584343740805775806");
    // The flush moves the first two values into the database file. What is set after it stays in
    // the log, so the coins are the one value that depends on the log being read.
    prefs.Flush();
    prefs.SetInt("knife_COINS", 500);
    prefs.CommitFrame();
    _exit(0);  // no destructor: nothing is checkpointed or closed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Guards the setup: with an empty log this would be the same as a cleanly closed store.
  ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u) << "the last frame is only in the log";
}

TEST_F(SqlitePreferences, AStoreInAFolderOrFileWithoutWritePermissionIsReadAndSavedOnceWritable) {
  struct Case {
    const char* name;
    std::filesystem::perms folder;
    std::filesystem::perms file;
  };
  // 0500 lets the folder be listed and entered but takes no new file, so no log or lock can be
  // created beside the store. 0400 leaves the folder usable and blocks only the store itself.
  const Case cases[] = {
      {"a read-only folder", std::filesystem::perms(0500), std::filesystem::perms(0600)},
      {"a read-only file", std::filesystem::perms(0700), std::filesystem::perms(0400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    StoreProgress(file);
    // Root is not held back by permission bits, so the body has to run as an ordinary user or
    // nothing would be blocked.
    RUN_ISOLATED_OR_SKIP(
        Isolation::UnprivilegedUser,
        [&] {
          std::filesystem::permissions(file, c.file);
          std::filesystem::permissions(dir.Path(), c.folder);
          ExpectReadThenSavedOnceWritable(file, "Permission denied", [&] {
            // This runs in the middle of the helper, while the store is open, and gives back both
            // permissions whichever of them the case took.
            std::filesystem::permissions(dir.Path(), std::filesystem::perms(0700));
            std::filesystem::permissions(file, std::filesystem::perms(0600));
          });
        },
        dir.Path());
  }
}

TEST_F(SqlitePreferences, AFolderThatTakesNoFileStartsOnDefaultsAndSavesOnceItDoes) {
  const std::filesystem::path dir = tmp_ / "zuzod";
  std::filesystem::create_directory(dir);
  RUN_ISOLATED_OR_SKIP(
      Isolation::UnprivilegedUser,
      [&] {
        // The folder can be entered but takes no new file, and it holds no store, so there is no
        // progress to show and nothing to protect.
        std::filesystem::permissions(dir, std::filesystem::perms(0500));
        prefs_test::LogCapture log;
        {
          auto backend = std::make_unique<SqlitePreferenceBackend>(dir / "prefs.sqlite");
          // It counts as read-only and not as memory-only, because the store is expected to be
          // created later in the same run.
          EXPECT_TRUE(backend->IsReadOnly());
          Preferences prefs(std::move(backend));
          ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
          EXPECT_NE(log.Lines()[0].text.find("cannot create \"" + (dir / "prefs.sqlite").string() +
                                             "\" (Permission denied); play goes on in memory"),
                    std::string::npos)
              << log.Dump();
          prefs.SetInt("knife_COINS", 5);
          prefs.CommitFrame();
          EXPECT_TRUE(prefs.HasPendingWrites());
          std::filesystem::permissions(dir, std::filesystem::perms(0700));
          // No value changed since the failed commit. This one has to create the store and save
          // the retained coins together.
          prefs.CommitFrame();
          EXPECT_FALSE(prefs.HasPendingWrites());
          EXPECT_EQ(log.Lines().size(), 2u) << log.Dump();
        }
        Preferences reopened(std::make_unique<SqlitePreferenceBackend>(dir / "prefs.sqlite"));
        EXPECT_EQ(reopened.GetInt("knife_COINS"), 5);
      },
      tmp_.Path());
}

// A store the game may not read holds progress it cannot see: nothing may be written over it,
// and it is no reason to move it aside as broken.
TEST_F(SqlitePreferences, AStoreThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
  struct Case {
    const char* name;
    std::filesystem::perms folder;
    std::filesystem::perms file;
    const char* line;
  };
  // 0000 lets the file be found but not opened. A folder with 0600 can be listed, but without the
  // search bit nothing inside it can be reached, so even looking at the file fails.
  const Case cases[] = {
      {"a file without read permission", std::filesystem::perms(0700), std::filesystem::perms(0000), "cannot read"},
      {"a folder that cannot be searched", std::filesystem::perms(0600), std::filesystem::perms(0600),
       "cannot look at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    StoreProgress(file);
    const std::string before = ReadFile(file);
    RUN_ISOLATED_OR_SKIP(
        Isolation::UnprivilegedUser,
        [&] {
          // The file comes first: once the folder has lost its search bit, the path to the file no
          // longer resolves and its mode could not be changed.
          std::filesystem::permissions(file, c.file);
          std::filesystem::permissions(dir.Path(), c.folder);
          prefs_test::LogCapture log;
          {
            auto backend = std::make_unique<SqlitePreferenceBackend>(file);
            EXPECT_TRUE(backend->IsMemoryOnly());
            EXPECT_TRUE(backend->MovedAsideTo().empty());
            Preferences prefs(std::move(backend));
            EXPECT_EQ(prefs.GetInt("knife_COINS", -1), -1);
            ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
            EXPECT_NE(log.Lines()[0].text.find(std::string(c.line) + " \"" + file.string() +
                                               "\" (Permission denied); it is left as it is"),
                      std::string::npos)
                << log.Dump();
            prefs.SetInt("knife_COINS", 3);
            prefs.Flush();
            // The folder comes first here for the same reason. Even with access restored, this run
            // must not write: it never saw the saved 500 coins and would put its own 3 over them.
            std::filesystem::permissions(dir.Path(), std::filesystem::perms(0700));
            std::filesystem::permissions(file, std::filesystem::perms(0600));
            prefs.SetInt("HIGHESTSTATE", 1);
            prefs.Flush();
          }
          // Still the one line from the start: there is no message about saving again, since this
          // state lasts for the whole run.
          EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
        },
        dir.Path());
    EXPECT_TRUE(ReadFile(file) == before) << "the file is as it was";
    // An unreadable file may be perfectly good, so it must not have been renamed like a broken
    // one.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    Preferences reopened(std::make_unique<SqlitePreferenceBackend>(file));
    EXPECT_EQ(reopened.GetInt("knife_COINS"), 500);
  }
}

TEST_F(SqlitePreferences, AStoreOnAReadOnlyMountIsReadAndSavedOnceTheMountIsWritable) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path& file);
  };
  // The killed run's coins are only in the log, so finding 500 shows that the log is read even
  // though nothing can be written beside it.
  const Case cases[] = {
      {"closed cleanly", StoreProgress},
      {"with a killed run's log beside it", StoreProgressAndDie},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempDir dir;
    c.make(dir / "prefs.sqlite");
    RUN_ISOLATED_OR_SKIP(Isolation::PrivateMounts, [&] {
      const char* path = dir.Path().c_str();
      // Binding the folder onto itself turns it into a mount point, which can then be made
      // read-only without touching the file system around it.
      ASSERT_EQ(mount(path, path, nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
      // A second call is needed because Linux ignores the read-only flag on the first bind. Unlike
      // permission bits, a read-only mount stops root too.
      ASSERT_EQ(mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0) << std::strerror(errno);
      ExpectReadThenSavedOnceWritable(dir / "prefs.sqlite", "Read-only file system", [&] {
        // Remounting without MS_RDONLY clears it, and the files underneath are the same ones as
        // before.
        ASSERT_EQ(mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND, nullptr), 0) << std::strerror(errno);
      });
    });
  }
}

// Fills the disk under `dir` with one file; the file's path is returned, to make room again.
std::filesystem::path FillDisk(const std::filesystem::path& dir) {
  const std::filesystem::path filler = dir / "filler";
  // Only for a small disk mounted for the test: the loop stops at nothing but a failed write.
  // Flushing each block makes a full disk show in the stream's state, which ends the loop at the
  // next write.
  std::ofstream out(filler, std::ios::binary);
  const std::string block(4096, 'f');
  while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
  return filler;
}

TEST_F(SqlitePreferences, AStoreOnAFullDiskIsReadAndSavedOnceThereIsRoom) {
  const std::filesystem::path disk = tmp_ / "disk";
  std::filesystem::create_directory(disk);
  RUN_ISOLATED_OR_SKIP(Isolation::PrivateMounts, [&] {
    // The size limit makes the disk fill after a few dozen blocks. The mount comes before the
    // store is made, since it hides whatever the folder held.
    ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k,mode=0700"), 0) << std::strerror(errno);
    const std::filesystem::path file = disk / "prefs.sqlite";
    StoreProgress(file);
    // The progress is stored first and the disk filled afterwards, so there is something to read
    // when no room is left.
    const std::filesystem::path filler = FillDisk(disk);
    ExpectReadThenSavedOnceWritable(file, "No space left on device", [&] { std::filesystem::remove(filler); });
  });
}

TEST_F(SqlitePreferences, ADiskThatFillsDuringPlayKeepsTheFramesAndSavesThemOnceThereIsRoom) {
  const std::filesystem::path disk = tmp_ / "disk";
  std::filesystem::create_directory(disk);
  RUN_ISOLATED_OR_SKIP(Isolation::PrivateMounts, [&] {
    ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k,mode=0700"), 0) << std::strerror(errno);
    const std::filesystem::path file = disk / "prefs.sqlite";
    prefs_test::LogCapture log;
    {
      Preferences prefs(std::make_unique<SqlitePreferenceBackend>(file));
      prefs.SetInt("knife_COINS", 1);
      // The store is opened and saved once while there is room, so the failure comes during play
      // and not while opening.
      prefs.Flush();
      const std::filesystem::path filler = FillDisk(disk);
      // Values too big for what the log still has room for.
      for (int i = 0; i < 8; ++i) prefs.SetString("payload " + std::to_string(i), std::string(8000, 'p'));
      prefs.SetInt("knife_COINS", 2);
      // The pending values add up to 8 x 8000 = 64000 bytes, and each of the five commits tries
      // them again without a further line.
      for (int frame = 0; frame < 5; ++frame) prefs.CommitFrame();
      prefs.Flush();
      EXPECT_TRUE(prefs.HasPendingWrites());
      ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
      EXPECT_NE(log.Lines()[0].text.find("cannot save to " + file.string()), std::string::npos) << log.Dump();
      std::filesystem::remove(filler);
      prefs.CommitFrame();
      EXPECT_FALSE(prefs.HasPendingWrites());
      ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
      EXPECT_NE(log.Lines()[1].text.find("works again"), std::string::npos) << log.Dump();
    }
    Preferences reopened(std::make_unique<SqlitePreferenceBackend>(file));
    EXPECT_EQ(reopened.GetInt("knife_COINS"), 2);
    // The last of the big values stands for the others: the whole backlog has to arrive, not just
    // the small coin entry.
    EXPECT_EQ(reopened.GetString("payload 7"), std::string(8000, 'p'));
  });
}

TEST_F(SqlitePreferences, AZeroLengthStoreIsOneLineAndThenAFreshStore) {
  // No store has been opened yet, so the folder it would have created has to be made by hand.
  std::filesystem::create_directories(File().parent_path());
  WriteFile(File(), "");
  {
    prefs_test::LogCapture log;
    auto prefs = Open();
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].text, "Preferences: \"" + File().string() + "\"" +
                                       " is empty (0 bytes), which is not a store the game wrote; it starts with "
                                       "default settings");
    EXPECT_TRUE(backend_->MovedAsideTo().empty()) << "there is nothing in it to keep";
    EXPECT_FALSE(backend_->IsMemoryOnly());
    prefs->SetInt("knife_COINS", 4);
  }
  prefs_test::LogCapture log;
  auto prefs = Open();
  // The first start left a real store in place of the empty file, so the notice does not come a
  // second time.
  EXPECT_TRUE(log.Lines().empty()) << log.Dump();
  EXPECT_EQ(prefs->GetInt("knife_COINS"), 4);
}

// Two games on one store would each overwrite the other's progress with their own.
TEST_F(SqlitePreferences, ASecondGameOnTheSameStoreIsRefusedUntilTheFirstCloses) {
  auto first = Open();
  first->SetInt("knife_COINS", 40);
  first->CommitFrame();
  {
    prefs_test::LogCapture log;
    // Both stores live in one process, so the lock has to conflict between two openers of the same
    // process as well. Ordinary POSIX record locks belong to the process and would let the second
    // in.
    SqlitePreferenceBackend second(File());
    EXPECT_TRUE(second.HeldByAnotherGame());
    EXPECT_TRUE(second.IsMemoryOnly());
    EXPECT_TRUE(second.LoadAll().empty()) << "nothing is read";
    const engine::PrefValue value = 1;
    // The change holds only a pointer to the value, so the value must outlive the Commit call.
    const engine::PrefChange change{"knife_COINS", &value};
    EXPECT_FALSE(second.Commit({&change, 1}, true)) << "nothing is written";
    // The backend reports the refusal through HeldByAnotherGame and logs nothing itself; telling
    // the player is left to the program.
    EXPECT_TRUE(log.Lines().empty()) << "the program says it: " << log.Dump();
  }
  first->SetInt("knife_COINS", 41);
  first->Flush();
  EXPECT_FALSE(first->HasPendingWrites()) << "the first game keeps saving";
  EXPECT_TRUE(std::filesystem::exists(File().string() + ".lock"));
  // Closing the first store gives up the lock. It has to happen before the next backend is
  // constructed, which tests the lock while opening.
  first.reset();

  SqlitePreferenceBackend later(File());
  EXPECT_FALSE(later.HeldByAnotherGame());
  // at throws if the key is missing and std::get if it was stored as text, so either mistake fails
  // the test.
  EXPECT_EQ(std::get<std::int32_t>(later.LoadAll().at("knife_COINS")), 41);
}

// The lock holds where no lock file can be made beside the store: on the store itself, and in
// the runtime folder for a folder that holds no store yet. Once the folder takes writes, the
// first game saves and the second is still refused.
TEST_F(SqlitePreferences, ASecondGameOnAReadOnlyFolderWithoutALockFileIsRefusedToo) {
  struct Case {
    const char* name;
    bool withStore;
    bool withRuntimeFolder;
  };
  // In the first case the store is the only thing left to lock. In the second there is no store
  // yet, so the lock has to go to the separate runtime folder.
  const Case cases[] = {
      {"the store itself locks", true, false},
      {"the runtime folder locks a folder without a store", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_test::TempDir dir;
    prefs_test::TempDir runtime;
    // The data folder is a subfolder because it is mounted read-only later, while the runtime
    // folder has to stay writable.
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    const std::filesystem::path file = data / "prefs.sqlite";
    if (c.withStore) {
      StoreProgress(file);
      // Storing the progress left a lock file behind. With it removed and the folder read-only, no
      // lock can be taken through such a file.
      std::filesystem::remove(file.string() + ".lock");
    }
    engine::SqlitePreferenceOptions options;
    options.runtimeFolder = c.withRuntimeFolder ? runtime.Path() : std::filesystem::path();
    RUN_ISOLATED_OR_SKIP(Isolation::PrivateMounts, [&] {
      const char* path = data.c_str();
      ASSERT_EQ(mount(path, path, nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
      ASSERT_EQ(mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0) << std::strerror(errno);
      prefs_test::LogCapture log;
      auto firstBackend = std::make_unique<SqlitePreferenceBackend>(file, options);
      EXPECT_FALSE(firstBackend->HeldByAnotherGame());
      Preferences first(std::move(firstBackend));
      first.SetInt("knife_COINS", 77);
      // The mount refuses this commit, so the 77 coins stay pending until the folder is writable.
      first.CommitFrame();
      SqlitePreferenceBackend second(file, options);
      EXPECT_TRUE(second.HeldByAnotherGame());

      // The first store keeps running through the change. From here on a lock file could be made,
      // so a newcomer might look for the lock in a different place than before.
      ASSERT_EQ(mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND, nullptr), 0) << std::strerror(errno);
      first.CommitFrame();
      EXPECT_FALSE(first.HasPendingWrites()) << "the first game saves once it can";
      // Opened after the first game has saved: moving from the fallback to normal saving must
      // leave no gap in which another game gets in.
      SqlitePreferenceBackend third(file, options);
      EXPECT_TRUE(third.HeldByAnotherGame()) << "and keeps the store to itself";
    });
    if (c.withRuntimeFolder) {
      // The zuzod folder inside the runtime folder stays, but the lock in it has to be removed
      // when its store closes.
      EXPECT_TRUE(std::filesystem::is_empty(runtime / "zuzod")) << "the runtime lock goes with its game";
    }
  }
}

// A new store on a full disk is not left behind as an empty file that a later start would take
// for a file the game did not write; it is made once the disk has room.
TEST_F(SqlitePreferences, ANewStoreOnAFullDiskLeavesNoFileAndIsMadeOnceThereIsRoom) {
  prefs_test::TempDir dir;
  const std::filesystem::path file = dir / "prefs.sqlite";
  RUN_ISOLATED_OR_SKIP(Isolation::PrivateMounts, [&] {
    ASSERT_EQ(mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=64k,mode=0700"), 0) << std::strerror(errno);
    // The disk is full before the first open, so creating the store fails partway and whatever it
    // began has to be cleaned up.
    const std::filesystem::path filler = FillDisk(dir.Path());
    prefs_test::LogCapture log;
    {
      Preferences prefs(std::make_unique<SqlitePreferenceBackend>(file));
      prefs.SetInt("knife_COINS", 9);
      prefs.Flush();
      EXPECT_FALSE(std::filesystem::exists(file)) << "no empty store is left on the full disk";
      std::filesystem::remove(filler);
      // With room available, this commit has to create the store and save the pending value in one
      // go.
      prefs.CommitFrame();
      EXPECT_FALSE(prefs.HasPendingWrites());
    }
    // Lines from the full-disk phase are dropped, so that only the reopening is judged.
    log.Clear();
    Preferences reopened(std::make_unique<SqlitePreferenceBackend>(file));
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    EXPECT_EQ(reopened.GetInt("knife_COINS"), 9);
  });
}

TEST(SqlitePreferenceBackend, UnresolvedDirectoryRunsInMemory) {
  prefs_test::LogCapture log;
  // Only the error is filled in, as when no folder could be determined. The backend has to start
  // without a path and pass that reason on in its one line.
  engine::ResolvedDirectory nowhere;
  nowhere.error = "no directory for the game's files: HOME is unset";
  auto backend = SqlitePreferenceBackend::InDirectory(nowhere);
  EXPECT_TRUE(backend->IsMemoryOnly());
  ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
  EXPECT_NE(log.Lines()[0].text.find("HOME is unset"), std::string::npos) << log.Dump();
}

}  // namespace
