#pragma once
// Helpers the preference tests share: a private temporary directory and a log recorder.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/base/Log.h"

namespace prefs_test {

// A fresh directory under the test build directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    const std::filesystem::path parent = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "tmp";
    std::filesystem::create_directories(parent);
    std::string pattern = (parent / "prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed under " << parent;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have made a part read-only; give it back before removing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Records every log line while it lives, and keeps them off standard error.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  LogCapture() {
    engine::SetStderrLogging(false);
    id_ = engine::AddLogSink([this](engine::LogLevel level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() {
    engine::RemoveLogSink(id_);
    engine::SetStderrLogging(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // All lines, one per row, for failure messages.
  std::string Dump() const {
    std::string out;
    for (const Line& line : lines_) out += line.text + "\n";
    return out;
  }

 private:
  int id_ = 0;
  std::vector<Line> lines_;
};

}  // namespace prefs_test
