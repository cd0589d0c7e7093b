#pragma once
// The driver's trace: one JSON object per line, each with the frame number, the game time in
// milliseconds and the kind of record, in the order things happened.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string_view>

class Trace {
 public:
  explicit Trace(std::ostream* out) : out_(out) {}

  void SetClock(std::int64_t frame, double seconds) {
    frame_ = frame;
    millis_ = static_cast<std::int64_t>(seconds * 1000.0 + 0.5);
  }

  // Writes one record: {"frame":..,"ms":..,"kind":kind, ...fields}.
  void Write(std::string_view kind, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object()) {
    if (!out_) return;
    nlohmann::ordered_json line;
    line["frame"] = frame_;
    line["ms"] = millis_;
    line["kind"] = kind;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    *out_ << line.dump() << '\n';
  }

 private:
  std::ostream* out_;
  std::int64_t frame_ = 0;
  std::int64_t millis_ = 0;
};
