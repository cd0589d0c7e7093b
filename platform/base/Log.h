#pragma once
// The debug log: plain lines the game writes ("CurrentState3", "Boss Deffected!!") and the
// engine's own notices (a store moved aside, no audio device). Lines go to every sink; the
// default sink prints to standard error. The driver adds a sink that writes its trace.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel level, std::string_view line)>;

// Writes one line to every sink. Main thread only.
void Log(std::string_view line, LogLevel level = LogLevel::Info);
inline void LogWarning(std::string_view line) { Log(line, LogLevel::Warning); }
inline void LogError(std::string_view line) { Log(line, LogLevel::Error); }

// Adds a sink; returns its id for RemoveLogSink.
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);
// The standard-error sink is on by default; tests and the headless driver may turn it off.
void SetStderrLogging(bool enabled);

// A text from outside the program (a stored value, a line of a file) made safe to put in a log
// line: in double quotes, at most maxChars characters, cut with "..." after them; quotes,
// backslashes, control bytes and bytes that are not UTF-8 escaped (\n, \t, \xNN), so one value
// is always one line and a valid UTF-8 text for the trace.
std::string QuoteForLog(std::string_view text, std::size_t maxChars = 80);
// The same escapes without the quotes, for a text that sits inside other quotes or stands on
// its own (a file name before ":line:"); a cut text ends in "...".
std::string EscapeForLog(std::string_view text, std::size_t maxChars = 80);

}  // namespace engine
