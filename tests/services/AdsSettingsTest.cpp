// The advertising settings: the shipped file reads, and each broken one names its field and rule.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "services/AdsSettings.h"
#include "support/ShippedAssets.h"

namespace {

// The smallest accepted text in these tests. The cases below search it for exact pieces, so a
// change in its spacing, line breaks or field order can break them.
const char* const kGood = R"({
  "bannerId": "b", "bannerTestId": "bt", "interstitialId": "i", "interstitialTestId": "it",
  "rewardedId": "r", "rewardedTestId": "rt", "rewardedInterstitialTestId": "rit",
  "houseAds": [{"picture": "knife_ember", "headline": "EMBER", "line": "A knife"}]
})";

// Stands in for the art lookup: "knife_ember" from the good text passes, "knife_missing" does not.
bool Known(std::string_view name) { return name == "knife_ember" || name == "boss_saw"; }

// Changes the first match only, in a copy. The piece must occur: otherwise `find` returns npos and
// `replace` throws std::out_of_range.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(AdsSettings, TheShippedFileReadsWithItsDefaults) {
  const AdsSettings s = LoadAdsSettings(testing_support::ShippedAssets() / "settings" / "ads.json", nullptr);
  EXPECT_FALSE(s.testing);
  EXPECT_FLOAT_EQ(s.fill, 1.0f);
  EXPECT_FLOAT_EQ(s.initializeDelay, 0.3f);
  EXPECT_FLOAT_EQ(s.loadDelay, 0.5f);
  EXPECT_FALSE(s.houseAds.empty());
  // The text gives no rewarded length, so the 5 seconds expected below can only be the default.
  const AdsSettings minimal = ParseAdsSettings(kGood, "ads.json", Known);
  EXPECT_EQ(minimal.units.rewardedInterstitialTestId, "rit");
  EXPECT_FLOAT_EQ(minimal.rewardedLength, 5.0f);
}

TEST(AdsSettings, ABrokenFileNamesTheFileTheFieldAndTheRule) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {R"("bannerId": "b", )", "", "ads.json: bannerId: is required"},
      {R"("b")", R"("")", "ads.json: bannerId: must not be empty"},
      {R"("b")", "7", "ads.json: bannerId: must be a text"},
      {R"("bannerId")", R"("fill": 1.5, "bannerId")",
       "ads.json: fill: must lie between 0 and 1 (the share of loads that fill)"},
      {R"("bannerId")", R"("loadDelay": -1, "bannerId")",
       "ads.json: loadDelay: must be a number of seconds from 0 to 60"},
      {R"("bannerId")", R"("testing": "yes", "bannerId")", "ads.json: testing: must be true or false"},
      {R"("bannerId")", R"("fil": 1, "bannerId")", "ads.json: fil: unknown field"},
      {"knife_ember", "knife_missing", R"(ads.json: houseAds[0].picture: no picture named "knife_missing" in the art)"},
      {R"(, "line": "A knife")", "", "ads.json: houseAds[0].line: is required"},
      {R"([{"picture": "knife_ember", "headline": "EMBER", "line": "A knife"}])", "[]",
       "ads.json: houseAds: must be a list of at least one house ad"},
      {R"("bannerId")", R"("fill": 1, "fill": 1, "bannerId")", "ads.json: fill: is given twice"},
      {R"({"picture": "knife_ember", "headline": "EMBER", "line": "A knife"})", "7",
       "ads.json: houseAds[0]: must be an object"},
      {"{", "[", "ads.json: line 2, column 13: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ParseAdsSettings(Replace(kGood, c.from, c.to), "ads.json", Known);
      // Reached only when nothing was thrown. It records a failure without ending the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const AdsSettingsError& e) {
      // `rfind` from position 0 matches only at the start, so the message may go on after the
      // expected part.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(AdsSettings, AFolderInPlaceOfTheFileIsRefusedWithoutBeingRead) {
  const std::filesystem::path folder = testing_support::ShippedAssets() / "settings";
  try {
    LoadAdsSettings(folder, nullptr);
    ADD_FAILURE() << "accepted";
  } catch (const AdsSettingsError& e) {
    EXPECT_EQ(e.file(), folder.string());
    // Only the word is checked, which leaves the rest of the wording free to change.
    EXPECT_NE(e.rule().find("folder"), std::string::npos) << e.what();
  }
}

}  // namespace
