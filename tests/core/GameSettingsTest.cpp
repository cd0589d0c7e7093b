// Loading and validating the game settings: a valid file, and one broken rule at a time.

#include "core/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

json ValidSettings() {
  return json::parse(R"({
    "knifeDelayTime": 0.1, "knifeUpSpeed": 40, "initialCoins": 50,
    "target": {"position": [0, 2], "radius": 1.6, "sprite": "target",
               "pieces": [{"sprite": "piece"}, {"sprite": "piece"}]},
    "listNormalStateConfig": [
      {"NormalSprite": "target", "BrokenPiece_normal": ["piece"], "elementNo": 0, "MinState": 1, "MaxState": 5,
       "MinKnifeNumber": 4, "MaxKnifeNumber": 6, "MinTargetRotatingSpeed": 90, "MaxTargetRotatingSpeed": 120,
       "LerpTypes": ["EaseOutQuad"]},
      {"NormalSprite": "target", "elementNo": 1, "MinState": 5, "MaxState": 1000000,
       "MinKnifeNumber": 5, "MaxKnifeNumber": 9, "MinTargetRotatingSpeed": 100, "MaxTargetRotatingSpeed": 200,
       "CoinFrequency": 0.5, "minCoinNumber": 1, "maxCoinNumber": 4,
       "ObstacleFrequency": 1, "minObstacleNumber": 0, "maxObstacleNumber": 3,
       "LerpTypes": ["Liner", "EaseInOutCubic"]}
    ],
    "listBossStateConfig": [
      {"BossSprite": "boss", "BossName": "Saw", "FinishedState": 5, "KnifeNumber": 8,
       "MinRotatingSpeed": 150, "MaxRotatingSpeed": 200, "StaticKnifeNumber": 2, "LerpTypes": ["EaseInOutQuad"]}
    ],
    "storeLink": "https://store.example.org/app/zuzod",
    "knife": {"sprite": "knife", "size": [0.3, 1.4]}, "staticKnife": {"sprite": "knife"},
    "obstacle": {"sprite": "piece"}, "coin": {"sprite": "piece"},
    "stageDots": {"ordinary": 4, "boss": 5},
    "sounds": {"throwKnife": "whoosh"}
  })");
}

class GameSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    const auto dir = std::filesystem::temp_directory_path() / "zuzod_settings_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    std::ofstream(file) << text;
    return file;
  }
  SettingsReferences refs{[](std::string_view n) { return n == "target" || n == "piece" || n == "boss" || n == "knife"; },
                          [](std::string_view n) { return n == "whoosh"; },
                          {"throwKnife"}};
};

TEST_F(GameSettingsTest, ValidFileLoads) {
  const GameSettings s = LoadGameSettings(Write(ValidSettings().dump()), refs);
  ASSERT_EQ(s.listNormalStateConfig.size(), 2u);
  EXPECT_EQ(s.listNormalStateConfig[1].config.LerpTypes,
            (std::vector<LerpType>{LerpType::Liner, LerpType::EaseInOutCubic}));
  EXPECT_EQ(s.listNormalStateConfig[0].brokenPieces, std::vector<std::string>{"piece"});
  EXPECT_EQ(s.listBossStateConfig[0].config.FinishedState, 5);
  EXPECT_EQ(s.initialCoins, 50);
  EXPECT_EQ(s.storeLink, "https://store.example.org/app/zuzod");
}

TEST_F(GameSettingsTest, EachBrokenRuleIsNamed) {
  struct Case {
    const char* name;
    std::function<void(json&)> mutate;
    const char* message;  // after "<file>: "
  };
  const Case cases[] = {
      {"gap in the stages", [](json& j) { j["listNormalStateConfig"][1]["MinState"] = 6; },
       "listNormalStateConfig: stage 5 is not covered by any record (stages 1 to 999999 must be)"},
      {"last record bounded", [](json& j) { j["listNormalStateConfig"][1]["MaxState"] = 50; },
       "listNormalStateConfig: stage 50 is not covered by any record (stages 1 to 999999 must be)"},
      {"elementNo", [](json& j) { j["listNormalStateConfig"][1]["elementNo"] = 0; },
       "listNormalStateConfig[1].elementNo: must equal the record's index 1"},
      {"no knife", [](json& j) { j["listNormalStateConfig"][0]["MinKnifeNumber"] = 0; },
       "listNormalStateConfig[0].MinKnifeNumber: every stage needs at least one knife"},
      {"empty knife range", [](json& j) { j["listNormalStateConfig"][0]["MaxKnifeNumber"] = 4; },
       "listNormalStateConfig[0].MaxKnifeNumber: must be greater than MinKnifeNumber (the upper bound is excluded)"},
      {"boss without knives", [](json& j) { j["listBossStateConfig"][0]["KnifeNumber"] = 0; },
       "listBossStateConfig[0].KnifeNumber: every stage needs at least one knife"},
      {"rim overflow", [](json& j) {
         j["listNormalStateConfig"][1]["maxCoinNumber"] = 8;
         j["listNormalStateConfig"][1]["maxStaticKnifeNumber"] = 8;
         j["listNormalStateConfig"][1]["maxObstacleNumber"] = 4;
       },
       "listNormalStateConfig[1].maxCoinNumber: rim objects exceed 16 (up to 17 coins, knives and obstacles)"},
      {"boss rim overflow", [](json& j) { j["listBossStateConfig"][0]["CoinNumber"] = 15; },
       "listBossStateConfig[0].CoinNumber: rim objects exceed 16"},
      {"no curves", [](json& j) { j["listNormalStateConfig"][0]["LerpTypes"] = json::array(); },
       "listNormalStateConfig[0].LerpTypes: must hold at least one easing curve"},
      {"unknown curve", [](json& j) { j["listBossStateConfig"][0]["LerpTypes"] = {"EaseSideways"}; },
       "listBossStateConfig[0].LerpTypes[0]: unknown easing curve \"EaseSideways\""},
      {"speed not positive", [](json& j) { j["listNormalStateConfig"][0]["MinTargetRotatingSpeed"] = 0; },
       "listNormalStateConfig[0].MinTargetRotatingSpeed: rotation speeds must be positive"},
      {"too many piece pictures", [](json& j) { j["listNormalStateConfig"][0]["BrokenPiece_normal"] = {"piece", "piece", "piece"}; },
       "listNormalStateConfig[0].BrokenPiece_normal: more pictures (3) than the target has pieces (2)"},
      {"no boss", [](json& j) { j["listBossStateConfig"] = json::array(); },
       "listBossStateConfig: must hold at least one record (the first boss)"},
      {"dots", [](json& j) { j["stageDots"]["boss"] = 3; },
       "stageDots.boss: must be at least as many as the ordinary dots"},
      {"missing picture", [](json& j) { j["listBossStateConfig"][0]["BossSprite"] = "nothing"; },
       "listBossStateConfig[0].BossSprite: no picture named \"nothing\" in the art"},
      {"missing sound", [](json& j) { j["sounds"]["throwKnife"] = "silence"; },
       "sounds.throwKnife: no sound recipe named \"silence\""},
      {"unmapped sound", [](json& j) { j["sounds"].erase("throwKnife"); },
       "sounds.throwKnife: is required (a sound the game plays)"},
      {"store link over http", [](json& j) { j["storeLink"] = "http://store.example.org/zuzod"; },
       "storeLink: must be an https:// address"},
      {"store link for a shell", [](json& j) { j["storeLink"] = "https://store.example.org/$(reboot)"; },
       "storeLink: character 27 (0x28) is not allowed in a link"},
      {"store link with user", [](json& j) { j["storeLink"] = "https://me@store.example.org/"; },
       "storeLink: links with user information (user@host) are not opened"},
      {"chance above one", [](json& j) { j["listNormalStateConfig"][1]["CoinFrequency"] = 1.5; },
       "listNormalStateConfig[1].CoinFrequency: must be a chance between 0 and 1"},
      {"wrong type", [](json& j) { j["listNormalStateConfig"][0]["MinState"] = "one"; },
       "listNormalStateConfig[0].MinState: must be a whole number"},
      {"misspelt field", [](json& j) { j["listNormalStateConfig"][0]["MinKnifeNumbr"] = 3; },
       "listNormalStateConfig[0].MinKnifeNumbr: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json j = ValidSettings();
    c.mutate(j);
    const auto file = Write(j.dump(2));
    try {
      LoadGameSettings(file, refs);
      ADD_FAILURE() << "loaded although broken";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
    }
  }
}

json ValidKnives() {
  return json::parse(R"({"characters": [
    {"characterName": "Kitchen", "sprite": "knife", "isFree": true},
    {"characterName": "Dagger", "sprite": "knife", "characterPrice": 100},
    {"characterName": "Gold", "sprite": "knife", "characterPrice": 5000}
  ]})");
}

TEST_F(GameSettingsTest, KnifeCollectionLoadsInOrder) {
  const std::vector<KnifeEntrySettings> knives = LoadKnifeSettings(Write(ValidKnives().dump()), refs);
  ASSERT_EQ(knives.size(), 3u);
  EXPECT_EQ(knives[0].characterName, "Kitchen");
  EXPECT_TRUE(knives[0].isFree);
  EXPECT_EQ(knives[1].characterPrice, 100);
  EXPECT_FALSE(knives[2].isFree);
}

TEST_F(GameSettingsTest, EachBrokenKnifeRuleIsNamed) {
  struct Case {
    const char* name;
    std::function<void(json&)> mutate;
    const char* message;  // after "<file>: "
  };
  const Case cases[] = {
      {"no knives", [](json& j) { j["characters"] = json::array(); }, "characters: must hold at least one knife"},
      {"list missing", [](json& j) { j.erase("characters"); }, "characters: is required"},
      {"same name in another case", [](json& j) { j["characters"][2]["characterName"] = "dAGGER"; },
       "characters[2].characterName: \"dAGGER\" is used twice (names are compared in upper case)"},
      {"name of a stored key", [](json& j) { j["characters"][1]["characterName"] = "HighestState"; },
       "characters[1].characterName: \"HighestState\" in upper case is a stored key of the game (HIGHESTSTATE)"},
      {"empty name", [](json& j) { j["characters"][1]["characterName"] = ""; },
       "characters[1].characterName: must not be empty"},
      {"negative price", [](json& j) { j["characters"][1]["characterPrice"] = -1; },
       "characters[1].characterPrice: must be 0 or more"},
      {"picture not in the art", [](json& j) { j["characters"][2]["sprite"] = "knife_spoon"; },
       "characters[2].sprite: no picture named \"knife_spoon\" in the art"},
      {"first knife not free", [](json& j) { j["characters"][0]["isFree"] = false; },
       "characters[0].isFree: the first knife is selected on a new installation and must be free"},
      {"misspelt field", [](json& j) { j["characters"][1]["price"] = 3; }, "characters[1].price: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json j = ValidKnives();
    c.mutate(j);
    const auto file = Write(j.dump(2));
    try {
      LoadKnifeSettings(file, refs);
      ADD_FAILURE() << "loaded although broken";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
    }
  }
}

TEST_F(GameSettingsTest, SyntaxErrorNamesTheLine) {
  const auto file = Write("{\n  \"knifeUpSpeed\": 40,\n  oops\n}");
  try {
    LoadGameSettings(file, refs);
    ADD_FAILURE();
  } catch (const SettingsError& e) {
    EXPECT_EQ(std::string(e.what()), file.string() + ": line 3, column 3: not valid JSON");
  }
  EXPECT_THROW(LoadGameSettings(file.string() + ".missing", refs), SettingsError);
}

TEST_F(GameSettingsTest, CachedLoadReadsAnUnchangedFileOnce) {
  const auto file = Write(ValidSettings().dump());
  auto first = LoadGameSettingsCached(file, refs);
  auto second = LoadGameSettingsCached(file, refs);
  EXPECT_EQ(first.get(), second.get());
  json j = ValidSettings();
  j["initialCoins"] = 7;
  std::ofstream(file) << j.dump(1);  // another size, so the change is seen whatever the clock
  auto third = LoadGameSettingsCached(file, refs);
  EXPECT_NE(first.get(), third.get());
  EXPECT_EQ(third->initialCoins, 7);
}

}  // namespace
