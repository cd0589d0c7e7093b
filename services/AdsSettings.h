#pragma once
// The advertising settings (assets/settings/ads.json): the controller's ad unit ids, its test
// switch, request keyword and test device id, and the house-ad service's delays, fill share
// and the house ads it shows. Read once at start-up with the checked JSON reader; a breach
// throws AdsSettingsError naming the file, the field and the rule, e.g.
// "assets/settings/ads.json: fill: must lie between 0 and 1 (the share of loads that fill)".

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CheckedJson.h"
#include "services/AdmobAds.h"

class AdsSettingsError : public engine::JsonError {
 public:
  using engine::JsonError::JsonError;
  explicit AdsSettingsError(const engine::JsonError& e) : engine::JsonError(e) {}
};

struct HouseAdEntry {
  std::string picture;  // a picture of the art
  std::string headline;
  std::string line;
};

struct AdsSettings {
  std::string file;
  bool testing = false;
  AdUnitSettings units;
  float initializeDelay = 0.3f;
  float loadDelay = 0.5f;
  float fill = 1.0f;
  float interstitialCloseDelay = 2.0f;
  float rewardedLength = 5.0f;
  // Real seconds a full-screen ad takes no press after it comes up, none coming in meanwhile.
  float settleSeconds = 0.6f;
  // Seconds after the collection's video for coins paid before it pays again.
  float coinVideoCooldown = 600.0f;
  std::string bannerText = "NEW KNIVES INSIDE";
  std::vector<HouseAdEntry> houseAds;
};

// Reads and checks `file`; `pictureExists` tells whether the art has a picture of that name.
AdsSettings LoadAdsSettings(const std::filesystem::path& file,
                            const std::function<bool(std::string_view)>& pictureExists);
// The same from text (tests); `file` names it in messages.
AdsSettings ParseAdsSettings(std::string_view text, const std::string& file,
                             const std::function<bool(std::string_view)>& pictureExists);
