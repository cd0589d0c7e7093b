/*
 * Turns JSON text into a tree and hands out values that know their path, so that a breach can be
 * thrown as a JsonError. Load reads the text and passes it to Parse, where nlohmann's SAX parser
 * drives a TreeBuilder that fills the document's root or stops with a path and a rule. Root gives
 * the first JsonValue, and Items, Get and Entries make deeper ones with longer paths. A JsonObject
 * notes the keys looked up through it, so CheckUnknown belongs after the last read.
 */
#include "platform/base/CheckedJson.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/base/RegularFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string Format(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string Child(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Element(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Builds the tree from the parser's events, knowing at each moment the path being read, so a
// duplicate key or an overflowing number can be named where it stands.
class TreeBuilder {
 public:
  explicit TreeBuilder(Json& root) : root_(root) {}

  // The parser goes on while a handler returns true; false makes sax_parse stop and return false.
  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(Json::number_integer_t v) { return Put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
  bool string(Json::string_t& v) { return Put(std::move(v)); }
  bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(Json::string_t& k) {
    Frame& f = stack_.back();
    // Stored before the check so that Refuse names this very key. Its value is not inserted yet,
    // so contains finds only an earlier one: in {"a":1,"a":2} the second "a" is refused before 2
    // is read.
    f.key = std::move(k);
    if (f.container->contains(f.key)) return Refuse("is given twice");
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    if (e.id == 406) return Refuse("number too large");  // out_of_range: overflow of a double
    syntaxErrorAt_ = position;
    errorRule_ = "not valid JSON";
    return false;
  }

  // After a failed parse: the byte of a syntax error, or the path of a refused value; the rule.
  const std::optional<std::size_t>& syntaxErrorAt() const { return syntaxErrorAt_; }
  const std::string& errorPath() const { return errorPath_; }
  const std::string& errorRule() const { return errorRule_; }

 private:
  struct Frame {
    // Points into the tree. It stays valid because a parent takes no new element until the frames
    // above it are closed.
    Json* container;
    std::string key;  // the key whose value comes next (objects)
  };

  // Where the value being read now stands.
  std::string CurrentPath() const {
    std::string path;
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      if (f.container->is_array()) {
        // Inside an element already begun (a deeper frame), or at the one about to come.
        const bool inside = i + 1 < stack_.size();
        // With three elements stored, a deeper frame means the third is being read, index 2;
        // without one the next to come is meant, index 3.
        path = Element(path, f.container->size() - (inside ? 1 : 0));
      } else {
        path = Child(path, f.key);
      }
    }
    return path;
  }

  bool Refuse(std::string rule) {
    errorPath_ = CurrentPath();
    if (errorPath_.empty()) errorPath_ = "(top level)";
    errorRule_ = std::move(rule);
    return false;
  }

  Json* Insert(Json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = stack_.back();
    if (f.container->is_array()) {
      f.container->push_back(std::move(v));
      return &f.container->back();
    }
    Json& slot = (*f.container)[f.key];
    slot = std::move(v);
    return &slot;
  }

  bool Put(Json&& v) {
    Insert(std::move(v));
    return true;
  }

  bool Open(Json&& container) {
    // Checked before Insert, so the path names the place of the refused container. With 64 open
    // the next object or array fails, while plain values at that depth still pass.
    if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
      return Refuse("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    // Insert runs first, while the parent is still the top frame, and gives the address at which
    // the new container now stands.
    stack_.push_back({Insert(std::move(container)), {}});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Frame> stack_;
  std::optional<std::size_t> syntaxErrorAt_;
  std::string errorPath_, errorRule_;
};

}  // namespace

// The base class is built before the members, so the message reads the three strings before they
// are moved from.
JsonError::JsonError(std::string file, std::string path, std::string rule)
    : std::runtime_error(file + ": " + (path.empty() ? std::string() : path + ": ") + rule),
      file_(std::move(file)),
      path_(std::move(path)),
      rule_(std::move(rule)) {}

JsonDocument JsonDocument::Parse(std::string_view text, std::string file) {
  JsonDocument doc;
  doc.state_ = std::make_unique<State>();
  doc.state_->file = std::move(file);
  TreeBuilder builder(doc.state_->root);
  if (!Json::sax_parse(text, &builder)) {
    std::string path = builder.errorPath();
    // The parser's position counts the bytes read, the offending one included, so one is taken off
    // to get an offset; 0 is kept, as the unsigned subtraction would wrap.
    if (const auto byte = builder.syntaxErrorAt()) path = LineAndColumn(text, *byte == 0 ? 0 : *byte - 1);
    throw JsonError(doc.state_->file, path, builder.errorRule());
  }
  return doc;
}

JsonDocument JsonDocument::Load(const std::filesystem::path& file, std::size_t maxBytes) {
  std::string text;
  if (std::string error = ReadRegularFile(file, maxBytes, text); !error.empty())
    throw JsonError(file.string(), "", error);
  return Parse(text, file.string());
}

JsonValue JsonDocument::Root() const { return JsonValue(state_->file, state_->root, ""); }

// --- JsonValue ---

void JsonValue::Fail(std::string_view rule) const {
  throw JsonError(*file_, path_.empty() ? "(top level)" : path_, std::string(rule));
}

std::string JsonValue::PathOf(std::string_view key) const { return Child(path_, key); }

double JsonValue::Number() const {
  if (!json_->is_number()) Fail("must be a number");
  const double v = json_->get<double>();
  if (!std::isfinite(v)) Fail("must be a finite number");
  return v;
}

double JsonValue::Between(double lo, double hi) const {
  const double v = Number();
  if (v < lo || v > hi) Fail("must be between " + Format(lo) + " and " + Format(hi));
  return v;
}

double JsonValue::Above(double lo) const {
  const double v = Number();
  if (v <= lo) Fail("must be > " + Format(lo));
  return v;
}

int JsonValue::Whole(int lo, int hi, std::string_view belowLo) const {
  if (!json_->is_number()) Fail("must be a whole number");
  const double v = Number();
  if (v != std::floor(v)) Fail("must be a whole number");
  if (v < lo && !belowLo.empty()) Fail(belowLo);
  if (v < lo || v > hi) Fail("must be between " + std::to_string(lo) + " and " + std::to_string(hi));
  // The range check has bounded v by two ints, so the cast cannot overflow.
  return static_cast<int>(v);
}

// The bounds are tested in this order, so zero and below get the plain message first. With least
// 0.02, unit " s" and leastWhy "about a frame", 0.01 gives "must be at least 0.02 s (about a
// frame)".
double JsonValue::Positive(double most, double least, std::string_view unit, std::string_view leastWhy) const {
  const double v = Number();
  if (!(v > 0.0)) Fail("must be positive");
  if (v < least)
    Fail("must be at least " + Format(least) + std::string(unit) +
         (leastWhy.empty() ? "" : " (" + std::string(leastWhy) + ")"));
  if (v > most) Fail("must be at most " + Format(most) + std::string(unit));
  return v;
}

bool JsonValue::Bool() const {
  if (!json_->is_boolean()) Fail("must be true or false");
  return json_->get<bool>();
}

std::string JsonValue::String() const {
  if (!json_->is_string()) Fail("must be a text");
  return json_->get<std::string>();
}

std::string JsonValue::String(std::size_t maxLength) const {
  std::string s = String();
  if (s.size() > maxLength) Fail("must be at most " + std::to_string(maxLength) + " characters long");
  return s;
}

std::vector<JsonValue> JsonValue::Items(std::size_t maxItems) const {
  if (!json_->is_array()) Fail("must be a list");
  if (json_->size() > maxItems) Fail("must hold at most " + std::to_string(maxItems) + " items");
  std::vector<JsonValue> items;
  items.reserve(json_->size());
  for (std::size_t i = 0; i < json_->size(); ++i) items.emplace_back(*file_, (*json_)[i], Element(path_, i));
  return items;
}

// --- JsonObject ---

JsonObject::JsonObject(const JsonValue& value) : value_(value) {
  // Later calls use find and walk the fields without asking the type again; this check is what
  // lets them.
  if (!value.json().is_object()) value.Fail("must be an object");
}

std::optional<JsonValue> JsonObject::Get(std::string_view key) {
  // Noted before the lookup, so a key that is missing counts as asked for too. A key present with
  // null is returned like any other, so a typed read of it fails instead of keeping the default.
  if (std::find(known_.begin(), known_.end(), key) == known_.end()) known_.emplace_back(key);
  auto it = value_.json().find(key);
  if (it == value_.json().end()) return std::nullopt;
  return JsonValue(value_.file(), *it, value_.PathOf(key));
}

JsonValue JsonObject::Require(std::string_view key) {
  auto v = Get(key);
  if (!v) Fail(key, "is required");
  return *v;
}

bool JsonObject::Has(std::string_view key) { return Get(key).has_value(); }

JsonObject JsonObject::Object(std::string_view key) {
  // Static because the returned object keeps a pointer to it. That object also has its own list of
  // asked keys, so it needs its own CheckUnknown.
  static const Json kEmpty = Json::object();
  if (auto v = Get(key)) return JsonObject(*v);
  return JsonObject(JsonValue(value_.file(), kEmpty, value_.PathOf(key)));
}

bool JsonObject::Read(std::string_view key, int& field, int lo, int hi, std::string_view belowLo) {
  auto v = Get(key);
  // Whole throws before the assignment, so a refused value leaves field unchanged.
  if (v) field = v->Whole(lo, hi, belowLo);
  return v.has_value();
}

bool JsonObject::Read(std::string_view key, float& field, double lo, double hi) {
  auto v = Get(key);
  if (v) field = static_cast<float>(v->Between(lo, hi));
  return v.has_value();
}

bool JsonObject::Read(std::string_view key, double& field, double lo, double hi) {
  auto v = Get(key);
  if (v) field = v->Between(lo, hi);
  return v.has_value();
}

bool JsonObject::Read(std::string_view key, bool& field) {
  auto v = Get(key);
  if (v) field = v->Bool();
  return v.has_value();
}

bool JsonObject::Read(std::string_view key, std::string& field, std::size_t maxLength) {
  auto v = Get(key);
  if (v) field = v->String(maxLength);
  return v.has_value();
}

std::vector<std::pair<std::string, JsonValue>> JsonObject::Entries(std::size_t maxEntries) {
  if (value_.json().size() > maxEntries) Fail("must hold at most " + std::to_string(maxEntries) + " entries");
  std::vector<std::pair<std::string, JsonValue>> entries;
  // Turns CheckUnknown off for this object, since the caller now holds each key.
  allKnown_ = true;
  for (auto it = value_.json().begin(); it != value_.json().end(); ++it) {
    entries.emplace_back(it.key(), JsonValue(value_.file(), it.value(), value_.PathOf(it.key())));
  }
  return entries;
}

void JsonObject::Fail(std::string_view key, std::string_view rule) const {
  throw JsonError(value_.file(), value_.PathOf(key), std::string(rule));
}

// Looks at this object's own keys only; nested objects need their own call. Keys come in the
// tree's sorted order, so the one reported need not be the first in the file.
void JsonObject::CheckUnknown() const {
  if (allKnown_) return;
  for (auto it = value_.json().begin(); it != value_.json().end(); ++it)
    if (std::find(known_.begin(), known_.end(), it.key()) == known_.end()) Fail(it.key(), "unknown field");
}

}  // namespace engine
