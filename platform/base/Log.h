#pragma once
// The debug log: plain lines the game writes ("CurrentState3", "Boss Deffected!!"; the Debug
// level) and the engine's own notices (a store moved aside, no audio device). Lines go to every
// sink; the default sink prints to standard error, but never the game's debug lines, which read
// to a player like telemetry: they are for the log file and the trace. The driver adds a sink that writes its trace, the
// windowed program a log file (LogFile). A machine notice (a service that cannot work on this
// machine, found out while the game runs) reaches the player's sinks but not the trace, which
// follows only the play: a replay on another machine must write the same trace.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel level, std::string_view line)>;

// Writes one line to every sink. Main thread only.
void Log(std::string_view line, LogLevel level = LogLevel::Info);
inline void LogDebug(std::string_view line) { Log(line, LogLevel::Debug); }
inline void LogWarning(std::string_view line) { Log(line, LogLevel::Warning); }
inline void LogError(std::string_view line) { Log(line, LogLevel::Error); }
// A warning about what this machine cannot do (no user systemd, say), for the sinks that take
// machine notices; at Info level, a detail for the log file (and the console when verbose).
// Main thread only.
void LogMachineNotice(std::string_view line, LogLevel level = LogLevel::Warning);

// Adds a sink; returns its id for RemoveLogSink. A sink that follows only the play leaves
// machine notices out.
int AddLogSink(LogSink sink, bool takesMachineNotices = true);
void RemoveLogSink(int id);
// The standard-error sink is on by default; tests and the headless driver may turn it off.
void SetStderrLogging(bool enabled);
// The lowest level the standard-error sink prints (Info by default; Debug lines never). The
// program prints the engine's notices only when asked to be verbose; warnings and errors always.
void SetStderrLevel(LogLevel lowest);

// Writes every line, with its level's prefix, to a file while it lives: the file is replaced
// at each opening (the previous one is kept as FILE.1) and flushed after every line, so a
// crash keeps what came before. Main thread only, like the log.
class LogFile {
 public:
  // On failure nothing is written and error() says why.
  explicit LogFile(const std::filesystem::path& file);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  const std::string& error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  int sink_ = 0;
  std::string error_;
};

// A text from outside the program (a stored value, a line of a file) made safe to put in a log
// line: in double quotes, at most maxChars characters, cut with "..." after them; quotes,
// backslashes, control bytes and bytes that are not UTF-8 escaped (\n, \t, \xNN), so one value
// is always one line and a valid UTF-8 text for the trace.
std::string QuoteForLog(std::string_view text, std::size_t maxChars = 80);
// The same escapes without the quotes, for a text that sits inside other quotes or stands on
// its own (a file name before ":line:"); a cut text ends in "...".
std::string EscapeForLog(std::string_view text, std::size_t maxChars = 80);

}  // namespace engine
