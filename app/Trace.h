#pragma once
// The driver's trace: one JSON object per line, each with the frame number and the kind of
// record first, in the order things happened.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "platform/base/Log.h"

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

// Where `--trace` sends the records: standard output for "-", the named file otherwise, and
// nowhere when the option is empty.
class TraceOutput {
 public:
  // Opens the destination; the message for the player when the named file cannot be written.
  std::string Open(const std::string& path) {
    path_ = path;
    if (path == "-") {
      out_ = &std::cout;
    } else if (!path.empty()) {
      file_.open(path);
      if (!file_) return "--trace: cannot write '" + Shown() + "'";
      out_ = &file_;
    }
    return {};
  }

  // Null when there is no trace.
  std::ostream* stream() { return out_; }

  // Hands what is left to the system; the message for the player when any write failed (a full
  // disk, say), so a trace cut short is never taken for a whole one.
  std::string Finish() {
    if (!out_) return {};
    out_->flush();
    if (*out_) return {};
    return "--trace: writing '" + Shown() + "' failed; the trace is incomplete";
  }

 private:
  std::string Shown() const { return engine::EscapeForLog(path_, kShownPathChars); }

  std::string path_;
  std::ofstream file_;
  std::ostream* out_ = nullptr;
};
