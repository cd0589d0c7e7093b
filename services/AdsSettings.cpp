#include "services/AdsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

using nlohmann::json;

namespace {

constexpr float kLongestDelay = 60.0f;
constexpr std::size_t kLongestText = 200;

class Reader {
 public:
  Reader(const std::string& file, const json& object, std::string path)
      : file_(file), object_(object), path_(std::move(path)) {}

  [[noreturn]] void Fail(const std::string& key, const std::string& rule) const {
    throw AdsSettingsError(file_ + ": " + (path_.empty() ? key : path_ + "." + key) + ": " + rule);
  }

  const json* Find(const std::string& key) {
    seen_.insert(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  void Bool(const std::string& key, bool& out) {
    if (const json* v = Find(key)) {
      if (!v->is_boolean()) Fail(key, "must be true or false");
      out = v->get<bool>();
    }
  }

  void Text(const std::string& key, std::string& out, bool required = false) {
    const json* v = Find(key);
    if (!v) {
      if (required) Fail(key, "is required");
      return;
    }
    if (!v->is_string()) Fail(key, "must be a text");
    out = v->get<std::string>();
    if (out.empty()) Fail(key, "must not be empty");
    if (out.size() > kLongestText) Fail(key, "must be at most " + std::to_string(kLongestText) + " characters");
  }

  void Number(const std::string& key, float& out, float min, float max, const std::string& rule) {
    if (const json* v = Find(key)) {
      if (!v->is_number()) Fail(key, "must be a number");
      const double d = v->get<double>();
      if (!(d >= min && d <= max)) Fail(key, rule);
      out = static_cast<float>(d);
    }
  }

  void RejectUnknown() const {
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!seen_.count(it.key())) Fail(it.key(), "unknown field");
  }

  const std::string& path() const { return path_; }

 private:
  const std::string& file_;
  const json& object_;
  std::string path_;
  std::set<std::string> seen_;
};

}  // namespace

AdsSettings ParseAdsSettings(std::string_view text, const std::string& file,
                             const std::function<bool(std::string_view)>& pictureExists) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    throw AdsSettingsError(file + ": not valid JSON (" + std::string(e.what()) + ")");
  }
  if (!root.is_object()) throw AdsSettingsError(file + ": (top level): must be an object");
  AdsSettings s;
  s.file = file;
  Reader top(file, root, "");
  top.Bool("testing", s.testing);
  AdUnitSettings& u = s.units;
  top.Text("bannerId", u.bannerId, true);
  top.Text("bannerTestId", u.bannerTestId, true);
  top.Text("interstitialId", u.interstitialId, true);
  top.Text("interstitialTestId", u.interstitialTestId, true);
  top.Text("rewardedId", u.rewardedId, true);
  top.Text("rewardedTestId", u.rewardedTestId, true);
  top.Text("rewardedInterstitialTestId", u.rewardedInterstitialTestId, true);
  top.Text("keyword", u.keyword);
  top.Text("testDeviceId", u.testDeviceId);
  const std::string delayRule = "must be a number of seconds from 0 to " + std::to_string(static_cast<int>(kLongestDelay));
  top.Number("initializeDelay", s.initializeDelay, 0.0f, kLongestDelay, delayRule);
  top.Number("loadDelay", s.loadDelay, 0.0f, kLongestDelay, delayRule);
  top.Number("interstitialCloseDelay", s.interstitialCloseDelay, 0.0f, kLongestDelay, delayRule);
  top.Number("rewardedLength", s.rewardedLength, 0.5f, kLongestDelay,
             "must be a number of seconds from 0.5 to " + std::to_string(static_cast<int>(kLongestDelay)));
  top.Number("fill", s.fill, 0.0f, 1.0f, "must lie between 0 and 1 (the share of loads that fill)");
  top.Text("bannerText", s.bannerText);

  const json* ads = top.Find("houseAds");
  if (!ads) top.Fail("houseAds", "is required");
  if (!ads->is_array() || ads->empty()) top.Fail("houseAds", "must be a list of at least one house ad");
  for (std::size_t i = 0; i < ads->size(); ++i) {
    const std::string path = "houseAds[" + std::to_string(i) + "]";
    if (!(*ads)[i].is_object()) throw AdsSettingsError(file + ": " + path + ": must be an object");
    Reader entry(file, (*ads)[i], path);
    HouseAdEntry ad;
    entry.Text("picture", ad.picture, true);
    if (pictureExists && !pictureExists(ad.picture)) entry.Fail("picture", "no picture named \"" + ad.picture + "\" in the art");
    entry.Text("headline", ad.headline, true);
    entry.Text("line", ad.line, true);
    entry.RejectUnknown();
    s.houseAds.push_back(std::move(ad));
  }
  top.RejectUnknown();
  return s;
}

AdsSettings LoadAdsSettings(const std::filesystem::path& file, const std::function<bool(std::string_view)>& pictureExists) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) throw AdsSettingsError(file.string() + ": cannot be read (not a file)");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AdsSettingsError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseAdsSettings(text.str(), file.string(), pictureExists);
}
