// Quoting outside texts for the log: the cut, the escapes, and what is left as it is. Which
// lines reach standard error, and the log file that keeps them all.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/base/Log.h"

namespace {

TEST(QuoteForLog, QuotesCutsAndEscapes) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t maxChars;
    std::string expected;
  };
  // The limit counts characters of the input, not bytes or output: "Çelik" is five characters in
  // six bytes, and two line breaks fill a limit of 2 although they print as four characters. The
  // dots stand outside the closing quote, so they cannot be taken for part of the text. Bytes that
  // do not form valid UTF-8 are escaped one by one. The control-byte text passes its length
  // because a plain C string would end at the zero byte.
  const Case cases[] = {
      {"a plain text is only quoted", "-8584343740805775806", 80, "\"-8584343740805775806\""},
      {"an empty text", "", 80, "\"\""},
      {"exactly the limit is not cut", std::string(80, 'x'), 80, "\"" + std::string(80, 'x') + "\""},
      {"one past the limit is cut", std::string(81, 'x'), 80, "\"" + std::string(80, 'x') + "\"..."},
      {"a megabyte becomes a short line", std::string(1 << 20, '7'), 80, "\"" + std::string(80, '7') + "\"..."},
      {"line breaks and tabs stay on one line", "a\nb\r\tc", 80, "\"a\\nb\\r\\tc\""},
      {"quotes and backslashes", "say \"hi\" \\o/", 80, "\"say \\\"hi\\\" \\\\o/\""},
      {"other control bytes and DEL", std::string("\0\x1b\x7f", 3), 80, "\"\\x00\\x1b\\x7f\""},
      {"UTF-8 is kept and counted in characters", "Çelik bıçak", 5, "\"Çelik\"..."},
      {"a four-byte character is one", "🔪🔪🔪", 2, "\"🔪🔪\"..."},
      {"bytes that are not UTF-8 are escaped", "\xff\xc0\xaf", 80, "\"\\xff\\xc0\\xaf\""},
      {"a surrogate is not UTF-8", "\xed\xa0\x80", 80, "\"\\xed\\xa0\\x80\""},
      {"a sequence cut short at the end", "ab\xe2\x82", 80, "\"ab\\xe2\\x82\""},
      {"an escape counts as one character", "\n\n\n", 2, "\"\\n\\n\"..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::QuoteForLog(c.text, c.maxChars), c.expected) << c.name;
  }
}

// What the process writes to standard error while it lives.
std::string StderrOf(const std::function<void()>& write) {
  std::FILE* file = std::tmpfile();
  // Sends anything still buffered to the real standard error before descriptor 2 is redirected;
  // otherwise it would end up in the captured text.
  std::fflush(stderr);
  // A second descriptor keeps the real standard error open while 2 points at the temporary file,
  // so that it can be put back.
  const int saved = dup(2);
  dup2(fileno(file), 2);
  write();
  // Must come before the restore, or text still buffered would go to the real console and be
  // missing from the result.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  // Descriptor 2 shared its file position with the temporary file, which now stands after what was
  // written, so reading has to go back to the start.
  std::rewind(file);
  // c is an int so that EOF stays distinct from a byte of value 0xFF.
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

// The game's debug lines never reach the console, even when verbose; the engine's notices only
// then; warnings always. Every sink (the log file, the trace) gets every line.
TEST(Log, NoticesReachTheConsoleOnlyWhenAskedDebugLinesNeverWarningsAlways) {
  std::vector<std::string> sunk;
  // The sink writes to a local list by reference, so it has to be removed before the test returns.
  const int sink = engine::AddLogSink([&](engine::LogLevel, std::string_view line) { sunk.emplace_back(line); });
  engine::SetStderrLogging(true);
  engine::SetStderrLevel(engine::LogLevel::Warning);
  // At level Warning the notice is held back and the warning passes, with a "warning: " prefix
  // added for the console.
  const std::string quiet = StderrOf([] {
    engine::Log("window: game controller Pad");
    engine::LogWarning("audio: no output device");
  });
  // Info lets notices through, while debug lines rank below it and stay out.
  engine::SetStderrLevel(engine::LogLevel::Info);
  const std::string verbose = StderrOf([] {
    engine::LogDebug("Enabling data collection.");
    engine::Log("window: game controller Pad");
  });
  engine::RemoveLogSink(sink);
  EXPECT_EQ(quiet, "warning: audio: no output device\n");
  EXPECT_EQ(verbose, "window: game controller Pad\n");
  // Two lines from each capture: the notice and the debug line that the console dropped are
  // counted here as well.
  EXPECT_EQ(sunk.size(), 4u);
}

// A machine notice reaches the console and every sink but those that follow only the play.
TEST(Log, AMachineNoticeSkipsTheSinksThatFollowOnlyThePlay) {
  std::vector<std::string> everything;
  std::vector<std::string> playOnly;
  const int all = engine::AddLogSink([&](engine::LogLevel, std::string_view line) { everything.emplace_back(line); });
  // Passing false for the last argument opts this sink out; the one above takes machine notices by
  // default.
  const int play = engine::AddLogSink([&](engine::LogLevel, std::string_view line) { playOnly.emplace_back(line); },
                                      /*takesMachineNotices=*/false);
  engine::SetStderrLogging(true);
  const std::string console = StderrOf([] {
    engine::Log("CurrentState1");
    engine::LogMachineNotice("reminders cannot be delivered here");
  });
  engine::RemoveLogSink(all);
  engine::RemoveLogSink(play);
  // The console marks a machine notice as a warning, while the sinks get the bare text.
  EXPECT_EQ(console, "CurrentState1\nwarning: reminders cannot be delivered here\n");
  EXPECT_EQ(everything, (std::vector<std::string>{"CurrentState1", "reminders cannot be delivered here"}));
  EXPECT_EQ(playOnly, std::vector<std::string>{"CurrentState1"});
}

TEST(LogFile, KeepsEveryLineAndThePreviousRunsFile) {
  const auto dir = std::filesystem::temp_directory_path() / "zuzod_log_test";
  // A file left by an earlier run would otherwise be kept as the previous run's log and upset the
  // last checks.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto path = dir / "zuzod.log";
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // With the console off, the lines must still reach the file: the two are switched separately.
  engine::SetStderrLogging(false);
  {
    // The inner block sets the file's lifetime. Its destructor ends the logging, so the line
    // logged between the two blocks must appear in neither file.
    engine::LogFile file(path);
    ASSERT_EQ(file.error(), "");
    engine::Log("CurrentState1");
    engine::LogError("store: disk full");
    // Read back while the LogFile is still open, so a line held in a buffer until closing would
    // fail here.
    EXPECT_EQ(read(path), "CurrentState1\nerror: store: disk full\n") << "written as it happens";
  }
  engine::Log("after the file closed");
  {
    // Opening the same path again moves the existing file to zuzod.log.1 and starts an empty one.
    engine::LogFile file(path);
    engine::Log("CurrentState2");
  }
  engine::SetStderrLogging(true);
  EXPECT_EQ(read(path), "CurrentState2\n");
  EXPECT_EQ(read(dir / "zuzod.log.1"), "CurrentState1\nerror: store: disk full\n");
  // A file that cannot be opened is reported through error() rather than by an exception.
  engine::LogFile nowhere(dir / "no" / "such" / "folder" / "zuzod.log");
  EXPECT_NE(nowhere.error().find("cannot write"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(EscapeForLog, EscapesAsQuotingDoesWithoutTheQuotes) {
  const struct {
    std::string text;
    std::size_t maxChars;
    std::string expected;
  } cases[] = {
      {"run.txt", 80, "run.txt"},
      {"say \"hi\"\n", 80, "say \\\"hi\\\"\\n"},
      {"\x1b[2J\xff", 80, "\\x1b[2J\\xff"},
      {std::string(81, 'x'), 80, std::string(80, 'x') + "..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::EscapeForLog(c.text, c.maxChars), c.expected) << c.text;
    // Rebuilds the quoted form from the escaped one. The text is cut first so that EscapeForLog
    // adds no dots of its own inside the quotes; they are added after the closing quote instead.
    // size and substr count bytes where the limit counts characters, which agrees for these texts
    // because each of their bytes counts as one character.
    std::string quoted;  // built in steps: GCC 12 misreports "\"" + std::string(...)
    quoted += '"';
    quoted += engine::EscapeForLog(c.text.substr(0, c.maxChars), c.maxChars);
    quoted += '"';
    if (c.text.size() > c.maxChars) quoted += "...";
    EXPECT_EQ(engine::QuoteForLog(c.text, c.maxChars), quoted) << c.text;
  }
}

}  // namespace
