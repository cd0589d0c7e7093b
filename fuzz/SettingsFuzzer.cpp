// Feeds arbitrary text to the game settings loader. Any text must either load or be refused
// with a SettingsError; what loads must be playable (the rules the round relies on hold).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/GameSettings.h"
#include "platform/device/LinkOpener.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();  // a file that broke a rule was accepted
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GameSettings s;
  try {
    s = ParseGameSettings(text, "fuzz.json", SettingsReferences{});
  } catch (const SettingsError&) {
    return 0;
  }
  Require(s.testingState >= 0 && s.testingState < kReachableStages);
  Require(!s.listNormalStateConfig.empty() && !s.listBossStateConfig.empty());
  Require(s.storeLink.rfind("https://", 0) == 0 && !engine::WhyLinkIsRefused(s.storeLink));
  for (const NormalStateConfig& c : s.listNormalStateConfig) {
    Require(c.MinKnifeNumber >= 1 && c.MaxKnifeNumber > c.MinKnifeNumber && c.MaxKnifeNumber <= 301);
    Require(c.MinTargetRotatingSpeed > 0 && c.MaxTargetRotatingSpeed > c.MinTargetRotatingSpeed);
    Require((c.maxCoinNumber - 1) + (c.maxStaticKnifeNumber - 1) + (c.maxObstacleNumber - 1) <= 16);
    Require(!c.LerpTypes.empty());
  }
  for (const BossStateConfig& c : s.listBossStateConfig) {
    Require(c.KnifeNumber >= 1 && c.KnifeNumber <= 300);
    Require(c.CoinNumber + c.StaticKnifeNumber + c.ObstacleNumber <= 16);
    Require(c.FinishedState >= 1 && c.FinishedState < kReachableStages);
  }
  Require(s.knife.size.x > 0.0f && s.knife.size.y > 0.0f && s.target.radius > 0.0f);
  Require(s.ordinaryDots >= 1 && s.bossDots > s.ordinaryDots && s.bossDots <= 300);
  return 0;
}
