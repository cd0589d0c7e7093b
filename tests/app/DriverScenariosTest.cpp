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
#include "support/ShippedAssets.h"
#include "support/TestFiles.h"

namespace {

using nlohmann::json;

class DriverScenario : public ::testing::Test {
 protected:
  // Runs `script` after the splash (the game scene's home screen, set up) on a fresh saved game
  // holding `prefs` lines; returns the trace's records.
  // With `stillTarget` the stages' targets do not turn, so a second throw meets the first knife.
  std::vector<json> Play(const std::string& name, const std::string& prefs, const std::string& script,
                         bool stillTarget = false) {
    const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "scenarios" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.txt") << prefs << "seconds 4.2\nframes 30\n" << script;
    Options options;
    if (stillTarget) {
      json settings = json::parse(testfiles::ReadFile(testing_support::ShippedAssets() / "settings" / "knifegame.json"));
      for (const char* list : {"listNormalStateConfig", "listBossStateConfig"})
        for (json& stage : settings[list])
          if (stage.contains("clockVise")) stage["clockVise"] = stage["antiClockVise"] = false;
      std::filesystem::create_directories(dir / "settings");
      std::ofstream(dir / "settings" / "knifegame.json") << settings.dump(1);
      options.settingsDir = (dir / "settings").string();
    }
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

// The pause control pauses at once, in a stage's first second and just after a revive, while
// the cover still fades over it; no knife leaves.
TEST_F(DriverScenario, ThePauseControlPausesWhileTheCoverFades) {
  const std::string lose = "press playBtn\nseconds 1.5\ntap\nseconds 0.6\ntap\nseconds 2.5\n";
  const struct {
    const char* name;
    std::string toPlay;  // reaches play, then dumps just before the press
    bool covered;        // the cover of the stage change is still over the screen
  } moments[] = {
      {"first-stage", "press playBtn\nframes 6\n", false},
      {"after-a-revive", lose + "press ReviveBtn\nseconds 5.5\npress adCloseBtn\nframes 4\n", false},
      {"after-a-restart", lose + "press SkipBtn\nseconds 2\npress restartBtn\nframes 20\n", true},
  };
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.name);
    const auto trace = Play(std::string("pause-") + moment.name, "",
                            moment.toPlay + "dump\npress PauseBtn\nframes 2\ndump\n", true);
    const auto states = Of(trace, "state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["phase"], "Playing");
    EXPECT_EQ(Shows(states[0], "gameplayPanel"), moment.covered);
    EXPECT_TRUE(states[1]["paused"]);
    EXPECT_TRUE(Shows(states[1], "pausePage"));
    EXPECT_EQ(states[1]["knifeCount"], states[0]["knifeCount"]) << "the press threw no knife";
  }
}

// Throws still being tapped or mashed on Space when a round is lost press nothing on the revive
// offer: it takes presses once it has been up a moment with none coming in, and only then has
// the focus. Then a press is the player's choice again.
TEST_F(DriverScenario, ABurstOfThrowsAtALossLeavesThePlayerOnTheReviveOffer) {
  auto repeat = [](const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line;
    return lines;
  };
  const struct {
    const char* name;
    std::string burst;
  } bursts[] = {
      {"space", repeat("key space\nframes 3\n", 30)},
      {"controller", repeat("button A\nframes 3\n", 30)},
      // NO THANKS stands where the player taps to throw.
      {"taps", repeat("tap 540 1440\nframes 4\n", 20)},
  };
  for (const auto& burst : bursts) {
    SCOPED_TRACE(burst.name);
    const auto trace = Play(std::string("burst-") + burst.name, "",
                            "press playBtn\nseconds 1.5\ntap\nseconds 0.6\n" + burst.burst +
                                "dump\nseconds 0.7\ndump\nkey space\nframes 2\ndump\nkey escape\nframes 2\ndump\n",
                            true);
    const auto states = Of(trace, "state");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["phase"], "Revive");
    EXPECT_TRUE(Shows(states[0], "reviveUI"));
    EXPECT_TRUE(states[0]["focus"].is_null()) << "no focus while it takes no presses";
    EXPECT_TRUE(states[0]["ads"]["showing"].is_null());
    EXPECT_EQ(states[1]["focus"], "ReviveBtn");
    EXPECT_EQ(states[2]["ads"]["showing"], "rewarded") << "a press after a quiet moment is taken";
    EXPECT_EQ(states[3]["ads"]["showing"], "rewarded") << "the video that came up takes no press at once either";
  }
}

// The collection's video for coins pays once per cooldown: the button then shows the time left
// and takes no press, after a restart too, until the cooldown has passed.
TEST_F(DriverScenario, TheVideoForCoinsPaysOncePerCooldown) {
  const std::string watch = "press watchVideoBtn\nseconds 5.5\npress adCloseBtn\nframes 5\n";
  const std::string reopen = "press BackBtn\nseconds 1.5\npress CharacterBtn\nseconds 1.5\n";
  const auto trace = Play("video", "",
                          "press CharacterBtn\nseconds 1.5\n" + watch + "dump\npress rewardCoinPopUpClose\n" +
                              "seconds 0.5\n" + reopen + "dump\n" + watch + "dump\nclock +600\nframes 2\ndump\n" +
                              watch + "dump\n");
  const auto states = Of(trace, "state");
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(states[0]["coins"], 100);
  const json& waiting = states[1];
  EXPECT_EQ(waiting["scene"], "Character");
  EXPECT_EQ(waiting["texts"]["VideoLabel"], "9:57") << "the time left, on the button";
  EXPECT_FALSE(waiting["buttons"]["watchVideoBtn"]["clickable"]);
  EXPECT_EQ(states[2]["coins"], 100) << "no second payment inside the cooldown";
  EXPECT_EQ(states[3]["texts"]["VideoLabel"], "+100");
  EXPECT_TRUE(states[3]["buttons"]["watchVideoBtn"]["clickable"]);
  EXPECT_EQ(states[4]["coins"], 200);

  // A new launch keeps the wait.
  const std::vector<json> due = Writes(trace, "knife_COIN_VIDEO_TIME");
  ASSERT_EQ(due.size(), 2u);
  const auto again = Play("video-restart", "pref knife_COIN_VIDEO_TIME text " + due.front().get<std::string>() + "\n",
                          "press CharacterBtn\nseconds 1.5\n" + watch + "dump\n");
  const auto later = Of(again, "state");
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0]["coins"], 0);
  EXPECT_FALSE(later[0]["buttons"]["watchVideoBtn"]["clickable"]);
}

}  // namespace
