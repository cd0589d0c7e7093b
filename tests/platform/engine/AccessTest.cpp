// The access settings as stored: what each value reads as, and the one line a value that cannot
// be read gets while the setting falls back to its default.

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Access.h"

namespace {

using engine::AccessSettings;

// Plays the part of the settings store: a map holds the values, and Read collects each line logged
// while they are turned into settings. The std::less<> comparison lets find take a string_view key
// without building a string.
struct Stored {
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> lines;
  AccessSettings Read() {
    // The sink captures this, so it is removed again before Read returns.
    const int sink = engine::AddLogSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    const AccessSettings settings = engine::FromValues(
        [this](std::string_view key) -> std::optional<std::string> {
          const auto found = values.find(key);
          // An absent key is answered with nullopt, which reads as the default and logs nothing.
          return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
        },
        "access.json");
    engine::RemoveLogSink(sink);
    return settings;
  }
};

TEST(AccessValues, WhatIsWrittenReadsBackTheSame) {
  AccessSettings s;
  // Text size, motion and contrast are set away from their defaults, so a value lost on the way
  // would show as a difference.
  s.textSize = engine::TextSize::Larger;
  s.motion = engine::MotionChoice::Reduce;
  s.highContrast = true;
  s.bindings.keys = {"x", "p", "backspace"};
  s.bindings.buttons = {"b", "y", "a"};
  Stored stored;
  for (const auto& [key, value] : engine::ToValues(s)) stored.values[key] = value;
  EXPECT_EQ(stored.Read(), s);
  EXPECT_TRUE(stored.lines.empty());
  EXPECT_EQ(Stored{}.Read(), AccessSettings{});  // nothing stored: the defaults
}

TEST(AccessValues, AValueThatCannotBeReadIsNamedOnceAndFallsBack) {
  // A bad name and a fixed key are refused with different messages, but each falls back alone to
  // its own default. In the last case both names are fine and only the pair clashes, so the
  // bindings return to their defaults together, with one line rather than one per key.
  const struct {
    std::map<std::string, std::string, std::less<>> values;
    const char* line;  // the one warning line
  } cases[] = {
      {{{"textSize", "huge"}}, "access.json: textSize \"huge\" is none of normal, large, larger; using normal"},
      {{{"highContrast", "yes"}}, "access.json: highContrast \"yes\" is none of off, on; using off"},
      {{{"reduceMotion", "5"}}, "access.json: reduceMotion \"5\" is none of device, on, off; using device"},
      {{{"throwKey", "Space Bar"}}, "access.json: throwKey \"Space Bar\" is no key's name; using \"space\""},
      {{{"backKey", "return"}}, "access.json: backKey \"return\" is a fixed key; using \"escape\""},
      {{{"pauseButton", "dpup"}}, "access.json: pauseButton \"dpup\" is a fixed key; using \"start\""},
      {{{"pauseKey", "x"}, {"backKey", "x"}}, "access.json: backKey \"x\" is pauseKey too; using the defaults"},
  };
  for (const auto& c : cases) {
    Stored stored{c.values};
    const AccessSettings read = stored.Read();
    // Stops this test on a wrong count, since the next line reads the first element.
    ASSERT_EQ(stored.lines.size(), 1u) << c.line;
    EXPECT_EQ(stored.lines[0], c.line);
    EXPECT_EQ(read, AccessSettings{}) << c.line;  // every case falls back to what it replaced
  }
}

}  // namespace
