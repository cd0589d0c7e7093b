// The bot's settings: the shipped file, and each broken rule named by file, field and rule.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bot/BotSettings.h"
#include "support/ShippedAssets.h"

namespace {

// Settings come in from the shipped file or from JSON text, where the second argument of
// ParseBotSettings is the name that error messages begin with. The checks cover the order of the
// skills, the habits they take over from the players block, and the exact wording of each refusal.
// The last test parses nothing, as a default-built Looks already knows its picture names.
TEST(BotSettings, TheShippedFileHoldsTheThreeSkills) {
  const bot::BotSettings s = bot::LoadBotSettings(testing_support::ShippedAssets() / "settings" / "bot.json");
  ASSERT_EQ(s.skills.size(), 3u);
  EXPECT_EQ(s.skills[0].name, "casual") << "the named skills come from the easiest";
  EXPECT_EQ(s.skills[1].name, "good");
  ASSERT_NE(s.FindSkill("expert"), nullptr);
  // Compares the two skills instead of fixed numbers, so the shipped values can be tuned as long
  // as the expert reacts faster on average.
  EXPECT_LT(s.FindSkill("expert")->reactionMean, s.FindSkill("casual")->reactionMean);
  EXPECT_EQ(s.FindSkill("nobody"), nullptr);
}

TEST(BotSettings, ASkillsHabitsChangeOnlyWhatItNames) {
  // The players block gives the base and a skill replaces single fields of it. So "good" has its
  // own giveUpAfter of 7 but keeps the shared breakHoursMax of 9, and "expert" raises that to 30
  // but keeps the minimum of 1.
  const bot::BotSettings s = bot::ParseBotSettings(
      R"({"players": {"giveUpAfter": 4, "breakHoursMin": 1, "breakHoursMax": 9},
          "skills": {"casual": {}, "good": {"giveUpAfter": 7}, "expert": {"breakHoursMax": 30}}})",
      "bot.json");
  EXPECT_EQ(s.FindSkill("casual")->habits.giveUpAfter, 4);
  EXPECT_EQ(s.FindSkill("good")->habits.giveUpAfter, 7);
  EXPECT_FLOAT_EQ(s.FindSkill("good")->habits.breakHoursMax, 9.0f);
  EXPECT_FLOAT_EQ(s.FindSkill("expert")->habits.breakHoursMin, 1.0f);
  EXPECT_FLOAT_EQ(s.FindSkill("expert")->habits.breakHoursMax, 30.0f);
}

TEST(BotSettings, BrokenRulesNameTheFileFieldAndRule) {
  // Completes the skills block in rows that break a single skill, so that a missing skill isn't
  // what gets reported. Rows about players or looks may leave the skills out altogether and still
  // expect their own error.
  const std::string skills = R"("good": {}, "expert": {})";
  const struct {
    const char* why;
    std::string text;
    // Null stands for the syntax error, whose text is checked in the loop below.
    const char* error;
  } cases[] = {
      {"not JSON", "{", nullptr},
      {"a skill missing", R"({"skills": {"casual": {}, "good": {}}})",
       "bot.json: skills.expert: is required (the skills casual, good and expert)"},
      {"a chance above one", R"({"skills": {"casual": {"mistakeRate": 1.5}, )" + skills + "}}",
       "bot.json: skills.casual.mistakeRate: must be between 0 and 1"},
      {"a spread above the mean",
       R"({"skills": {"casual": {"reactionMean": 0.2, "reactionSpread": 0.3}, )" + skills + "}}",
       "bot.json: skills.casual.reactionSpread: must not exceed reactionMean"},
      {"a text for a number", R"({"skills": {"casual": {"clearance": "wide"}, )" + skills + "}}",
       "bot.json: skills.casual.clearance: must be a number"},
      {"a misspelt field", R"({"skills": {"casual": {"clearence": 10}, )" + skills + "}}",
       "bot.json: skills.casual.clearence: unknown field"},
      {"breaks the wrong way round", R"({"players": {"breakHoursMin": 5, "breakHoursMax": 1}})",
       "bot.json: players.breakHoursMax: must not be below breakHoursMin"},
      {"no tries", R"({"players": {"giveUpAfter": 0}})",
       "bot.json: players.giveUpAfter: must be between 1 and 1000"},
      {"a skill's sessions the wrong way round",
       R"({"skills": {"casual": {"sessionMinutesMin": 20, "sessionMinutesMax": 10}, )" + skills + "}}",
       "bot.json: skills.casual.sessionMinutesMax: must not be below sessionMinutesMin"},
      {"a share of declines above one", R"({"players": {"declineRevive": 2}})",
       "bot.json: players.declineRevive: must be between 0 and 1"},
      {"an empty look", R"({"looks": {"knife": []}})",
       "bot.json: looks.knife: must be a list of at least one picture name"},
      {"an unknown top field", R"({"speed": 3, "skills": {"casual": {}, )" + skills + "}}",
       "bot.json: speed: unknown field"},
      {"a field given twice", R"({"players": {"giveUpAfter": 3, "giveUpAfter": 4}})",
       "bot.json: players.giveUpAfter: is given twice"},
      {"a name that is no text", R"({"looks": {"coin": ["coin", 7]}})",
       "bot.json: looks.coin[1]: must be a picture name (or a prefix ending in '_')"},
      // A skill's name stands in the tables' rows and on the command line.
      {"a skill name with a comma", R"({"skills": {"casual": {}, "a,b": {}, )" + skills + "}}",
       "bot.json: skills.a,b: a skill's name is 1 to 32 letters, digits, '-' or '_'"},
  };
  // When two fields contradict each other, the message names one of them: a breakHoursMin of 5
  // with a breakHoursMax of 1 is reported at the maximum, and a spread of 0.3 over a mean of 0.2
  // at the spread.
  for (const auto& c : cases) {
    try {
      bot::ParseBotSettings(c.text, "bot.json");
      // Reached only when nothing was thrown. It records the failure without leaving the test, so
      // the remaining rows still run.
      ADD_FAILURE() << c.why << ": accepted";
    } catch (const bot::BotSettingsError& e) {
      if (c.error) {
        EXPECT_EQ(std::string(e.what()), c.error) << c.why;
      } else {
        // The text is a lone "{", so the parser misses the rest just after it, at column 2.
        EXPECT_EQ(std::string(e.what()), "bot.json: line 1, column 2: not valid JSON") << c.why;
      }
    }
  }
}

TEST(BotSettings, TheNamedSkillsComeEasiestFirstThenOthersByName) {
  // The text lists the skills out of order on purpose. The three named ones come out by
  // difficulty, and "novice" then precedes "pro" by the alphabet, although "pro" was written
  // first.
  const bot::BotSettings s = bot::ParseBotSettings(
      R"({"skills": {"pro": {}, "expert": {}, "casual": {}, "good": {}, "novice": {}}})", "bot.json");
  std::vector<std::string> names;
  for (const bot::Skill& skill : s.skills) names.push_back(skill.name);
  EXPECT_EQ(names, (std::vector<std::string>{"casual", "good", "expert", "novice", "pro"}));
}

TEST(BotSettings, LooksTellPicturesApartByNameOrPrefix) {
  const bot::Looks looks;
  using Kind = bot::Looks::Kind;
  const struct {
    const char* sprite;
    Kind kind;
  } cases[] = {
      {"target_log", Kind::Target},  {"target_log_piece1", Kind::Other},
      {"knife_dagger", Kind::Knife}, {"obstacle_apple", Kind::Obstacle},
      {"coin", Kind::Coin},          {"coin_piece2", Kind::Other},
  };
  // Beginning like a known picture isn't enough: "target_log" is the target, but
  // "target_log_piece1" is Other, and "coin_piece2" is likewise no coin.
  for (const auto& c : cases) EXPECT_EQ(looks.Classify(c.sprite), c.kind) << c.sprite;
}

}  // namespace
