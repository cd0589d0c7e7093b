#include "platform/base/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Sinks {
  std::vector<std::pair<int, LogSink>> list;
  int nextId = 1;
  bool toStderr = true;
};

Sinks& GetSinks() {
  static Sinks sinks;
  return sinks;
}

}  // namespace

void Log(std::string_view line, LogLevel level) {
  Sinks& sinks = GetSinks();
  if (sinks.toStderr) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  for (auto& [id, sink] : sinks.list) sink(level, line);
}

int AddLogSink(LogSink sink) {
  Sinks& sinks = GetSinks();
  const int id = sinks.nextId++;
  sinks.list.emplace_back(id, std::move(sink));
  return id;
}

void RemoveLogSink(int id) {
  auto& list = GetSinks().list;
  std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

void SetStderrLogging(bool enabled) { GetSinks().toStderr = enabled; }

}  // namespace engine
