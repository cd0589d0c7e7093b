/*
 * Turns the advertising JSON into a checked AdsSettings value. Both entry points hand a parsed
 * document to Read, which fills a default-constructed result field by field through Text and
 * Number, then the list of house ads. Optional keys that are absent keep the defaults declared in
 * the structs. A JsonError on the way leaves as AdsSettingsError, so the caller gets complete
 * settings or none.
 */
#include "services/AdsSettings.h"

namespace {

constexpr float kLongestDelay = 60.0f;
constexpr std::size_t kLongestText = 200;
// 1,048,576, applied only when loading from disk; ParseAdsSettings takes its text without this
// limit.
constexpr std::size_t kLargestFile = 1 << 20;
constexpr std::size_t kMostHouseAds = 100;

// A text the service shows or sends: present when required, never empty, of bounded length.
void Text(engine::JsonObject& object, std::string_view key, std::string& out, bool required = false) {
  const std::optional<engine::JsonValue> v = required ? object.Require(key) : object.Get(key);
  // An absent optional key leaves the default in `out`, whereas a key present with an empty text
  // is refused below.
  if (!v) return;
  out = v->String(kLongestText);
  if (out.empty()) v->Fail("must not be empty");
}

void Number(engine::JsonObject& object, std::string_view key, float& out, float min, float max, std::string_view rule) {
  if (const std::optional<engine::JsonValue> v = object.Get(key)) {
    const double d = v->Number();
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. The test runs on the double: 60.000001 fails a limit of 60, though narrowing to float
    // first would round it to 60 and let it pass.
    if (!(d >= min && d <= max)) v->Fail(rule);
    out = static_cast<float>(d);
  }
}

AdsSettings Read(const engine::JsonDocument& doc, const std::function<bool(std::string_view)>& pictureExists) {
  engine::JsonObject top(doc.Root());
  AdsSettings s;
  s.file = doc.file();
  top.Read("testing", s.testing);
  AdUnitSettings& u = s.units;
  Text(top, "bannerId", u.bannerId, true);
  Text(top, "bannerTestId", u.bannerTestId, true);
  Text(top, "interstitialId", u.interstitialId, true);
  Text(top, "interstitialTestId", u.interstitialTestId, true);
  Text(top, "rewardedId", u.rewardedId, true);
  Text(top, "rewardedTestId", u.rewardedTestId, true);
  Text(top, "rewardedInterstitialTestId", u.rewardedInterstitialTestId, true);
  Text(top, "keyword", u.keyword);
  Text(top, "testDeviceId", u.testDeviceId);
  // The cast makes the message say 60, where std::to_string on the float would give 60.000000.
  const std::string delayRule =
      "must be a number of seconds from 0 to " + std::to_string(static_cast<int>(kLongestDelay));
  Number(top, "initializeDelay", s.initializeDelay, 0.0f, kLongestDelay, delayRule);
  Number(top, "loadDelay", s.loadDelay, 0.0f, kLongestDelay, delayRule);
  Number(top, "interstitialCloseDelay", s.interstitialCloseDelay, 0.0f, kLongestDelay, delayRule);
  Number(top, "rewardedLength", s.rewardedLength, 0.5f, kLongestDelay,
         "must be a number of seconds from 0.5 to " + std::to_string(static_cast<int>(kLongestDelay)));
  Number(top, "coinVideoCooldown", s.coinVideoCooldown, 0.0f, 86400.0f,
         "must be a number of seconds from 0 to 86400 (a day)");
  Number(top, "settleSeconds", s.settleSeconds, 0.0f, 5.0f, "must be a number of seconds from 0 to 5");
  Number(top, "fill", s.fill, 0.0f, 1.0f, "must lie between 0 and 1 (the share of loads that fill)");
  Text(top, "bannerText", s.bannerText);

  const engine::JsonValue ads = top.Require("houseAds");
  const std::vector<engine::JsonValue> entries = ads.Items(kMostHouseAds);
  // The item limit only caps the length, so an empty list needs its own check.
  if (entries.empty()) ads.Fail("must be a list of at least one house ad");
  for (const engine::JsonValue& item : entries) {
    engine::JsonObject entry(item);
    HouseAdEntry ad;
    Text(entry, "picture", ad.picture, true);
    // An empty function skips the picture check altogether.
    if (pictureExists && !pictureExists(ad.picture))
      entry.Fail("picture", "no picture named \"" + ad.picture + "\" in the art");
    Text(entry, "headline", ad.headline, true);
    Text(entry, "line", ad.line, true);
    // Comes after the entry's reads, because a key counts as known once it has been asked for. A
    // new field must be read above this line.
    entry.CheckUnknown();
    s.houseAds.push_back(std::move(ad));
  }
  // The same rule for the top level: a setting added to the file but not read above is refused.
  top.CheckUnknown();
  return s;
}

}  // namespace

AdsSettings ParseAdsSettings(std::string_view text, const std::string& file,
                             const std::function<bool(std::string_view)>& pictureExists) {
  try {
    return Read(engine::JsonDocument::Parse(text, file), pictureExists);
  } catch (const engine::JsonError& e) {
    // Rewrapped so that callers can catch advertising settings errors apart from other JSON
    // errors.
    throw AdsSettingsError(e);
  }
}

AdsSettings LoadAdsSettings(const std::filesystem::path& file,
                            const std::function<bool(std::string_view)>& pictureExists) {
  try {
    return Read(engine::JsonDocument::Load(file, kLargestFile), pictureExists);
  } catch (const engine::JsonError& e) {
    throw AdsSettingsError(e);
  }
}
