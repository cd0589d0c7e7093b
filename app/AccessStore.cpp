/*
 * Moves the access settings between the running engine and a store, which is either one JSON file
 * or the preference store. Both Keep functions apply what is stored first and then register a
 * keeper that writes the whole set. FromValues asks a lookup for the text of each key and ToValues
 * lists the pairs to write, so the two stores differ only in how they fetch and put text. A file
 * that cannot be read or written ends as a warning line.
 */
#include "app/AccessStore.h"

#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/engine/Services.h"

namespace {
constexpr std::size_t kMaxAccessBytes = 16 * 1024;
}  // namespace

engine::AccessSettings ReadAccessFile(const std::filesystem::path& file) {
  const std::string shown = engine::EscapeForLog(file.string(), 200);
  std::error_code error;
  // A missing file is a normal first start, so it gives the defaults without a warning.
  // symlink_status looks at the link itself, so a dangling link counts as present and goes on to
  // the read.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return {};
  std::string text;
  if (const std::string why = engine::ReadRegularFile(file, kMaxAccessBytes, text); !why.empty()) {
    engine::LogWarning(shown + ": " + why + "; the access settings are the defaults");
    return {};
  }
  // With exceptions off, broken text yields a discarded value. That is no object either, so the
  // one check below covers both bad JSON and, say, a top-level array.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    engine::LogWarning(shown + ": not a JSON object; the access settings are the defaults");
    return {};
  }
  return engine::FromValues(
      [&](std::string_view key) -> std::optional<std::string> {
        const auto found = json.find(std::string(key));
        if (found == json.end()) return std::nullopt;
        // A value of another type reads as a text no setting takes, so it is named and dropped.
        return found->is_string() ? found->get<std::string>() : found->dump();
      },
      shown);
}

std::string WriteAccessFile(const std::filesystem::path& file, const engine::AccessSettings& settings) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // ordered_json keeps insertion order, so the file lists the settings in the order ToValues gives
  // them.
  for (const auto& [key, value] : engine::ToValues(settings)) json[key] = value;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::string text = json.dump() + "\n";
  const std::string why = engine::ReplaceRegularFile(file, [&](std::FILE* out) -> std::string {
    // A short count means not all bytes were taken; the returned text is the reason, and empty
    // text means success.
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() ? "" : "cannot be written";
  });
  return why.empty() ? why : engine::EscapeForLog(file.string(), 200) + ": " + why;
}

void KeepAccessInFile(const std::filesystem::path& file) {
  engine::Access::Apply(ReadAccessFile(file));
  // The keeper outlives this call, so it holds its own copy of the path. It is set after Apply so
  // that loading does not write through it.
  engine::Access::SetKeeper([file](const engine::AccessSettings& settings) {
    if (const std::string why = WriteAccessFile(file, settings); !why.empty()) engine::LogWarning(why);
  });
}

void KeepAccessInPreferences() {
  engine::Access::Apply(engine::FromValues(
      [](std::string_view key) -> std::optional<std::string> {
        const std::string stored = kAccessPrefix + std::string(key);
        // Asked first, so that a key never stored stays distinct from one stored as text.
        if (!engine::PlayerPrefs::HasKey(stored)) return std::nullopt;
        return engine::PlayerPrefs::GetString(stored);
      },
      "saved game"));
  engine::Access::SetKeeper([](const engine::AccessSettings& settings) {
    for (const auto& [key, value] : engine::ToValues(settings))
      engine::PlayerPrefs::SetString(kAccessPrefix + key, value);
    // One save after the loop covers all the keys.
    engine::PlayerPrefs::Save();
  });
}
