/*
 * Reads name and value lines into a PlayerConfig and stops at the first line it cannot accept,
 * returning a message with the file and line number. Settings from lines before that one have
 * already been stored by then.
 */
#include "app/PlayerConfig.h"

#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"

namespace {

constexpr std::size_t kMaxConfigBytes = 64 * 1024;

// Carriage return counts as blank because getline splits at the newline only, so files with
// Windows line ends read the same.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::string ReadPlayerConfig(const std::filesystem::path& file, PlayerConfig& config) {
  const std::string shown = engine::EscapeForLog(file.string(), 200);
  std::error_code error;
  // symlink_status does not follow links, so a link to nowhere goes on to ReadRegularFile and does
  // not pass for a missing file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return {};
  std::string text;
  if (const std::string why = engine::ReadRegularFile(file, kMaxConfigBytes, text); !why.empty())
    return shown + ": " + why;
  std::istringstream lines(text);
  int number = 0;
  for (std::string raw; std::getline(lines, raw);) {
    ++number;
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = shown + ":" + std::to_string(number) + ": ";
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return where + "expected 'name = value', got " + engine::QuoteForLog(line);
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (name != "analytics")
      return where + "unknown setting " + engine::QuoteForLog(name) + "; the file takes 'analytics = on|off'";
    if (value != "on" && value != "off")
      return where + "analytics: expected 'on' or 'off', got " + engine::QuoteForLog(value);
    // A repeated setting overwrites the earlier one.
    config.analytics = value == "on";
  }
  return {};
}
