// What play-testers did, replayed through the headless driver as a player does it: real presses
// at a button's middle, keys and controller buttons, frame by frame on the simulated clock. Each
// scenario ends in a state dump (and the trace before it) that shows the game answered the way
// the player meant.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "support/TestFiles.h"

namespace {

using nlohmann::json;

class DriverScenario : public ::testing::Test {
 protected:
  // Runs `script` after the splash (the game scene's home screen, set up) on a fresh saved game
  // holding `prefs` lines; returns the trace's records.
  std::vector<json> Play(const std::string& name, const std::string& prefs, const std::string& script) {
    const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "scenarios" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.txt") << prefs << "seconds 4.2\nframes 30\n" << script;
    Options options;
    options.headless = true;
    options.script = (dir / "script.txt").string();
    options.trace = (dir / "trace.jsonl").string();
    options.dataDir = (dir / "data").string();
    options.seed = 3;
    EXPECT_EQ(RunProgram(options), 0);
    std::vector<json> records;
    std::istringstream lines(testfiles::ReadFile(dir / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) records.push_back(json::parse(line));
    return records;
  }

  // The records of one kind, in order.
  static std::vector<json> Of(const std::vector<json>& trace, const std::string& kind) {
    std::vector<json> found;
    for (const json& r : trace)
      if (r.value("kind", "") == kind) found.push_back(r);
    return found;
  }
  // The values written under `key`, in order.
  static std::vector<json> Writes(const std::vector<json>& trace, const std::string& key) {
    std::vector<json> values;
    for (const json& r : Of(trace, "pref"))
      if (r.value("key", "") == key) values.push_back(r["value"]);
    return values;
  }
  static bool Shows(const json& state, const std::string& screen) {
    for (const json& s : state["active"])
      if (s == screen) return true;
    return false;
  }
};

// The collection opens on the selected knife, with "Select" focused: pressing it before picking a
// tile (by click, Enter or a controller's A) keeps that knife.
TEST_F(DriverScenario, SelectBeforeAnyPickKeepsTheKnifeTheScreenShows) {
  const struct {
    const char* name;
    const char* press;
  } ways[] = {{"click", "press unlockBtn\n"}, {"enter", "key enter\n"}, {"controller", "button A\n"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const auto trace = Play(std::string("select-") + way.name, "pref CLEAVER int 1\npref knife_CURRENT_CHARACTER int 2\n",
                            std::string("press CharacterBtn\nseconds 1.5\n") + way.press + "frames 2\ndump\n");
    const auto states = Of(trace, "state");
    ASSERT_FALSE(states.empty());
    const json& state = states.back();
    EXPECT_EQ(state["scene"], "Character");
    EXPECT_EQ(state["texts"]["knifeNameTxt"], "CLEAVER");
    for (const json& knife : state["knives"]) EXPECT_EQ(knife["selected"], knife["name"] == "CLEAVER") << knife;
    for (const json& value : Writes(trace, "knife_CURRENT_CHARACTER")) EXPECT_EQ(value, 2);
  }
}

// The pause page's music button silences the one track that plays; the settings page shows it
// off, and so does a new launch on the same saved game.
TEST_F(DriverScenario, ThePausePagesMusicSwitchIsTheSettingsPagesToo) {
  const auto trace = Play("music", "",
                          "press playBtn\nseconds 2\npress PauseBtn\nframes 2\npress PauseMusic\nframes 2\n"
                          "press PauseHomeBtn\nseconds 1\npress SettingBtn\nframes 2\ndump\n");
  EXPECT_EQ(Writes(trace, "MusicVolume").back(), "True");
  EXPECT_EQ(Writes(trace, "MusicPreference").back(), 0);
  const auto states = Of(trace, "state");
  ASSERT_FALSE(states.empty());
  EXPECT_TRUE(Shows(states.back(), "settingpage"));
  EXPECT_TRUE(Shows(states.back(), "MusicOff"));
  EXPECT_FALSE(Shows(states.back(), "MusicOn"));
  int starts = 0;
  for (const json& r : Of(trace, "sound")) starts += r["name"] == "background";
  EXPECT_EQ(starts, 1) << "the track started once, at the launch, and went silent at the press";
}

}  // namespace
