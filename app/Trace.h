#pragma once
// The driver's trace: one JSON object per line, each with the frame number and the kind of
// record first, in the order things happened.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

class Trace {
 public:
  explicit Trace(std::ostream* out) : out_(out) {}

  void SetFrame(std::int64_t frame) { frame_ = frame; }

  // Writes one record: {"frame":..,"kind":kind, ...fields}.
  void Write(std::string_view kind, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object()) {
    if (!out_) return;
    nlohmann::ordered_json line;
    line["frame"] = frame_;
    line["kind"] = kind;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    *out_ << line.dump() << '\n';
  }

  // Hands everything written so far to the system, so a run that is killed loses none of it.
  void Flush() {
    if (out_) out_->flush();
  }

 private:
  std::ostream* out_;
  std::int64_t frame_ = 0;
};
