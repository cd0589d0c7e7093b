#include "platform/ads/house/HouseAdService.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FocusScope.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Numbers.h"
#include "platform/i18n/Translate.h"

namespace engine {

namespace {

// Above every canvas of the game.
constexpr int kAdCanvasOrder = 30000;
constexpr Color kCardColour{0.07f, 0.06f, 0.13f, 1.0f};
constexpr Color kGold{1.0f, 0.82f, 0.28f, 1.0f};
constexpr Color kSoft{1.0f, 1.0f, 1.0f, 0.75f};
// A banner's size is in density-independent points of a phone 360 points wide; the canvas is
// 1080 units wide, so a 320 x 50 banner is drawn 960 x 150 and scales with the canvas.
constexpr float kBannerScale = 1080.0f / 360.0f;
constexpr Color kBannerColour{0.16f, 0.11f, 0.27f, 1.0f};
constexpr Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f};

GameObject* Stretched(const std::string& name, GameObject* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<RectTransform>()->Stretch();
  return object;
}

Text* Label(const std::string& name, GameObject* parent, std::string_view text, float size, Vec2 anchor, Vec2 pos,
            Vec2 box, Color colour) {
  auto* label = CreateUiElement(name, parent, anchor, pos, box)->AddComponent<Text>();
  label->SetMessage(text);
  label->fontSize = size;
  label->color = colour;
  return label;
}

// Pictures take no presses, so the close icon leaves them to the button it sits on.
Image* Picture(const std::string& name, GameObject* parent, const Sprite* sprite, Vec2 anchor, Vec2 pos, Vec2 size,
               Color colour = {1.0f, 1.0f, 1.0f, 1.0f}) {
  auto* image = CreateUiElement(name, parent, anchor, pos, size)->AddComponent<Image>();
  image->sprite = sprite;
  image->color = colour;
  image->preserveAspect = sprite != nullptr;
  image->raycastTarget = false;
  return image;
}

}  // namespace

HouseAdService::HouseAdService(HouseAdSettings settings) : settings_(std::move(settings)), draw_(settings_.seed) {
  if (settings_.creatives.empty()) settings_.creatives.push_back({nullptr, "ZUZOD", TrMark("Throw knives, break logs")});
  BuildCanvas();
}

// Releases the hold BeginShow took, in case the service goes while an ad is still up.
HouseAdService::~HouseAdService() { hold_.Release(); }

void HouseAdService::BuildCanvas() {
  GameObject* root = serviceObject();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kAdCanvasOrder;

  // Everything the service draws sits inside the safe area; a full-screen card covers the banner.
  GameObject* safe = Stretched("adSafeArea", root);
  safe_ = safe->GetComponent<RectTransform>();
  GameObject* card = Stretched("adCard", root);
  auto* background = card->AddComponent<Image>();
  background->color = kCardColour;  // a raycast target over the whole screen: the card takes every press
  GameObject* content = Stretched("adContent", card);

  Label("adLabel", content, TrMark("HOUSE AD"), 40.0f, kTopLeft, {170.0f, -90.0f}, {260.0f, 70.0f}, kSoft);
  picture_ = Picture("adPicture", content, nullptr, kCentre, {0.0f, 180.0f}, {760.0f, 760.0f});
  headline_ = Label("adHeadline", content, "", 84.0f, kCentre, {0.0f, -330.0f}, {1000.0f, 120.0f}, kGold);
  line_ = Label("adLine", content, "", 48.0f, kCentre, {0.0f, -450.0f}, {1000.0f, 90.0f}, kSoft);

  GameObject* progress = CreateUiElement("adProgress", content, kBottom, {0.0f, 300.0f}, {800.0f, 150.0f});
  Picture("adProgressTrack", progress, nullptr, kBottom, {0.0f, 20.0f}, {800.0f, 40.0f}, {1.0f, 1.0f, 1.0f, 0.18f});
  Image* fill = Picture("adProgressFill", progress, nullptr, kBottom, {0.0f, 20.0f}, {800.0f, 40.0f}, kGold);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0.0f;
  progressFill_ = fill;
  progressText_ = Label("adProgressText", progress, "", 50.0f, kTop, {0.0f, -35.0f}, {800.0f, 70.0f}, {1, 1, 1, 1});
  progress_ = progress;

  GameObject* close = CreateUiElement("adCloseBtn", content, kTopRight, {-110.0f, -110.0f}, {150.0f, 150.0f});
  auto* closeImage = close->AddComponent<Image>();
  closeImage->sprite = settings_.closeBackground;
  closeImage->preserveAspect = settings_.closeBackground != nullptr;
  if (!settings_.closeBackground) closeImage->color = {1.0f, 1.0f, 1.0f, 0.2f};
  Picture("Icon", close, settings_.closeIcon, kCentre, {}, {80.0f, 80.0f});
  auto* button = close->AddComponent<Button>();
  button->onClick.AddListener([this] { PressClose(); });
  close_ = button;
  // Keys and controllers close it too, once its close button shows.
  auto* focus = card->AddComponent<FocusScope>();
  focus->firstFocus = button;
  focus->cancel = button;
  focus->settleSeconds = settings_.settleSeconds;
  card->SetActive(false);
  card_ = card;

  // The banner: a dark strip at the bottom edge of the safe area, its line in gold, read at arm's
  // length; laid out for 320 x 50 points and stretched to a banner of another size.
  const float k = kBannerScale;
  GameObject* banner =
      CreateUiElement("adBanner", safe, kBottom, {0.0f, 0.0f}, {320.0f * k, 50.0f * k}, {0.5f, 0.0f});
  auto* strip = banner->AddComponent<Image>();
  strip->color = kBannerColour;
  strip->raycastTarget = false;
  // Icon at the left end, the "AD" mark at the right, the line between them.
  Picture("adBannerIcon", banner, settings_.bannerIcon, {0.0f, 0.5f}, {30.0f * k, 0.0f}, {40.0f * k, 40.0f * k});
  // The banner is a strip of the advert's own fixed size, as a network's banner is: its texts keep
  // their size whatever the player's text size.
  Label("adBannerText", banner, settings_.bannerText, 18.0f * k, kCentre, {9.0f * k, 0.0f}, {220.0f * k, 44.0f * k},
        kGold)
      ->followsTextSize = false;
  Label("adBannerMark", banner, TrMark("AD"), 12.0f * k, {1.0f, 0.5f}, {-20.0f * k, 0.0f}, {28.0f * k, 18.0f * k}, kSoft)
      ->followsTextSize = false;
  banner->SetActive(false);
  banner_ = banner;
}

// Turns the safe area from pixels into anchors, which are fractions of the screen. On a screen
// 2400 high, an area starting at y 60 and 2250 high gives anchors from 60 / 2400 = 0.025 to 2310 /
// 2400 = 0.9625. A screen without a size is left alone, as it would divide by zero.
void HouseAdService::FitSafeArea() {
  RectTransform* safe = safe_.Get();
  if (!safe) return;
  const Screen& screen = Device::screen();
  const PixelRect area = screen.SafeArea();
  const float w = static_cast<float>(screen.Width()), h = static_cast<float>(screen.Height());
  if (w <= 0.0f || h <= 0.0f) return;
  safe->anchorMin = {static_cast<float>(area.x) / w, static_cast<float>(area.y) / h};
  safe->anchorMax = {static_cast<float>(area.x + area.width) / w, static_cast<float>(area.y + area.height) / h};
  if (GameObject* card = card_.Get()) {
    // Found by name, so it must match the one given in BuildCanvas.
    if (GameObject* content = card->FindDescendant("adContent")) {
      auto* rect = content->GetComponent<RectTransform>();
      rect->anchorMin = safe->anchorMin;
      rect->anchorMax = safe->anchorMax;
    }
  }
}

// Even with no delay, done is not called from here: Tick hands it to the dispatcher when the delay
// is over.
void HouseAdService::Initialize(std::function<void(const InitializationStatus&)> done) {
  initializing_.push_back({settings_.initializeDelay, std::move(done)});
}

void HouseAdService::BeginLoad(Ad& ad) {
  // One draw per load, in the order they are asked for, so a run repeats.
  const float draw = std::uniform_real_distribution<float>(0.0f, 1.0f)(draw_);
  // The draw is made even when fillOverride_ decides, so an override does not shift the draws of
  // later loads. With a fill of 0.8, a draw of 0.75 fills and 0.85 does not.
  const bool fills = fillOverride_ ? *fillOverride_ : draw < settings_.fill;
  loading_.push_back({ad.shared_from_this(), settings_.loadDelay, fills});
}

void HouseAdService::Tick(float seconds) {
  // Callbacks may start more of either; walk by index and finish the due ones afterwards.
  for (std::size_t i = 0; i < initializing_.size();) {
    initializing_[i].left -= seconds;
    if (initializing_[i].left > 0.0f) {
      ++i;
      continue;
    }
    auto done = std::move(initializing_[i].done);
    initializing_.erase(initializing_.begin() + static_cast<std::ptrdiff_t>(i));
    if (done) RunOnMainThread([done = std::move(done)] { done(InitializationStatus{true}); });
  }
  std::vector<Loading> due;
  for (std::size_t i = 0; i < loading_.size();) {
    loading_[i].left -= seconds;
    if (loading_[i].left > 0.0f) {
      ++i;
      continue;
    }
    due.push_back(std::move(loading_[i]));
    loading_.erase(loading_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (Loading& load : due) {
    if (Device::network().Reachability() == NetworkReachability::NotReachable) {
      load.ad->FailLoad(AdError{"no network"});
    } else if (!load.fills) {
      load.ad->FailLoad(AdError{"no fill"});
    } else {
      load.ad->CompleteLoad();
      if (load.ad->format() == AdFormat::Banner) {
        // A newer banner covers the older ones entirely: they are let go.
        banners_.clear();
        banners_.push_back(std::static_pointer_cast<BannerView>(load.ad));
      }
    }
  }
  if (!due.empty()) UpdateBanner();

  if (!showing_) return;
  shownFor_ += seconds;
  if (showing_->format() == AdFormat::Interstitial) {
    if (Button* close = close_.Get(); close && shownFor_ >= settings_.interstitialCloseDelay)
      close->gameObject().SetActive(true);
    return;
  }
  const float length = std::max(settings_.rewardedLength, 0.001f);
  if (Image* fill = progressFill_.Get()) fill->fillAmount = std::min(shownFor_ / length, 1.0f);
  if (Text* text = progressText_.Get()) {
    if (shownFor_ >= length) {
      text->SetMessage(TrMark("REWARD EARNED"));
    } else {
      char buffer[kNumberRoom];
      const std::string_view left = FormatNumber(static_cast<long long>(std::ceil(length - shownFor_)), buffer);
      // TRANSLATORS: a rewarded video's progress; {seconds} is the number of seconds left.
      text->SetMessage(TrMark("REWARD IN {seconds}"), {{"seconds", left}});
    }
  }
  if (!rewardTold_ && shownFor_ >= length) {
    rewardTold_ = true;
    showing_->ReportEarnedReward(Reward{});
  }
}

// showing_ and shownFor_ are set before ShowCard, because the Tick it makes for a rewarded ad
// reads them.
void HouseAdService::BeginShow(Ad& ad) {
  if (ad.format() == AdFormat::Banner) return;  // a banner shows by itself once loaded
  showing_ = ad.shared_from_this();
  shownFor_ = 0.0f;
  rewardTold_ = false;
  ShowCard(ad);
  hold_.Hold();
  ad.ReportOpening();
}

bool HouseAdService::PressClose() {
  Button* close = close_.Get();
  if (!showing_ || !close || !close->gameObject().activeInHierarchy()) return false;
  if (const auto* focus = card_.Get() ? card_->GetComponent<FocusScope>() : nullptr; focus && focus->Settling())
    return false;
  std::shared_ptr<Ad> ad = std::move(showing_);
  HideCard();
  hold_.Release();
  ad->ReportClosed();
  return true;
}

void HouseAdService::ShowCard(const Ad& ad) {
  FitSafeArea();
  const HouseAdCreative& creative = settings_.creatives[nextCreative_++ % settings_.creatives.size()];
  if (Image* picture = picture_.Get()) {
    picture->sprite = creative.picture;
    picture->preserveAspect = true;
    picture->gameObject().SetActive(creative.picture != nullptr);
  }
  if (Text* headline = headline_.Get()) headline->SetMessage(creative.headline);
  if (Text* line = line_.Get()) line->SetMessage(creative.line);
  const bool rewarded = ad.format() != AdFormat::Interstitial;
  if (GameObject* progress = progress_.Get()) progress->SetActive(rewarded);
  if (Image* fill = progressFill_.Get()) fill->fillAmount = 0.0f;
  if (Text* text = progressText_.Get()) text->SetText("");  // the first Tick writes the seconds left
  if (Button* close = close_.Get()) close->gameObject().SetActive(rewarded || settings_.interstitialCloseDelay <= 0.0f);
  if (GameObject* card = card_.Get()) card->SetActive(true);
  if (rewarded) Tick(0.0f);  // the first words of the progress are the real ones
}

void HouseAdService::HideCard() {
  if (GameObject* card = card_.Get()) card->SetActive(false);
}

// Reached from Ad::Destroy. A pending load is dropped unanswered, and a card showing this ad is
// taken down without reporting it closed. The references let go here may be the service's last, so
// the ad is compared by address and not used otherwise.
void HouseAdService::Forget(Ad& ad) {
  std::erase_if(loading_, [&](const Loading& l) { return l.ad.get() == &ad; });
  std::erase_if(banners_, [&](const std::shared_ptr<BannerView>& b) { return b.get() == &ad; });
  if (showing_.get() == &ad) {
    showing_.reset();
    HideCard();
    hold_.Release();
  }
  UpdateBanner();
}

bool HouseAdService::BannerShown() const {
  const GameObject* banner = banner_.Get();
  return banner && banner->activeInHierarchy();
}

void HouseAdService::UpdateBanner() {
  FitSafeArea();
  if (GameObject* banner = banner_.Get()) {
    const bool shown = !banners_.empty();
    if (shown) {
      const AdSize size = banners_.back()->size();
      banner->GetComponent<RectTransform>()->sizeDelta = {static_cast<float>(size.width) * kBannerScale,
                                                          static_cast<float>(size.height) * kBannerScale};
    }
    banner->SetActive(shown);
  }
}

}  // namespace engine
