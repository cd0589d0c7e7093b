// No output of a run is written over one of its inputs, another output or the saved game: the
// command line's files and the driver's screenshots, each refused with one line and status 2,
// with the file it named left as it was.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Program.h"
#include "app/RunFiles.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace {

using testfiles::ReadFile;
using testfiles::WriteFile;

// Lays out a script, a saved game and other files in an emptied folder, runs the whole program on
// them in this process, and checks its status, its standard error and the bytes left on disk. The
// tables hold one bad or good output per case; their lambdas prepare the files and name the
// output, so they must run after the script or folder they refer to is set up and before the
// program starts. RunCapturing supplies the status and the error text, and Lines checks that a
// refusal is a single line. One test compares paths directly through SameFile, and the last one
// works on a tiny disk mounted for it alone.
std::filesystem::path FreshDir(const std::string& name) {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "run-files" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs the program in this process; its status and what it wrote to standard error.
int RunCapturing(const Options& options, std::string& errors) {
  // The capture opens before the program and is read after it, so what the run prints reaches
  // errors and not the test log. GoogleTest allows one capture of standard error at a time, so
  // these calls cannot nest.
  testing::internal::CaptureStderr();
  const int status = RunProgram(options);
  errors = testing::internal::GetCapturedStderr();
  return status;
}

// Counts line ends, not lines: a message without its final newline gives 0, two messages give 2.
// Expecting 1 therefore also checks that the refusal is ended properly.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(RunFiles, AnOutputThatIsAnInputOrTheSavedGameIsRefusedAndTheFileKept) {
  struct Case {
    const char* name;
    // Fills in the outputs; returns the file that must keep its bytes.
    std::function<std::filesystem::path(const std::filesystem::path& dir, Options&)> name_outputs;
    const char* error;
  };
  // The comma in the first lambda sets the trace and then yields the file to keep. It copies
  // o.script, which the loop fills in before it calls the lambda.
  const Case cases[] = {
      {"the trace is the script", [](const auto& dir, Options& o) { return o.trace = o.script, dir / "s.txt"; },
       "is the file of --script"},
      {"the trace is the script by another spelling",
       [](const auto& dir, Options& o) {
         // The folder "sub" has to exist, because the system resolves "sub" before it steps back
         // out through "..". Comparing the two strings would find them different.
         o.trace = (dir / "." / "sub" / ".." / "s.txt").string();
         std::filesystem::create_directories(dir / "sub");
         return dir / "s.txt";
       },
       "is the file of --script"},
      {"the trace is a link to the script",
       [](const auto& dir, Options& o) {
         std::filesystem::create_symlink(dir / "s.txt", dir / "link.txt");
         o.trace = (dir / "link.txt").string();
         return dir / "s.txt";
       },
       "is the file of --script"},
      {"the trace is a hard link to the script",
       [](const auto& dir, Options& o) {
         // A hard link has no target to follow: both names are equal entries for one inode.
         // Resolving the paths would leave two different names, so only the file's identity can
         // show the clash.
         std::filesystem::create_hard_link(dir / "s.txt", dir / "hard.txt");
         o.trace = (dir / "hard.txt").string();
         return dir / "s.txt";
       },
       "is the file of --script"},
      {"the trace is the saved game",
       [](const auto& dir, Options& o) {
         o.dataDir = (dir / "data").string();
         o.trace = (dir / "data" / "prefs.sqlite").string();
         return dir / "data" / "prefs.sqlite";
       },
       "is the file of the saved game"},
      {"the trace is a settings file",
       [](const auto& dir, Options& o) {
         // The option names a folder while the trace names a file inside it, so a plain comparison
         // of the two option values would not find this clash.
         std::filesystem::create_directories(dir / "settings");
         WriteFile(dir / "settings" / "knives.json", "{}");
         o.settingsDir = (dir / "settings").string();
         o.trace = (dir / "settings" / "knives.json").string();
         return dir / "settings" / "knives.json";
       },
       "is the file of --settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the folder for each case also removes links from an earlier run of the test;
    // create_symlink and create_hard_link fail on a name that exists.
    const std::filesystem::path dir = FreshDir("outputs");
    WriteFile(dir / "s.txt", "frames 2\n");
    std::filesystem::create_directories(dir / "data");
    // Plain text and no database, which is enough here: the expected error is the refusal of the
    // name, and the bytes only have to survive.
    WriteFile(dir / "data" / "prefs.sqlite", "progress");
    Options options;
    options.headless = true;
    options.script = (dir / "s.txt").string();
    const std::filesystem::path kept = c.name_outputs(dir, options);
    // Read after the lambda, since the settings case writes its file there.
    const std::string before = ReadFile(kept);
    std::string errors;
    EXPECT_EQ(RunCapturing(options, errors), 2);
    EXPECT_EQ(Lines(errors), 1) << errors;
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    EXPECT_EQ(ReadFile(kept), before);
  }
}

TEST(RunFiles, NamesAreTheSameFileByInodeOnceItExistsAndByPathBefore) {
  const std::filesystem::path dir = FreshDir("same");
  WriteFile(dir / "a", "a");
  WriteFile(dir / "b", "a");
  std::filesystem::create_directories(dir / "sub");
  std::filesystem::create_directory_symlink(dir / "sub", dir / "via");
  EXPECT_FALSE(RunFiles::SameFile(dir / "a", dir / "b")) << "equal bytes are not the same file";
  // Neither name exists, so there is no inode to compare; the ".." has to be worked out from the
  // path.
  EXPECT_TRUE(RunFiles::SameFile(dir / "new", dir / "sub" / ".." / "new"));
  EXPECT_TRUE(RunFiles::SameFile(dir / "sub" / "new", dir / "via" / "new")) << "a linked folder is followed";
  EXPECT_FALSE(RunFiles::SameFile(dir / "a", dir / "new"));
}

// A screenshot is written whole to a new or a regular file, or the run stops at once with one
// line naming the script line; nothing it named is changed and nothing blocks.
TEST(RunFiles, AScreenshotGoesToARegularFileOrStopsTheRunWithOneLine) {
  struct Case {
    const char* name;
    std::function<std::string(const std::filesystem::path& dir)> target;  // the FILE of the line
    const char* error;                                                    // empty: the picture is written
  };
  // Nobody reads the pipe, so opening it for writing in the ordinary way would hang the test.
  // /dev/full can be opened but fails each write for lack of space, so the expected text shows
  // that it was refused for its kind and not for a failed write.
  const Case cases[] = {
      {"a new file", [](const auto& dir) { return (dir / "new.png").string(); }, ""},
      {"a regular file, replaced",
       [](const auto& dir) { return WriteFile(dir / "old.png", "old"), (dir / "old.png").string(); }, ""},
      {"a link to the store",
       [](const auto& dir) {
         // This name is both a link and the store. The expected text is the store's, so that
         // reason has to win over the one for links.
         std::filesystem::create_symlink(dir / "data" / "prefs.sqlite", dir / "link.png");
         return (dir / "link.png").string();
       },
       "the saved game"},
      {"a link to another file",
       [](const auto& dir) {
         WriteFile(dir / "notes.txt", "notes");
         std::filesystem::create_symlink(dir / "notes.txt", dir / "notes.png");
         return (dir / "notes.png").string();
       },
       "is a symbolic link, not a file"},
      {"the store itself", [](const auto& dir) { return (dir / "data" / "prefs.sqlite").string(); }, "the saved game"},
      {"the store's journal", [](const auto& dir) { return (dir / "data" / "prefs.sqlite-wal").string(); },
       "the saved game's journal"},
      {"the script", [](const auto& dir) { return (dir / "s.txt").string(); }, "--script"},
      {"a pipe nobody reads",
       [](const auto& dir) { return mkfifo((dir / "fifo").c_str(), 0600), (dir / "fifo").string(); },
       "is a pipe, not a file"},
      {"a device", [](const auto&) { return std::string("/dev/full"); }, "is a device, not a file"},
      {"a missing folder", [](const auto& dir) { return (dir / "nowhere" / "a.png").string(); },
       "cannot be written (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = FreshDir("screenshots");
    {
      // The inner scope destroys the preferences before the bytes are read below, so the
      // comparison copy is taken when this test no longer has the store open.
      engine::Preferences prefs(std::make_unique<engine::SqlitePreferenceBackend>(dir / "data" / "prefs.sqlite"));
      prefs.SetInt("knife_COINS", 321);
    }
    const std::string store = ReadFile(dir / "data" / "prefs.sqlite");
    const std::string file = c.target(dir);
    // The screenshot is on the second line, which is why the errors below must begin with s.txt:2.
    // The frames after it give the run something left to do if it is not stopped.
    const std::string script = "frames 2\nscreenshot " + file + "\nframes 2\n";
    WriteFile(dir / "s.txt", script);
    Options options;
    options.headless = true;
    options.script = (dir / "s.txt").string();
    options.dataDir = (dir / "data").string();
    std::string errors;
    const int status = RunCapturing(options, errors);
    EXPECT_EQ(ReadFile(dir / "data" / "prefs.sqlite"), store) << "the saved game is untouched";
    EXPECT_EQ(ReadFile(dir / "s.txt"), script);
    if (std::filesystem::exists(dir / "notes.txt")) {
      EXPECT_EQ(ReadFile(dir / "notes.txt"), "notes");
    }
    if (*c.error == '\0') {
      EXPECT_EQ(status, 0) << errors;
      // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1. For
      // the replaced file this also shows that "old" is gone.
      EXPECT_EQ(ReadFile(file).substr(1, 3), "PNG");
      continue;
    }
    EXPECT_EQ(status, 2);
    EXPECT_EQ(Lines(errors), 1) << errors;
    EXPECT_NE(errors.find("s.txt:2: screenshot: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
  }
}

// A disk that fills while the picture is written: the old picture stays whole, no temporary file
// is left, and the run ends with status 2.
TEST(RunFiles, AScreenshotOnAFullDiskKeepsTheOldPictureAndStopsTheRun) {
  const std::filesystem::path dir = FreshDir("full");
  const std::filesystem::path disk = dir / "disk";
  std::filesystem::create_directories(disk);
  // The script stays outside the disk folder, because the mount hides whatever that folder held
  // before.
  WriteFile(dir / "s.txt", "frames 2\nscreenshot " + (disk / "shot.png").string() + "\nframes 2\n");
  RUN_ISOLATED_OR_SKIP(testing_support::Isolation::PrivateMounts, [&] {
    // 64 KiB hold the short old text but not the new picture. The assertion leaves only this
    // lambda when the mount fails.
    ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0700"), 0) << std::strerror(errno);
    // Written after the mount, or it would lie hidden beneath it.
    WriteFile(disk / "shot.png", "the old picture");
    Options options;
    options.headless = true;
    options.script = (dir / "s.txt").string();
    std::string errors;
    EXPECT_EQ(RunCapturing(options, errors), 2);
    EXPECT_EQ(Lines(errors), 1) << errors;
    EXPECT_NE(errors.find("No space left on device"), std::string::npos) << errors;
    EXPECT_EQ(ReadFile(disk / "shot.png"), "the old picture");
    // The empty braces are the end iterator, so the distance is the number of entries: 1 means
    // only shot.png.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}), 1) << "no temporary file is left";
  });
}

}  // namespace
