// Loading and validating the game settings: a valid file, and one broken rule at a time.

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/GameSettings.h"
#include "support/ShippedAssets.h"

namespace {

using nlohmann::json;

// Writes settings as JSON files, loads them through the game's loaders and checks either the
// loaded values or the exact text of the error. Two valid documents are the starting point: a case
// changes a fresh copy, writes it out and expects a message made of the file's path, the place of
// the fault and the broken rule. Faults that a parsed document cannot hold, such as a key given
// twice, are made by editing the text instead. Further tests cover paths that are not plain files
// and the settings shipped with the game.
constexpr std::int64_t kIntMax = 2147483647;

// The case tables rest on this document being valid as a whole, so a change here must keep its
// parts in step. The stage records join without a gap, 1 up to 5 and 5 up to 1000000, upper ends
// excluded. The five ordinary dots just count the five stages before the boss after stage 5. The
// target has two pieces, which limits the piece pictures a record may name. Each call parses the
// text anew, so a caller may change its result freely.
json ValidSettings() {
  return json::parse(R"({
    "knifeDelayTime": 0.2, "knifeUpSpeed": 44, "initialCoins": 50,
    "target": {"position": [0, 2], "radius": 1.6, "sprite": "target",
               "pieces": [{"sprite": "piece"}, {"sprite": "piece"}]},
    "listNormalStateConfig": [
      {"NormalSprite": "target", "BrokenPiece_normal": ["piece"], "elementNo": 0, "MinState": 1, "MaxState": 5,
       "MinKnifeNumber": 4, "MaxKnifeNumber": 6, "MinTargetRotatingSpeed": 95, "MaxTargetRotatingSpeed": 120,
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
    "stageDots": {"ordinary": 5, "boss": 7},
    "sounds": {"throwKnife": "whoosh"}
  })");
}

// Gives the tests a place for their files and a small set of known names, so the rules can be
// checked without the real art and sounds.
class GameSettingsTest : public ::testing::Test {
 protected:
  // Names the file after the running test, so different tests do not overwrite each other's files.
  // Calls within one test do write to the same file, so a case has to be done with it before the
  // next one is written.
  std::filesystem::path Write(const std::string& text) {
    const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "zuzod_settings_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    // The stream is a temporary that closes at the end of this statement, so the whole text is in
    // the file before a loader gets the path.
    std::ofstream(file) << text;
    return file;
  }
  // Takes the place of the game's art and sounds: a check for picture names, a check for sound
  // recipes and the list of sounds the game plays. The pictures have to include those of the valid
  // documents, or every case would fail on a name. The list at the end is what turns a missing
  // throwKnife entry into an error.
  SettingsReferences refs{
      [](std::string_view n) { return n == "target" || n == "piece" || n == "boss" || n == "knife"; },
      [](std::string_view n) { return n == "whoosh"; },
      {"throwKnife"}};
};

// Looks at one value of several kinds: the curves become enum values in the order of the file, the
// piece pictures stay a list of names, and the link comes through unchanged.
TEST_F(GameSettingsTest, ValidFileLoads) {
  const GameSettings s = LoadGameSettings(Write(ValidSettings().dump()), refs);
  ASSERT_EQ(s.listNormalStateConfig.size(), 2u);
  EXPECT_EQ(s.listNormalStateConfig[1].LerpTypes, (std::vector<LerpType>{LerpType::Liner, LerpType::EaseInOutCubic}));
  EXPECT_EQ(s.listNormalStateConfig[0].BrokenPiece_normal, std::vector<std::string>{"piece"});
  EXPECT_EQ(s.listBossStateConfig[0].FinishedState, 5);
  EXPECT_EQ(s.initialCoins, 50);
  EXPECT_EQ(s.storeLink, "https://store.example.org/app/zuzod");
}

// Every number of the file reaches the settings: each of the fixture's values differs from the
// declared default, so a value that is read and then dropped shows here.
TEST_F(GameSettingsTest, EveryNumberOfTheFileIsKept) {
  const GameSettings s = LoadGameSettings(Write(ValidSettings().dump()), refs);
  ASSERT_EQ(s.listNormalStateConfig.size(), 2u);
  ASSERT_EQ(s.listBossStateConfig.size(), 1u);
  // Freshly made objects hold the declared defaults, so the table follows a changed default
  // without being edited.
  const GameSettings d;
  const NormalStateConfig n;
  const BossStateConfig b;
  const NormalStateConfig& first = s.listNormalStateConfig[0];
  const NormalStateConfig& second = s.listNormalStateConfig[1];
  const BossStateConfig& boss = s.listBossStateConfig[0];
  struct Case {
    const char* field;
    // Floats and whole numbers are all widened to double so that one table can hold them. The
    // largest whole number here, 1000000, is still exact.
    double loaded;
    double declared;  // the default, which the file must override
    double file;
  };
  // A number can only stand here if it differs from its default. A new field is not covered until
  // it has a row of its own, with the fixture's number repeated by hand in the last column.
  const Case cases[] = {
      {"knifeDelayTime", s.knifeDelayTime, d.knifeDelayTime, 0.2},
      {"knifeUpSpeed", s.knifeUpSpeed, d.knifeUpSpeed, 44},
      {"initialCoins", double(s.initialCoins), double(d.initialCoins), 50},
      {"target.radius", s.target.radius, d.target.radius, 1.6},
      {"stageDots.boss", double(s.bossDots), double(d.bossDots), 7},
      {"[0].MinKnifeNumber", double(first.MinKnifeNumber), double(n.MinKnifeNumber), 4},
      {"[0].MaxKnifeNumber", double(first.MaxKnifeNumber), double(n.MaxKnifeNumber), 6},
      {"[0].MinTargetRotatingSpeed", double(first.MinTargetRotatingSpeed), double(n.MinTargetRotatingSpeed), 95},
      {"[0].MaxTargetRotatingSpeed", double(first.MaxTargetRotatingSpeed), double(n.MaxTargetRotatingSpeed), 120},
      {"[1].elementNo", double(second.elementNo), double(n.elementNo), 1},
      {"[1].MinState", double(second.MinState), double(n.MinState), 5},
      {"[1].MaxState", double(second.MaxState), double(n.MaxState), 1000000},
      {"[1].CoinFrequency", second.CoinFrequency, n.CoinFrequency, 0.5},
      {"[1].minCoinNumber", double(second.minCoinNumber), double(n.minCoinNumber), 1},
      {"[1].maxCoinNumber", double(second.maxCoinNumber), double(n.maxCoinNumber), 4},
      {"[1].ObstacleFrequency", second.ObstacleFrequency, n.ObstacleFrequency, 1},
      {"[1].maxObstacleNumber", double(second.maxObstacleNumber), double(n.maxObstacleNumber), 3},
      {"boss.KnifeNumber", double(boss.KnifeNumber), double(b.KnifeNumber), 8},
      {"boss.MinRotatingSpeed", double(boss.MinRotatingSpeed), double(b.MinRotatingSpeed), 150},
      {"boss.MaxRotatingSpeed", double(boss.MaxRotatingSpeed), double(b.MaxRotatingSpeed), 200},
      {"boss.StaticKnifeNumber", double(boss.StaticKnifeNumber), double(b.StaticKnifeNumber), 2},
  };
  for (const Case& c : cases) {
    // Without this check, a default that was changed to the fixture's value would let the next
    // check pass even if the file's number were dropped.
    EXPECT_NE(c.file, c.declared) << c.field << ": the fixture must differ from the default to show the file's value";
    // The tolerance is for decimals such as 1.6, which a float holds only to within about
    // 0.00000002.
    EXPECT_NEAR(c.loaded, c.file, 1e-6) << c.field;
  }
  EXPECT_EQ(boss.BossName, "Saw");
}

// Fields are missing in two ways: some are taken out of the copy here, others are not given by the
// valid document at all, such as the size of staticKnife and the coin number of the boss.
TEST_F(GameSettingsTest, FieldsTheFileLeavesOutKeepTheDeclaredDefaults) {
  const GameSettings defaults;
  json j = ValidSettings();
  for (const char* key : {"knifeDelayTime", "knifeUpSpeed", "initialCoins", "stageDots"}) j.erase(key);
  // Replaces the whole object, so the size is gone while the picture, which has to be a known
  // name, is kept.
  j["knife"] = {{"sprite", "knife"}};
  // Position, picture and pieces of the target stay, so the radius alone falls back.
  j["target"].erase("radius");
  const GameSettings s = LoadGameSettings(Write(j.dump()), refs);
  EXPECT_EQ(s.knifeDelayTime, defaults.knifeDelayTime);
  EXPECT_EQ(s.knifeUpSpeed, defaults.knifeUpSpeed);
  EXPECT_EQ(s.initialCoins, defaults.initialCoins);
  // With stageDots gone, the default still has to satisfy the rule about bosses: it must count the
  // five stages before the boss after stage 5, so a default below 5 would already make the load
  // fail.
  EXPECT_EQ(s.ordinaryDots, defaults.ordinaryDots);
  EXPECT_EQ(s.target.radius, defaults.target.radius);
  EXPECT_EQ(s.knife.size, defaults.knife.size);
  EXPECT_EQ(s.staticKnife.size, defaults.staticKnife.size);
  // Ties the default to its actual numbers. The comparisons before it would go along with any
  // change of the default.
  EXPECT_EQ(s.knife.size, (engine::Vec2{0.3f, 1.4f}));  // what the game has always used
  EXPECT_EQ(s.listBossStateConfig[0].CoinNumber, BossStateConfig{}.CoinNumber);
  // The first ordinary record gives no coin, stuck knife or obstacle fields, so these ranges are
  // pure defaults.
  EXPECT_EQ(s.listNormalStateConfig[0].maxObstacleNumber, NormalStateConfig{}.maxObstacleNumber);
}

// One case per rule: each broken file is refused with the file, the field and the rule, never
// accepted, never a crash.
TEST_F(GameSettingsTest, EachBrokenRuleIsNamed) {
  // A case pairs one change with the text expected for it, so a new rule is covered by a new row.
  // A change that broke two rules would make the result hang on which of them the loader meets
  // first.
  struct Case {
    const char* name;
    // Edits the document in place. The result is not returned, so the change must reach the
    // caller's copy through the reference.
    std::function<void(json&)> mutate;
    std::string message;  // after "<file>: "
  };
  // The reference in the return type is needed. Without it the lambda would return a copy of the
  // record, the case would change that copy, and the document would stay valid.
  const auto normal = [](json& j, int i) -> json& { return j["listNormalStateConfig"][i]; };
  const auto boss = [](json& j) -> json& { return j["listBossStateConfig"][0]; };
  // The rows of the table capture these helpers by reference, so the helpers have to live until
  // the last row has been run.
  const auto piece = [](json& j) -> json& { return j["target"]["pieces"][0]; };

  // Many fields have more than one rule, and the rows fix which message wins. A knife delay of 0
  // is reported as not positive, while 0.001 is positive but below the least delay of 0.01 s. A
  // testing stage of -1 gets the message about stage numbers, and kIntMax the one about the range.
  // Numbers too large for the field's likely type, such as 1e39 for a speed or 1e20 for a count,
  // are expected to give the ordinary range message. Places in a list count from 0, so the second
  // number of a position is position[1].
  const Case cases[] = {
      // The top level: timings, colours, coins.
      {"top level not an object", [](json& j) { j = json::array(); }, "(top level): must be an object"},
      {"misspelt top-level field", [](json& j) { j["knifeSpeed"] = 3; }, "knifeSpeed: unknown field"},
      {"testing stage negative", [](json& j) { j["testingState"] = -1; },
       "testingState: must be 0 (off) or a stage number"},
      {"testing stage past the stages", [](json& j) { j["testingState"] = kIntMax; },
       "testingState: must be between 0 and 999999"},
      {"testing stage with a fraction", [](json& j) { j["testingState"] = 1.5; }, "testingState: must be a whole number"},
      {"testing stage as text", [](json& j) { j["testingState"] = "3"; }, "testingState: must be a whole number"},
      {"knife delay zero", [](json& j) { j["knifeDelayTime"] = 0; }, "knifeDelayTime: must be positive"},
      {"knife delay under a frame", [](json& j) { j["knifeDelayTime"] = 0.001; },
       "knifeDelayTime: must be at least 0.01 s (about a frame)"},
      {"knife delay of years", [](json& j) { j["knifeDelayTime"] = 1e9; }, "knifeDelayTime: must be at most 600 s"},
      {"knife speed negative", [](json& j) { j["knifeUpSpeed"] = -1; }, "knifeUpSpeed: must be positive"},
      {"knife speed past a float", [](json& j) { j["knifeUpSpeed"] = 1e39; }, "knifeUpSpeed: must be at most 500"},
      {"knife speed as a switch", [](json& j) { j["knifeUpSpeed"] = true; }, "knifeUpSpeed: must be a number"},
      {"colour of three numbers", [](json& j) { j["knifeDisableColor"] = {1, 1, 1}; },
       "knifeDisableColor: must be a list of four numbers (red, green, blue, alpha)"},
      {"colour above one", [](json& j) { j["knifeEnableColor"] = {1, 1, 1, 2}; },
       "knifeEnableColor: colour components must lie between 0 and 1"},
      {"colour with a text", [](json& j) { j["knifeEnableColor"] = {1, "red", 1, 1}; },
       "knifeEnableColor: must be a list of four numbers (red, green, blue, alpha)"},
      {"starting coins negative", [](json& j) { j["initialCoins"] = -5; }, "initialCoins: must be 0 or more"},
      {"starting coins past the wallet", [](json& j) { j["initialCoins"] = 1e12; },
       "initialCoins: must be between 0 and 1000000"},
      // The target and its pieces.
      {"target not an object", [](json& j) { j["target"] = 3; }, "target: must be an object"},
      {"target position of one number", [](json& j) { j["target"]["position"] = {0}; },
       "target.position: must be a list of two numbers"},
      {"target position far away", [](json& j) { j["target"]["position"] = {0, 1e20}; },
       "target.position[1]: must be between -10 and 10"},
      {"target position as text", [](json& j) { j["target"]["position"] = {"left", 0}; },
       "target.position[0]: must be a number"},
      {"target radius zero", [](json& j) { j["target"]["radius"] = 0; }, "target.radius: must be between 0.1 and 5"},
      {"target radius huge", [](json& j) { j["target"]["radius"] = 1e20; }, "target.radius: must be between 0.1 and 5"},
      {"turning angle zero", [](json& j) { j["target"]["minRotatingAngle"] = 0; },
       "target.minRotatingAngle: must be positive"},
      {"turning angle huge", [](json& j) { j["target"]["maxRotatingAngle"] = kIntMax; },
       "target.maxRotatingAngle: must be between 1 and 3600"},
      {"turning angles crossed", [](json& j) { j["target"]["minRotatingAngle"] = 100, j["target"]["maxRotatingAngle"] = 50; },
       "target.maxRotatingAngle: must not be below minRotatingAngle"},
      {"target picture empty", [](json& j) { j["target"]["sprite"] = ""; }, "target.sprite: must name a picture"},
      {"target picture missing", [](json& j) { j["target"]["sprite"] = "nothing"; },
       "target.sprite: no picture named \"nothing\" in the art"},
      {"target field misspelt", [](json& j) { j["target"]["radious"] = 1; }, "target.radious: unknown field"},
      {"pieces not a list", [](json& j) { j["target"]["pieces"] = "piece"; }, "target.pieces: must be a list"},
      {"too many pieces", [](json& j) { j["target"]["pieces"] = json::array(); for (int i = 0; i < 33; ++i) j["target"]["pieces"].push_back({{"sprite", "piece"}}); },
       "target.pieces: must hold at most 32 items"},
      {"piece not an object", [](json& j) { j["target"]["pieces"][0] = 5; }, "target.pieces[0]: must be an object"},
      {"piece without a picture", [&](json& j) { piece(j).erase("sprite"); }, "target.pieces[0].sprite: is required"},
      {"piece mass zero", [&](json& j) { piece(j)["mass"] = 0; }, "target.pieces[0].mass: must be between 0.001 and 1000"},
      {"piece mass huge", [&](json& j) { piece(j)["mass"] = 1e20; }, "target.pieces[0].mass: must be between 0.001 and 1000"},
      {"piece gravity huge", [&](json& j) { piece(j)["gravityScale"] = 1e9; },
       "target.pieces[0].gravityScale: must be between -20 and 20"},
      {"piece direction huge", [&](json& j) { piece(j)["direction"] = 1e30; },
       "target.pieces[0].direction: must be between -360 and 360"},
      {"piece field misspelt", [&](json& j) { piece(j)["colour"] = 1; }, "target.pieces[0].colour: unknown field"},
      {"coin piece mass negative", [](json& j) { j["coinPieces"] = {{{"sprite", "piece"}, {"mass", -1}}}; },
       "coinPieces[0].mass: must be between 0.001 and 1000"},
      // Knife and rim object templates.
      {"knife width zero", [](json& j) { j["knife"]["size"] = {0, 1}; }, "knife.size[0]: must be between 0.02 and 10"},
      {"knife length huge", [](json& j) { j["knife"]["size"] = {0.3, 1e20}; },
       "knife.size[1]: must be between 0.02 and 10"},
      {"knife size as text", [](json& j) { j["staticKnife"]["size"] = "big"; },
       "staticKnife.size: must be a list of two numbers"},
      {"default knife picture missing", [](json& j) { j["staticKnife"] = json::object(); },
       "staticKnife.sprite: no picture named \"knife_kitchen\" in the art"},
      {"obstacle picture missing", [](json& j) { j["obstacle"]["sprite"] = "nothing"; },
       "obstacle.sprite: no picture named \"nothing\" in the art"},
      {"coin tiny", [](json& j) { j["coin"]["size"] = {1e-9, 0.4}; }, "coin.size[0]: must be between 0.02 and 10"},
      {"coin field misspelt", [](json& j) { j["coin"]["mas"] = 1; }, "coin.mas: unknown field"},
      {"coin mass zero", [](json& j) { j["coin"]["mass"] = 0; }, "coin.mass: must be between 0.001 and 1000"},
      {"knife inertia negative", [](json& j) { j["knife"]["inertia"] = -0.5; },
       "knife.inertia: must be between 0 and 1000"},
      {"piece inertia huge", [&](json& j) { piece(j)["inertia"] = 1e9; },
       "target.pieces[0].inertia: must be between 0 and 1000"},
      // Ordinary stages.
      {"no stage list", [](json& j) { j.erase("listNormalStateConfig"); }, "listNormalStateConfig: is required"},
      {"stage list an object", [](json& j) { j["listNormalStateConfig"] = json::object(); },
       "listNormalStateConfig: must be a list"},
      {"no stage records", [](json& j) { j["listNormalStateConfig"] = json::array(); },
       "listNormalStateConfig: must hold at least one record"},
      {"too many stage records", [](json& j) { for (int i = 0; i < 500; ++i) j["listNormalStateConfig"].push_back(j["listNormalStateConfig"][1]); },
       "listNormalStateConfig: must hold at most 500 items"},
      {"stage record not an object", [](json& j) { j["listNormalStateConfig"][0] = 1; },
       "listNormalStateConfig[0]: must be an object"},
      {"stage without a picture", [&](json& j) { normal(j, 0).erase("NormalSprite"); },
       "listNormalStateConfig[0].NormalSprite: is required"},
      {"stage picture a number", [&](json& j) { normal(j, 0)["NormalSprite"] = 5; },
       "listNormalStateConfig[0].NormalSprite: must be a text"},
      {"too many piece pictures", [&](json& j) { normal(j, 0)["BrokenPiece_normal"] = {"piece", "piece", "piece"}; },
       "listNormalStateConfig[0].BrokenPiece_normal: more pictures (3) than the target has pieces (2)"},
      {"piece picture missing", [&](json& j) { normal(j, 0)["BrokenPiece_normal"] = {"nothing"}; },
       "listNormalStateConfig[0].BrokenPiece_normal[0]: no picture named \"nothing\" in the art"},
      {"direction as text", [&](json& j) { normal(j, 0)["clockVise"] = "yes"; },
       "listNormalStateConfig[0].clockVise: must be true or false"},
      {"elementNo", [&](json& j) { normal(j, 1)["elementNo"] = 0; },
       "listNormalStateConfig[1].elementNo: must equal the record's index 1"},
      {"elementNo missing", [&](json& j) { normal(j, 1).erase("elementNo"); },
       "listNormalStateConfig[1].elementNo: is required"},
      {"first stage zero", [&](json& j) { normal(j, 0)["MinState"] = 0; },
       "listNormalStateConfig[0].MinState: stage numbers start at 1"},
      {"first stage huge", [&](json& j) { normal(j, 0)["MinState"] = kIntMax; },
       "listNormalStateConfig[0].MinState: must be between 1 and 999999"},
      {"wrong type", [&](json& j) { normal(j, 0)["MinState"] = "one"; },
       "listNormalStateConfig[0].MinState: must be a whole number"},
      {"stage range empty", [&](json& j) { normal(j, 0)["MaxState"] = 1; },
       "listNormalStateConfig[0].MaxState: must be greater than MinState (the upper bound is excluded)"},
      {"stage range past the reachable", [&](json& j) { normal(j, 1)["MaxState"] = 1e7; },
       "listNormalStateConfig[1].MaxState: must be between 2 and 1000000"},
      {"no knife", [&](json& j) { normal(j, 0)["MinKnifeNumber"] = 0; },
       "listNormalStateConfig[0].MinKnifeNumber: every stage needs at least one knife"},
      {"knife count huge", [&](json& j) { normal(j, 0)["MinKnifeNumber"] = kIntMax; },
       "listNormalStateConfig[0].MinKnifeNumber: must be between 1 and 300"},
      {"knife range huge", [&](json& j) { normal(j, 0)["MaxKnifeNumber"] = 1e8; },
       "listNormalStateConfig[0].MaxKnifeNumber: must be between 2 and 301"},
      {"empty knife range", [&](json& j) { normal(j, 0)["MaxKnifeNumber"] = 4; },
       "listNormalStateConfig[0].MaxKnifeNumber: must be greater than MinKnifeNumber (the upper bound is excluded)"},
      {"knife count with a fraction", [&](json& j) { normal(j, 0)["MinKnifeNumber"] = 4.5; },
       "listNormalStateConfig[0].MinKnifeNumber: must be a whole number"},
      {"speed not positive", [&](json& j) { normal(j, 0)["MinTargetRotatingSpeed"] = 0; },
       "listNormalStateConfig[0].MinTargetRotatingSpeed: rotation speeds must be positive"},
      {"speed past a float", [&](json& j) { normal(j, 0)["MaxTargetRotatingSpeed"] = 1e39; },
       "listNormalStateConfig[0].MaxTargetRotatingSpeed: must be between 2 and 3601"},
      {"speed range empty", [&](json& j) { normal(j, 0)["MaxTargetRotatingSpeed"] = 90; },
       "listNormalStateConfig[0].MaxTargetRotatingSpeed: must be greater than MinTargetRotatingSpeed (the upper bound is excluded)"},
      {"chance above one", [&](json& j) { normal(j, 1)["CoinFrequency"] = 1.5; },
       "listNormalStateConfig[1].CoinFrequency: must be a chance between 0 and 1"},
      {"chance below zero", [&](json& j) { normal(j, 1)["StaticKnifeFrequency"] = -0.1; },
       "listNormalStateConfig[1].StaticKnifeFrequency: must be a chance between 0 and 1"},
      {"chance as text", [&](json& j) { normal(j, 1)["ObstacleFrequency"] = "often"; },
       "listNormalStateConfig[1].ObstacleFrequency: must be a number"},
      {"coin count negative", [&](json& j) { normal(j, 1)["minCoinNumber"] = -1; },
       "listNormalStateConfig[1].minCoinNumber: must be 0 or more"},
      {"coin range empty", [&](json& j) { normal(j, 1)["maxCoinNumber"] = 0; },
       "listNormalStateConfig[1].maxCoinNumber: must be greater than minCoinNumber (the upper bound is excluded)"},
      {"coin range huge", [&](json& j) { normal(j, 1)["maxCoinNumber"] = 2147483648.0; },
       "listNormalStateConfig[1].maxCoinNumber: must be between 1 and 17"},
      {"stuck knives past the rim", [&](json& j) { normal(j, 1)["minStaticKnifeNumber"] = 20; },
       "listNormalStateConfig[1].minStaticKnifeNumber: must be between 0 and 16"},
      {"stuck knife range empty", [&](json& j) { normal(j, 1)["minStaticKnifeNumber"] = 1; },
       "listNormalStateConfig[1].maxStaticKnifeNumber: must be greater than minStaticKnifeNumber (the upper bound is excluded)"},
      {"obstacle range huge", [&](json& j) { normal(j, 1)["maxObstacleNumber"] = 1e20; },
       "listNormalStateConfig[1].maxObstacleNumber: must be between 1 and 17"},
      {"rim overflow", [&](json& j) {
         // All three upper bounds are excluded, so the most that can be drawn is 7 coins, 7 stuck
         // knives and 3 obstacles, 17 together on a rim for 16. Taken alone, each bound lies
         // within the allowed 1 to 17, so only the sum breaks a rule. The message stands at the
         // coin field although all three take part.
         normal(j, 1)["maxCoinNumber"] = 8;
         normal(j, 1)["maxStaticKnifeNumber"] = 8;
         // With 3 here the most would be 7, 7 and 2, which makes 16 and no longer exceeds the rim.
         normal(j, 1)["maxObstacleNumber"] = 4;
       },
       "listNormalStateConfig[1].maxCoinNumber: rim objects exceed 16 (up to 17 coins, knives and obstacles)"},
      {"no curve list", [&](json& j) { normal(j, 0).erase("LerpTypes"); }, "listNormalStateConfig[0].LerpTypes: is required"},
      {"no curves", [&](json& j) { normal(j, 0)["LerpTypes"] = json::array(); },
       "listNormalStateConfig[0].LerpTypes: must hold at least one easing curve"},
      {"curves as one text", [&](json& j) { normal(j, 0)["LerpTypes"] = "Liner"; },
       "listNormalStateConfig[0].LerpTypes: must be a list"},
      {"too many curves", [&](json& j) { normal(j, 0)["LerpTypes"] = std::vector<std::string>(65, "Liner"); },
       "listNormalStateConfig[0].LerpTypes: must hold at most 64 items"},
      {"curve a number", [&](json& j) { normal(j, 0)["LerpTypes"] = {1}; },
       "listNormalStateConfig[0].LerpTypes[0]: must be a text"},
      {"misspelt field", [&](json& j) { normal(j, 0)["MinKnifeNumbr"] = 3; },
       "listNormalStateConfig[0].MinKnifeNumbr: unknown field"},
      {"gap in the stages", [&](json& j) { normal(j, 1)["MinState"] = 6; },
       "listNormalStateConfig: stage 5 is not covered by any record (stages 1 to 999999 must be)"},
      {"last record bounded", [&](json& j) { normal(j, 1)["MaxState"] = 50; },
       "listNormalStateConfig: stage 50 is not covered by any record (stages 1 to 999999 must be)"},
      // Boss stages.
      {"no boss", [](json& j) { j["listBossStateConfig"] = json::array(); },
       "listBossStateConfig: must hold at least one record (the first boss)"},
      {"no boss list", [](json& j) { j.erase("listBossStateConfig"); }, "listBossStateConfig: is required"},
      {"missing picture", [&](json& j) { boss(j)["BossSprite"] = "nothing"; },
       "listBossStateConfig[0].BossSprite: no picture named \"nothing\" in the art"},
      {"boss name too long", [&](json& j) { boss(j)["BossName"] = std::string(1000, 'a'); },
       "listBossStateConfig[0].BossName: must be at most 64 characters long"},
      {"boss name a number", [&](json& j) { boss(j)["BossName"] = 7; }, "listBossStateConfig[0].BossName: must be a text"},
      {"boss after stage zero", [&](json& j) { boss(j)["FinishedState"] = 0; },
       "listBossStateConfig[0].FinishedState: must be a stage number (1 or more)"},
      {"boss past the stages", [&](json& j) { boss(j)["FinishedState"] = 1e9; },
       "listBossStateConfig[0].FinishedState: must be between 1 and 999999"},
      {"boss without knives", [&](json& j) { boss(j)["KnifeNumber"] = 0; },
       "listBossStateConfig[0].KnifeNumber: every stage needs at least one knife"},
      {"boss knives huge", [&](json& j) { boss(j)["KnifeNumber"] = kIntMax; },
       "listBossStateConfig[0].KnifeNumber: must be between 1 and 300"},
      {"boss speed zero", [&](json& j) { boss(j)["MinRotatingSpeed"] = 0; },
       "listBossStateConfig[0].MinRotatingSpeed: rotation speeds must be positive"},
      {"boss speed range empty", [&](json& j) { boss(j)["MaxRotatingSpeed"] = 150; },
       "listBossStateConfig[0].MaxRotatingSpeed: must be greater than MinRotatingSpeed (the upper bound is excluded)"},
      {"boss speed huge", [&](json& j) { boss(j)["MaxRotatingSpeed"] = 1e39; },
       "listBossStateConfig[0].MaxRotatingSpeed: must be between 2 and 3601"},
      {"boss coins negative", [&](json& j) { boss(j)["CoinNumber"] = -1; },
       "listBossStateConfig[0].CoinNumber: must be 0 or more"},
      {"boss stuck knives huge", [&](json& j) { boss(j)["StaticKnifeNumber"] = 1e8; },
       "listBossStateConfig[0].StaticKnifeNumber: must be between 0 and 16"},
      {"boss rim overflow", [&](json& j) { boss(j)["CoinNumber"] = 15; }, "listBossStateConfig[0].CoinNumber: rim objects exceed 16"},
      {"unknown curve", [&](json& j) { boss(j)["LerpTypes"] = {"EaseSideways"}; },
       "listBossStateConfig[0].LerpTypes[0]: unknown easing curve \"EaseSideways\""},
      {"boss field misspelt", [&](json& j) { boss(j)["Speed"] = 1; }, "listBossStateConfig[0].Speed: unknown field"},
      // The knife collection.
      // Stage-progress dots.
      {"no boss dot", [](json& j) { j["stageDots"]["boss"] = 5; },
       "stageDots.boss: must be more than the ordinary dots (the last one stands for the boss)"},
      {"fewer dots than stages before the first boss", [](json& j) { j["stageDots"]["ordinary"] = 4; },
       "stageDots.ordinary: 4 dots cannot count the 5 stages before the boss after stage 5"},
      {"fewer dots than stages between two bosses", [](json& j) {
         // Copies the first boss, so the new record is valid in its other fields and only its
         // stage needs to change.
         j["listBossStateConfig"].push_back(j["listBossStateConfig"][0]);
         // Stages 6 to 11 lie between the two bosses. That makes six, one more than the five
         // ordinary dots. The first boss still has five stages for five dots, so the message has
         // to come from the second one.
         j["listBossStateConfig"][1]["FinishedState"] = 11;
       },
       "stageDots.ordinary: 5 dots cannot count the 6 stages before the boss after stage 11"},
      {"no ordinary dots", [](json& j) { j["stageDots"]["ordinary"] = 0; }, "stageDots.ordinary: must be 1 or more"},
      {"ordinary dots huge", [](json& j) { j["stageDots"]["ordinary"] = 1e8; },
       "stageDots.ordinary: must be between 1 and 300"},
      {"boss dots huge", [](json& j) { j["stageDots"]["boss"] = 1e8; }, "stageDots.boss: must be between 2 and 300"},
      {"dots field misspelt", [](json& j) { j["stageDots"]["bosses"] = 5; }, "stageDots.bosses: unknown field"},
      // Sounds.
      {"missing sound", [](json& j) { j["sounds"]["throwKnife"] = "silence"; },
       "sounds.throwKnife: no sound recipe named \"silence\""},
      {"unmapped sound", [](json& j) { j["sounds"].erase("throwKnife"); },
       "sounds.throwKnife: is required (a sound the game plays)"},
      {"store link over http", [](json& j) { j["storeLink"] = "http://store.example.org/zuzod"; },
       "storeLink: must be an https:// address"},
      {"store link with a space", [](json& j) { j["storeLink"] = "https://store.example.org/a b"; },
       "storeLink: character 28 (0x20) is not allowed in a link"},
      {"store link with user", [](json& j) { j["storeLink"] = "https://me@store.example.org/"; },
       "storeLink: links with user information (user@host) are not opened"},
      {"no sounds at all", [](json& j) { j.erase("sounds"); }, "sounds.throwKnife: is required (a sound the game plays)"},
      {"sound a number", [](json& j) { j["sounds"]["throwKnife"] = 5; }, "sounds.throwKnife: must be a text"},
      {"sounds a list", [](json& j) { j["sounds"] = json::array(); }, "sounds: must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each case, so no change lingers into the next one.
    json j = ValidSettings();
    c.mutate(j);
    // Indented text serves as well as compact text here, because these messages name fields and
    // not lines or columns.
    const auto file = Write(j.dump(2));
    try {
      // Only SettingsError is caught below. Another exception type would leave the loop and fail
      // the test, so an error of the JSON library that slips through the loader does not count as
      // a refusal.
      LoadGameSettings(file, refs);
      // Reached only when nothing was thrown. It records the failure without leaving the test, so
      // the remaining cases still run, and the trace above adds the name of the case.
      ADD_FAILURE() << "loaded although broken";
    } catch (const SettingsError& e) {
      // Compares the whole text, path included, so a message reworded in the loader has to be
      // reworded in the table too.
      EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
    }
  }
}

// Keeps the rules of the collection: the first knife is free, the names differ in upper case and
// no price is negative. The cases below address the knives by index, so the order of the entries
// matters to them.
json ValidKnives() {
  return json::parse(R"({"characters": [
    {"characterName": "Kitchen", "sprite": "knife", "isFree": true},
    {"characterName": "Dagger", "sprite": "knife", "characterPrice": 100},
    {"characterName": "Gold", "sprite": "knife", "characterPrice": 5000}
  ]})");
}

// The order of the file has to survive the load, because the first entry is the knife that a new
// installation selects.
TEST_F(GameSettingsTest, KnifeCollectionLoadsInOrder) {
  const std::vector<KnifeEntrySettings> knives = LoadKnifeSettings(Write(ValidKnives().dump()), refs);
  ASSERT_EQ(knives.size(), 3u);
  EXPECT_EQ(knives[0].characterName, "Kitchen");
  EXPECT_TRUE(knives[0].isFree);
  EXPECT_EQ(knives[1].characterPrice, 100);
  // Gold gives no isFree, so this also shows that a knife is not free unless the file says so.
  EXPECT_FALSE(knives[2].isFree);
}

// Works like the table for the game settings, but through the loader for the knife collection,
// whose rules also compare entries with each other and with the keys the game stores.
TEST_F(GameSettingsTest, EachBrokenKnifeRuleIsNamed) {
  struct Case {
    const char* name;
    std::function<void(json&)> mutate;
    const char* message;  // after "<file>: "
  };
  // Names are compared in upper case: dAGGER and Dagger both become DAGGER, and HighestState
  // becomes HIGHESTSTATE, which is already a stored key. A repeated name is reported at the later
  // entry, so renaming entry 1 to KITCHEN is reported at entry 1 and not at entry 0. The name of
  // 65 letters is one past the limit of 64.
  const Case cases[] = {
      {"no knives", [](json& j) { j["characters"] = json::array(); }, "characters: must hold at least one knife"},
      {"same name in another case", [](json& j) { j["characters"][2]["characterName"] = "dAGGER"; },
       "characters[2].characterName: \"dAGGER\" is used twice (names are compared in upper case)"},
      {"name of a stored key", [](json& j) { j["characters"][1]["characterName"] = "HighestState"; },
       "characters[1].characterName: \"HighestState\" in upper case is a stored key of the game (HIGHESTSTATE)"},
      {"first knife not free", [](json& j) { j["characters"][0]["isFree"] = false; },
       "characters[0].isFree: the first knife is selected on a new installation and must be free"},
      {"misspelt field", [](json& j) { j["characters"][1]["price"] = 3; }, "characters[1].price: unknown field"},
      {"no knife list", [](json& j) { j.erase("characters"); }, "characters: is required"},
      {"knife without a name", [](json& j) { j["characters"][1]["characterName"] = ""; },
       "characters[1].characterName: must not be empty"},
      {"knife name twice", [](json& j) { j["characters"][1]["characterName"] = "KITCHEN"; },
       "characters[1].characterName: \"KITCHEN\" is used twice (names are compared in upper case)"},
      {"knife name too long", [](json& j) { j["characters"][1]["characterName"] = std::string(65, 'k'); },
       "characters[1].characterName: must be at most 64 characters long"},
      {"knife picture missing", [](json& j) { j["characters"][1]["sprite"] = "nothing"; },
       "characters[1].sprite: no picture named \"nothing\" in the art"},
      {"knife price negative", [](json& j) { j["characters"][1]["characterPrice"] = -1; },
       "characters[1].characterPrice: must be 0 or more"},
      {"knife price huge", [](json& j) { j["characters"][1]["characterPrice"] = 1e10; },
       "characters[1].characterPrice: must be between 0 and 1000000"},
      {"free as text", [](json& j) { j["characters"][1]["isFree"] = "no"; },
       "characters[1].isFree: must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts again from three valid knives. The cases that repeat a name depend on the other
    // entries being unchanged.
    json j = ValidKnives();
    c.mutate(j);
    const auto file = Write(j.dump(2));
    try {
      LoadKnifeSettings(file, refs);
      // Marks a case that was accepted and goes on with the next one.
      ADD_FAILURE() << "loaded although broken";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
    }
  }
}

// What the JSON text itself may get wrong, named by where it stands.
TEST_F(GameSettingsTest, BrokenTextIsNamedByItsPlace) {
  // These faults are put into the text itself. A json object holds each key once and cannot carry
  // a key given twice, a missing comma or a number beyond its range.
  struct Case {
    const char* name;
    // The piece to replace has to match the compact output, which has no spaces and sorts the keys
    // of an object by name. That order can differ from the one in ValidSettings.
    std::string from, to;  // a piece of the valid text and what it becomes
    std::string message;
  };
  std::string deep = "1";
  std::string deepPath;
  // Wraps the 1 in 70 lists. Together with the top-level object that makes 71 levels, safely past
  // the limit of 64.
  for (int i = 0; i < 70; ++i) deep = "[" + deep + "]";
  // The message names the first list that lies too deep. The top-level object is level 1 and the
  // list at initialCoins level 2, so the list reached by 63 further steps of [0] is level 65, the
  // first one beyond 64.
  for (int i = 0; i < engine::kMaxJsonDepth - 1; ++i) deepPath += "[0]";
  // Both columns are counted in the compact text, so they move when a key that sorts before them
  // changes, from coin to knifeUpSpeed. The comma gives way to a space, which keeps the length,
  // and the fault is noticed at column 149, the closing quote of the next key,
  // listBossStateConfig. The broken byte is named by its own place: the opening quote of the text
  // is column 164, the S is 165 and the byte is 166.
  const Case cases[] = {
      {"a top-level key twice", "\"knifeUpSpeed\":44", "\"knifeUpSpeed\":44,\"knifeUpSpeed\":41",
       "knifeUpSpeed: is given twice"},
      {"a key twice in a record", "\"MinState\":1,", "\"MinState\":1,\"MinState\":2,",
       "listNormalStateConfig[0].MinState: is given twice"},
      {"a number too large", "\"knifeUpSpeed\":44", "\"knifeUpSpeed\":1e400", "knifeUpSpeed: number too large"},
      {"a negative number too large", "\"knifeUpSpeed\":44", "\"knifeUpSpeed\":-1e400",
       "knifeUpSpeed: number too large"},
      {"a number too large in a list", "\"position\":[0,2]", "\"position\":[0,1e400]",
       "target.position[1]: number too large"},
      {"nesting too deep", "\"initialCoins\":50", "\"initialCoins\":" + deep,
       "initialCoins" + deepPath + ": nested deeper than 64 levels"},
      {"a missing comma", "\"knifeUpSpeed\":44,", "\"knifeUpSpeed\":44 ", "line 1, column 149: not valid JSON"},
      {"a broken byte in a text", "\"Saw\"", "\"S\xff\"", "line 1, column 166: not valid JSON"},
  };
  const std::string valid = ValidSettings().dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = valid;
    const auto at = text.find(c.from);
    // Ends the test if the piece is no longer in the document, since the replacement cannot start
    // from a position that was not found.
    ASSERT_NE(at, std::string::npos) << c.from;
    // Changes the first occurrence only. For MinState that is the first ordinary record, which is
    // why its message names record 0.
    text.replace(at, c.from.size(), c.to);
    const auto file = Write(text);
    try {
      // A key given twice would vanish in a parsed json object, which keeps a single value for it,
      // so the loader has to notice it while it reads the text.
      LoadGameSettings(file, refs);
      ADD_FAILURE() << "loaded although broken";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message);
    }
  }
}

// A settings path that is not a plain file is refused from its kind, before anything reads it:
// a pipe would block the start, a device would be read without end.
TEST_F(GameSettingsTest, APathThatIsNotAFileIsRefusedUnread) {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "zuzod_settings_test";
  const auto folder = dir / "a_folder.json";
  const auto fifo = dir / "a_pipe.json";
  // Creates the parent folder as well, which the pipe needs. This test does not call Write, so it
  // cannot count on the folder being there.
  std::filesystem::create_directories(folder);
  // A run that was cut short may have left its pipe behind, and mkfifo fails on a name that
  // already exists.
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::filesystem::path path;
    const char* rule;
  };
  // Nothing writes to the pipe, and /dev/zero has no end, so a loader that tried to read them
  // would hang instead of failing. The messages carry the path and its kind but no field, because
  // no text has been read.
  const Case cases[] = {
      {folder, "is a folder, not a file"},
      {fifo, "is a pipe, not a file"},
      {"/dev/zero", "is a device, not a file"},
      {dir / "missing.json", "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    try {
      LoadGameSettings(c.path, refs);
      ADD_FAILURE() << "loaded";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), c.path.string() + ": " + c.rule);
    }
  }
  // Removes the pipe again. The folder may stay, since create_directories accepts one that exists.
  std::filesystem::remove(fifo);
}

TEST_F(GameSettingsTest, TheShippedSettingsLoad) {
  // The references are left empty, so there is nothing to answer for a picture or a sound. The
  // load speaks for the fields and ranges of the shipped file, not for the names in it.
  const GameSettings s = LoadGameSettings(testing_support::ShippedAssets() / "settings" / "knifegame.json", {});
  EXPECT_FALSE(s.listNormalStateConfig.empty());
  EXPECT_FALSE(s.listBossStateConfig.empty());
  const std::vector<KnifeEntrySettings> knives =
      LoadKnifeSettings(testing_support::ShippedAssets() / "settings" / "knives.json", {});
  ASSERT_GE(knives.size(), 16u);
  EXPECT_TRUE(knives.front().isFree);
  // Starts at 1 so that there is an entry before to compare with. The price has to rise strictly,
  // so two knives at the same price fail as well.
  for (std::size_t i = 1; i < knives.size(); ++i)
    EXPECT_GT(knives[i].characterPrice, knives[i - 1].characterPrice) << "prices rise along the collection";
}

TEST_F(GameSettingsTest, SyntaxErrorNamesTheLine) {
  // The third line begins with two spaces, so the stray word starts at column 3, where only a key
  // in quotes could follow the comma.
  const auto file = Write("{\n  \"knifeUpSpeed\": 40,\n  oops\n}");
  try {
    LoadGameSettings(file, refs);
    ADD_FAILURE();
  } catch (const SettingsError& e) {
    EXPECT_EQ(std::string(e.what()), file.string() + ": line 3, column 3: not valid JSON");
  }
  // A file that is not there raises the same exception type as one with broken text, so a caller
  // can handle both in one place.
  EXPECT_THROW(LoadGameSettings(file.string() + ".missing", refs), SettingsError);
}

}  // namespace
