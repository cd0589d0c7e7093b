/*
 * Every call looks up the current engine afresh and keeps nothing here, so a set changes memory at
 * once and reaches the backend at a later commit.
 */
#pragma once
// The preference store as components reach it: forwards to the running engine's store.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"

namespace engine {

class PlayerPrefs {
 public:
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
    return Engine::Current().prefs().GetInt(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Engine::Current().prefs().GetString(key, defaultValue);
  }
  // The view points into the stored entry, or at the caller's default when the key is missing or
  // holds an int; copy it before the key changes.
  static std::string_view GetStringView(std::string_view key, std::string_view defaultValue = "") {
    return Engine::Current().prefs().GetStringView(key, defaultValue);
  }
  static bool HasKey(std::string_view key) { return Engine::Current().prefs().HasKey(key); }
  static void SetInt(std::string_view key, std::int32_t value) { Engine::Current().prefs().SetInt(key, value); }
  static void SetString(std::string_view key, std::string_view value) {
    Engine::Current().prefs().SetString(key, value);
  }
  // A failed save throws nothing; the changes stay pending and later commits retry them.
  static void Save() { Engine::Current().prefs().Flush(); }
};

}  // namespace engine
