#pragma once
// A headless engine for tests: stepped by hand with a fixed frame time, log lines captured.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StandInServices.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  EngineFixture() {
    engine::SetStderrLogging(false);
    logSink_ = engine::AddLogSink([this](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
    engine_ = std::make_unique<engine::Engine>(engine::MakeStandInServices());
  }
  ~EngineFixture() override {
    engine_.reset();
    engine::RemoveLogSink(logSink_);
    engine::SetStderrLogging(true);
  }

  engine::Engine& eng() { return *engine_; }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine_->Step(dt);
  }
  // Runs whole frames until at least `seconds` of frame time have passed.
  void Seconds(float seconds, float dt = kFrame) {
    const int n = static_cast<int>(seconds / dt + 0.999f);
    Frames(n, dt);
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : logs)
      if (l == line) return true;
    return false;
  }

  std::vector<std::string> logs;

 private:
  int logSink_ = 0;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
