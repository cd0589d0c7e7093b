/*
 * Passes log lines to standard error and to the registered sinks, and escapes outside text so that
 * it fits on one line. Log and LogMachineNotice both end in Write, which walks one shared list
 * without a lock, hence the main-thread rule. LogFile is a sink tied to an object's life: its
 * constructor opens the file and then registers, and its destructor undoes this in reverse.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  LogSink sink;
  bool takesMachineNotices;
};

struct Sinks {
  std::vector<SinkEntry> list;
  // Starts at 1 so that 0 can mean no sink in LogFile; ids are not reused.
  int nextId = 1;
  bool toStderr = true;
  LogLevel stderrLowest = LogLevel::Info;
};

const char* Prefix(LogLevel level) {
  return level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
}

Sinks& GetSinks() {
  static Sinks sinks;
  return sinks;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unasked, so text must not be empty; the loop in AppendEscaped sees to
  // that.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range allowed for the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 with a second byte below A0 would spell a code point under U+0800, which two bytes can
    // hold; ED above 9F would reach the surrogates from U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Appends the escaped text to `out`; returns whether it was cut at maxChars characters.
bool AppendEscaped(std::string& out, std::string_view text, std::size_t maxChars) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size() && chars < maxChars) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    // Counts characters of the source, so an escape such as \x1b uses up one of maxChars though it
    // writes four.
    ++chars;
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (length == 1 && c >= 0x20 && c != 0x7f) {
          out += static_cast<char>(c);
        } else {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xf];
        }
    }
  }
  return i < text.size();
}

}  // namespace

std::string QuoteForLog(std::string_view text, std::size_t maxChars) {
  std::string out = "\"";
  const bool cut = AppendEscaped(out, text, maxChars);
  // The quote closes before the dots: abcdef cut at 3 gives "abc"... with the dots outside the
  // value.
  out += '"';
  if (cut) out += "...";
  return out;
}

std::string EscapeForLog(std::string_view text, std::size_t maxChars) {
  std::string out;
  if (AppendEscaped(out, text, maxChars)) out += "...";
  return out;
}

namespace {

void Write(std::string_view line, LogLevel level, bool machineNotice) {
  Sinks& sinks = GetSinks();
  // Debug is excluded by itself, so lowering stderrLowest to Debug still prints no debug lines.
  if (sinks.toStderr && level != LogLevel::Debug && level >= sinks.stderrLowest)
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
  // A sink must not add or remove sinks while it runs, as this loop walks the list itself.
  for (auto& entry : sinks.list)
    if (!machineNotice || entry.takesMachineNotices) entry.sink(level, line);
}

}  // namespace

void Log(std::string_view line, LogLevel level) { Write(line, level, false); }

void LogMachineNotice(std::string_view line, LogLevel level) { Write(line, level, true); }

int AddLogSink(LogSink sink, bool takesMachineNotices) {
  Sinks& sinks = GetSinks();
  const int id = sinks.nextId++;
  sinks.list.push_back({id, std::move(sink), takesMachineNotices});
  return id;
}

void RemoveLogSink(int id) {
  auto& list = GetSinks().list;
  std::erase_if(list, [id](const SinkEntry& entry) { return entry.id == id; });
}

void SetStderrLogging(bool enabled) { GetSinks().toStderr = enabled; }

void SetStderrLevel(LogLevel lowest) { GetSinks().stderrLowest = lowest; }

LogFile::LogFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::filesystem::path previous = file;
    // Adds to the name itself: game.log becomes game.log.1, replacing an older one.
    previous += ".1";
    std::filesystem::rename(file, previous, ec);
  }
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) {
    error_ = "log: cannot write " + QuoteForLog(file.string(), 200);
    return;
  }
  std::FILE* out = file_;
  sink_ = AddLogSink([out](LogLevel level, std::string_view line) {
    std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    std::fflush(out);
  });
}

LogFile::~LogFile() {
  // The sink goes first, so no line can reach a closed file. sink_ is 0 when the file could not be
  // opened.
  if (sink_) RemoveLogSink(sink_);
  if (file_) std::fclose(file_);
}

}  // namespace engine
