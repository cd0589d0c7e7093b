#pragma once
// A checked reader for the JSON files people write by hand (game settings, sound recipes, the
// ad and collection settings): every value knows the path that leads to it, so any breach is
// one line "file: path: rule", e.g.
//   assets/settings/knifegame.json: listNormalStateConfig[3].maxCoinNumber: rim objects exceed 16
//
// Parsing is stricter than JSON's letter: a key given twice in one object, a number too large
// for a double (1e400) and nesting deeper than kMaxJsonDepth are errors naming their path; a
// syntax error names its line and column. Files are read through ReadRegularFile, so a folder,
// a pipe or a device is refused without being read.
//
// Reading a file, the pattern every loader follows:
//
//   const engine::JsonDocument doc = engine::JsonDocument::Load(path, 1 << 20);
//   engine::JsonObject top(doc.Root());                  // "(top level): must be an object"
//   cfg.gain = top.Require("gain").Between(0.0, 16.0);   // "gain: is required" / "must be between ..."
//   if (auto v = top.Get("label")) cfg.label = v->String(64);
//   top.Read("retries", cfg.retries, 0, 10);             // optional: keeps the declared default
//   for (const engine::JsonValue& item : top.Require("units").Items(100)) {
//     engine::JsonObject unit(item);                     // "units[2]: must be an object"
//     ...
//     unit.CheckUnknown();                               // "units[2].idd: unknown field"
//   }
//   top.CheckUnknown();
//
// Fields are optional unless read with Require; CheckUnknown reports the first key that no Get,
// Require, Has or Entries asked for, so a misspelt key is an error rather than a silently
// ignored setting. A loader with its own error type catches JsonError at its boundary and
// rethrows its own (SettingsError and RecipeError derive from JsonError).
//
// Values and objects point into their document: keep the document alive while reading. Load
// time only (allocates freely); any thread, one document per thread.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

// "file: path: rule", or "file: rule" for what concerns the whole file (it cannot be read).
class JsonError : public std::runtime_error {
 public:
  JsonError(std::string file, std::string path, std::string rule);

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }  // empty for the whole file
  const std::string& rule() const { return rule_; }

 private:
  std::string file_, path_, rule_;
};

class JsonValue;

// A parsed file. Movable; the values read from it stay valid across a move.
class JsonDocument {
 public:
  // Parses text; `file` names it in messages. Throws JsonError.
  static JsonDocument Parse(std::string_view text, std::string file);
  // Reads and parses a regular file of at most maxBytes. Throws JsonError.
  static JsonDocument Load(const std::filesystem::path& file, std::size_t maxBytes);

  JsonValue Root() const;
  const std::string& file() const { return state_->file; }

 private:
  struct State {
    std::string file;
    nlohmann::json root;
  };
  std::unique_ptr<State> state_;
};

// One value with the path that leads to it ("" at the top, shown as "(top level)").
class JsonValue {
 public:
  JsonValue(const std::string& file, const nlohmann::json& json, std::string path)
      : file_(&file), json_(&json), path_(std::move(path)) {}

  [[noreturn]] void Fail(std::string_view rule) const;

  const nlohmann::json& json() const { return *json_; }
  const std::string& path() const { return path_; }
  const std::string& file() const { return *file_; }
  // The path of a field under this value, for messages.
  std::string PathOf(std::string_view key) const;

  // Any number (always finite: the parser refuses what a double cannot hold).
  double Number() const;
  double Between(double lo, double hi) const;  // lo <= v <= hi
  double Above(double lo) const;
  // A number with no fraction (5 and 5.0 alike) within [lo, hi]. `belowLo`, when given, is the
  // rule a value below lo breaks, where it says more than the range ("every stage needs at
  // least one knife").
  int Whole(int lo, int hi, std::string_view belowLo = {}) const;
  // A number above 0 and at most `most`, and at least `least` when that is above 0; `unit`
  // follows the bounds in messages (" s"), `leastWhy` explains the least ("about a frame").
  double Positive(double most, double least = 0.0, std::string_view unit = {}, std::string_view leastWhy = {}) const;
  bool Bool() const;
  std::string String() const;
  std::string String(std::size_t maxLength) const;  // "must be at most N characters long"
  // The elements of a list, each with its indexed path; more than maxItems is an error.
  std::vector<JsonValue> Items(std::size_t maxItems = static_cast<std::size_t>(-1)) const;

 private:
  const std::string* file_;
  const nlohmann::json* json_;
  std::string path_;
};

// An object whose fields are read one by one, remembering which keys were asked for.
class JsonObject {
 public:
  explicit JsonObject(const JsonValue& value);  // "must be an object" otherwise

  std::optional<JsonValue> Get(std::string_view key);
  JsonValue Require(std::string_view key);  // "key: is required" when missing
  bool Has(std::string_view key);           // counts as asked for
  // An optional object field: its object, or an empty one with the field's path when missing,
  // so its fields read as missing and keep their defaults.
  JsonObject Object(std::string_view key);
  // Optional fields read into a record whose declaration holds the defaults: a missing key
  // leaves `field` as it is; a present one must pass the same checks as JsonValue's. True when
  // the key was there.
  bool Read(std::string_view key, int& field, int lo, int hi, std::string_view belowLo = {});
  bool Read(std::string_view key, float& field, double lo, double hi);
  bool Read(std::string_view key, double& field, double lo, double hi);
  bool Read(std::string_view key, bool& field);
  bool Read(std::string_view key, std::string& field, std::size_t maxLength);
  // Every field, in key order, for objects that are maps (name -> thing); all count as asked for.
  std::vector<std::pair<std::string, JsonValue>> Entries(std::size_t maxEntries = static_cast<std::size_t>(-1));
  // Fails naming a field of this object, present or not.
  [[noreturn]] void Fail(std::string_view key, std::string_view rule) const;
  [[noreturn]] void Fail(std::string_view rule) const { value_.Fail(rule); }
  // Call when every known field has been read: the first key nobody asked for is an error.
  void CheckUnknown() const;

  const JsonValue& value() const { return value_; }

 private:
  JsonValue value_;
  std::vector<std::string> known_;
  bool allKnown_ = false;
};

}  // namespace engine
