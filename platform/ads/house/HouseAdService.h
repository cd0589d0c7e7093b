#pragma once
// DEPENDENCIES: the gui layer (its own canvas over the game), the device's network reachability
// and the engine's game-time hold; nothing else, and no network traffic at all.
// LIMITATIONS: house ads only (the game's own knives and boss stages, from the game's art); one
// banner strip at a time; a full-screen ad cannot be clicked through to anywhere.
//
// The advertising service of the program and the driver. Initialising and loading finish after
// their delays of real frame time; a load fails when the device reports no network, or when a
// draw from a fixed-seed generator lands above `fill`, so the same run fills the same loads.
// What it shows it draws itself on a canvas above every other:
//   - a loaded banner: a strip at the bottom edge of the safe area, its size in points of a
//     phone 360 points wide (320 x 50 is 960 x 150 canvas units, scaled with the canvas);
//   - an interstitial: a full-screen card whose close control (adCloseBtn) appears after
//     interstitialCloseDelay seconds;
//   - a rewarded ad: a full-screen card with its progress over rewardedLength seconds and a
//     close control from the start; "user earned reward" when the progress is complete, and
//     "closed" when the player closes it, complete or not.
// A card that comes up takes no press for its first settleSeconds (and longer while presses keep
// coming: throws still being tapped), so a burst of taps does not close it at once.
// While a full-screen card shows, game time is held (no game time passes, the sounds wait) and
// the card takes every press; closing it lets the game run on.

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/engine/GameTimeHold.h"
#include "platform/engine/Object.h"

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;

// One house ad: a picture of the game's own art and two lines about it.
struct HouseAdCreative {
  const Sprite* picture = nullptr;
  std::string headline;
  std::string line;
};

struct HouseAdSettings {
  float initializeDelay = 0.3f;  // seconds until Initialize completes
  float loadDelay = 0.5f;        // seconds until a load fills or fails
  float fill = 1.0f;             // share of loads that fill, 0..1
  float interstitialCloseDelay = 2.0f;
  float rewardedLength = 5.0f;
  float settleSeconds = 0.0f;  // a card takes no press until up this long without one (FocusScope)
  std::uint32_t seed = 20240611;           // of the fill draws
  std::vector<HouseAdCreative> creatives;  // shown in turn; at least one
  std::string bannerText = "NEW KNIVES INSIDE";
  // Pictures of the controls (may be null: then plain shapes).
  const Sprite* closeIcon = nullptr;
  const Sprite* closeBackground = nullptr;
  const Sprite* bannerIcon = nullptr;
};

class HouseAdService final : public AdService {
 public:
  // Needs a running Engine; builds its canvas into the scene that survives loads.
  explicit HouseAdService(HouseAdSettings settings);
  ~HouseAdService() override;

  void Initialize(std::function<void(const InitializationStatus&)> done) override;

  // The next loads fill (true) or fail (false) whatever `fill` says; nullopt goes back to it.
  void SetFillOverride(std::optional<bool> fill) { fillOverride_ = fill; }

  // What the player sees now.
  const Ad* ShowingAd() const { return showing_.get(); }
  bool BannerShown() const;
  // Closes the full-screen ad, as its close control does (only once the control is shown).
  bool PressClose();

 protected:
  void BeginLoad(Ad& ad) override;
  void BeginShow(Ad& ad) override;
  void Forget(Ad& ad) override;
  void Tick(float seconds) override;

 private:
  struct Loading {
    std::shared_ptr<Ad> ad;
    float left;
    bool fills;
  };
  struct Initializing {
    float left;
    std::function<void(const InitializationStatus&)> done;
  };

  void BuildCanvas();
  void FitSafeArea();
  void ShowCard(const Ad& ad);
  void HideCard();
  void UpdateBanner();

  HouseAdSettings settings_;
  std::mt19937 draw_;
  std::optional<bool> fillOverride_;
  std::vector<Initializing> initializing_;
  std::vector<Loading> loading_;
  std::vector<std::shared_ptr<BannerView>> banners_;  // loaded and not destroyed; the newest shows
  std::shared_ptr<Ad> showing_;
  float shownFor_ = 0.0f;
  bool rewardTold_ = false;
  std::size_t nextCreative_ = 0;
  GameTimeHold hold_;

  Handle<RectTransform> safe_;
  Handle<GameObject> card_;
  Handle<Image> picture_;
  Handle<Text> headline_;
  Handle<Text> line_;
  Handle<GameObject> progress_;
  Handle<Image> progressFill_;
  Handle<Text> progressText_;
  Handle<Button> close_;
  Handle<GameObject> banner_;
};

}  // namespace engine
