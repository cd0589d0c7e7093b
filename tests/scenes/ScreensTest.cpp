// Every screen keeps its elements apart and inside the safe area at the common cut-outs (no
// notch, an 80 px and a 200 px notch, a bottom gesture bar, and a notch with a gesture bar) and
// on every shape the game fills, from a 3:4 tablet to a 9:21 phone with its notch and gesture
// bar. The house banner strip shows at the bottom of the safe area throughout. What is shown is what the
// player sees: a pop-up's dimmed cover hides what lies under it (support/UiBounds.h).

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "platform/ads/AdService.h"
#include "platform/ads/house/HouseAdService.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/device/sim/SimulatedScreen.h"
#include "platform/engine/Access.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Button.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Language.h"
#include "platform/render/TextRasterizer.h"
#include "support/Catalogues.h"
#include "support/GameFixture.h"
#include "support/ShippedAssets.h"
#include "support/UiBounds.h"
#include "ui/UIManagerKnife.h"

namespace {

using engine::PixelRect;
using engine::RectF;
using testing_support::ShownElement;

struct SafeAreaCase {
  const char* name;
  PixelRect area;                   // origin bottom left, on the screen
  engine::Vec2 screen{1080, 1920};  // the layout screen of the shape (LayoutScreenFor)
  const char* language = "en";      // the language spoken, with the build's catalogues and faces
};

const SafeAreaCase kSafeAreas[] = {
    {"NoNotch", {0, 0, 1080, 1920}},
    {"Notch80", {0, 0, 1080, 1840}},
    {"Notch200", {0, 0, 1080, 1720}},
    {"GestureBar", {0, 100, 1080, 1820}},
    {"Notch200AndGestureBar", {0, 100, 1080, 1620}},
    {"Tablet3x4", {0, 0, 1440, 1920}, {1440, 1920}},
    {"Phone9x19_5NotchAndGestureBar", {0, 60, 1080, 2180}, {1080, 2340}},
    {"Phone9x20", {0, 0, 1080, 2400}, {1080, 2400}},
    {"Phone9x20NotchAndGestureBar", {0, 70, 1080, 2210}, {1080, 2400}},
    {"Phone9x21NotchAndGestureBar", {0, 70, 1080, 2320}, {1080, 2520}},
};

// Every language on the phone's own shape (540 x 960 doubled) and on a short safe area.
const std::vector<SafeAreaCase>& LanguageCases() {
  static const std::vector<SafeAreaCase> cases = [] {
    static std::vector<std::string> names;
    names.reserve(64);
    std::vector<SafeAreaCase> out;
    for (const engine::LanguageInfo& language : engine::Languages()) {
      for (const SafeAreaCase& shape : {kSafeAreas[0], kSafeAreas[4]}) {
        names.push_back(std::string(language.code) + "_" + shape.name);
        out.push_back({names.back().c_str(), shape.area, shape.screen, language.code});
      }
    }
    return out;
  }();
  return cases;
}

// Elements that lie over one another on purpose: any shown element whose path holds `a` with any
// whose path holds `b`. An element over its own parent (a label on its button, an icon in its
// panel) is always allowed.
struct AllowedOverlap {
  const char* a;
  const char* b;
  const char* why;
};

const AllowedOverlap kAllowed[] = {
    {"/PaggingImgPage/", "/PaggingImgPage1/", "the ordinary stage dots lie over the boss row's first dots"},
    {"/ReviveRingTrack", "/reviveCoverImg", "the countdown ring fills over its track"},
    {"/ReviveRingTrack", "/txtTimer", "the countdown's number stands inside its ring"},
    {"/reviveCoverImg", "/txtTimer", "the countdown's number stands inside its ring"},
};

// What fills the whole screen behind everything, the cut-outs included (drawn for every shape, so
// it reaches past the screen's edges on all but the widest and tallest).
const char* const kBackgrounds[] = {"SplashBackdrop"};

bool IsBackground(const ShownElement& e) {
  for (const char* name : kBackgrounds)
    if (e.object->name() == name) return true;
  return false;
}

bool Allowed(const ShownElement& x, const ShownElement& y) {
  if (testing_support::IsWithin(x.object, y.object) || testing_support::IsWithin(y.object, x.object)) return true;
  for (const AllowedOverlap& allowed : kAllowed) {
    const auto has = [](const ShownElement& e, const char* part) { return e.path.find(part) != std::string::npos; };
    if ((has(x, allowed.a) && has(y, allowed.b)) || (has(x, allowed.b) && has(y, allowed.a))) return true;
  }
  return false;
}

class ScreensTest : public testing_support::GameFixture, public ::testing::WithParamInterface<SafeAreaCase> {
 protected:
  ScreensTest() : ads_(MakeHouseAds(Content())) {
    const engine::Vec2 screen = GetParam().screen;
    engine::Camera::SetScreenSize(screen);
    eng().devices().simulated.screen->SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    eng().devices().screen->SetSafeAreaOverride(GetParam().area);
    if (std::string(GetParam().language) != "en") {
      engine::UseCatalogues(testing_support::BuildCatalogues());
      std::vector<engine::TextRasterizer::FallbackFont> faces;
      for (const char* face : {"ja", "zh_CN", "ko"})
        faces.push_back(
            {(testing_support::BuildFonts() / (std::string("NotoSansCJK-Bold-") + face + ".otf")).string(), face});
      engine::TextRasterizer::SetFallbackFonts(faces);
    }
    engine::SetLanguage(GetParam().language);
  }
  ~ScreensTest() override {
    engine::SetLanguage("en");
    engine::TextRasterizer::SetFallbackFonts({});
  }

  // The safe area in output pixels, origin top left.
  RectF Safe() const {
    const PixelRect& a = GetParam().area;
    return {static_cast<float>(a.x), GetParam().screen.y - static_cast<float>(a.y + a.height),
            static_cast<float>(a.width), static_cast<float>(a.height)};
  }

  // Home with the banner loaded under it.
  // The banner is the standard 320 x 50 of a 360-wide screen, scaled with the canvas: 960 x 150
  // pixels on the 1080-wide screen, at the bottom of the safe area.
  void ReachHomeWithBanner() {
    ReachHome();
    Seconds(1.5f);
    ASSERT_TRUE(static_cast<engine::HouseAdService&>(*ads_).BannerShown());
    const std::vector<ShownElement> all = testing_support::ShownElements(GetParam().screen, Safe());
    const ShownElement* shown = testing_support::FindShown(all, "adBanner");
    ASSERT_NE(shown, nullptr);
    const RectF banner = shown->bounds;
    EXPECT_NEAR(banner.w, 960.0f, 1.0f);
    EXPECT_NEAR(banner.h, 150.0f, 1.0f);
    EXPECT_NEAR(banner.y + banner.h, Safe().y + Safe().h, 1.0f);
  }

  UIManagerKnife& Ui() { return *UIManagerKnife::Instance(); }

  // What is shown now: apart from one another unless allowed, and inside the safe area. Returns
  // the elements, for the callers' own checks of what must be there.
  std::vector<ShownElement> ExpectLaidOut(const std::string& screen) {
    SCOPED_TRACE(screen);
    const std::vector<ShownElement> shown = testing_support::ShownElements(GetParam().screen, Safe());
    EXPECT_FALSE(shown.empty());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const ShownElement& a = shown[i];
      EXPECT_TRUE(IsBackground(a) || testing_support::Inside(a.bounds, Safe()))
          << a.path << " " << testing_support::Describe(a.bounds) << " leaves the safe area "
          << testing_support::Describe(Safe());
      // A text keeps inside its own place (it shrinks and wraps to fit, in every language).
      if (const auto* text = a.object->GetComponent<engine::Text>(); text && text->fitToRect) {
        const RectF place = a.object->GetComponent<engine::RectTransform>()->ScreenBounds();
        EXPECT_TRUE(testing_support::Inside(a.bounds, {place.x - 1.0f, place.y - 1.0f, place.w + 2.0f, place.h + 2.0f}))
            << a.path << " \"" << text->text() << "\" " << testing_support::Describe(a.bounds)
            << " runs out of its place " << testing_support::Describe(place);
      }
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const ShownElement& b = shown[j];
        if (IsBackground(a) || IsBackground(b) || Allowed(a, b)) continue;
        EXPECT_FALSE(testing_support::Overlap(a.bounds, b.bounds))
            << a.path << " " << testing_support::Describe(a.bounds) << " overlaps " << b.path << " "
            << testing_support::Describe(b.bounds);
      }
    }
    return shown;
  }

  void ExpectShown(const std::vector<ShownElement>& shown, const std::vector<std::string>& names) {
    for (const std::string& name : names) EXPECT_NE(testing_support::FindShown(shown, name), nullptr) << name;
  }

  // Where a button or element lies on screen, whether or not a cover dims it.
  // `name` may be a path of names ("Ratepop/Panel").
  static RectF Bounds(const std::string& name) {
    engine::GameObject* object = nullptr;
    const std::size_t slash = name.find('/');
    const std::string first = name.substr(0, slash);
    for (const auto& root : engine::SceneManager::GetActiveScene().roots())
      if ((object = root->name() == first ? root.get() : root->FindDescendant(first))) break;
    if (object && slash != std::string::npos) object = object->FindDescendant(name.substr(slash + 1));
    EXPECT_NE(object, nullptr) << name;
    const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->ScreenBounds() : RectF{};
  }
  // What a pop-up or a message lies over must still read through its dimmed cover: `over` keeps
  // clear of each of `under`.
  static void ExpectClearOf(const std::string& over, const std::vector<std::string>& under) {
    const RectF a = Bounds(over);
    for (const std::string& name : under)
      EXPECT_FALSE(testing_support::Overlap(a, Bounds(name)))
          << over << " " << testing_support::Describe(a) << " lies over " << name << " "
          << testing_support::Describe(Bounds(name));
  }

  // Starts the first stage with a still target.
  void StartRound() {
    for (NormalStateConfig& config : Game()->listNormalStateConfig) config.clockVise = config.antiClockVise = false;
    ASSERT_TRUE(Press("playBtn"));
    Frames(20);
  }
  // Throws into the first knife on a still target: the round is lost once the knife has fallen.
  void LoseARound() {
    Tap();
    Seconds(0.6f);
    Tap();
    for (int i = 0; i < 400 && Game()->GameState() == GameState::Playing; ++i) Frames(1);
  }

 private:
  std::unique_ptr<engine::AdService> ads_;
};

// The access page and how to play, at every text size with high contrast on (its outlines and
// plates change no place), and the settings page at the largest.
TEST_P(ScreensTest, TheAccessPageAndHowToPlayAtEveryTextSize) {
  ReachHomeWithBanner();
  for (const engine::TextSize size : {engine::TextSize::Normal, engine::TextSize::Larger}) {
    SCOPED_TRACE(size == engine::TextSize::Normal ? "normal text" : "larger text");
    engine::AccessSettings access = engine::Access::Settings();
    access.textSize = size;
    access.highContrast = true;
    engine::Access::Change(access);
    ASSERT_TRUE(Press("SettingBtn"));
    Seconds(0.5f);
    ExpectShown(ExpectLaidOut("settings page"), {"ToggleMusic", "RateBtn", "ToggleReminders", "AccessBtn", "BackBtn"});
    ASSERT_TRUE(Press("AccessBtn"));
    Seconds(0.5f);
    ExpectShown(ExpectLaidOut("access page"),
                {"TextSizeBtn/Value", "ReduceMotionBtnName", "HighContrastBtn/Value", "ThrowKeyBtn/Value",
                 "BackPadBtn/Value", "AccessHint", "DefaultKeysBtn", "AccessBackBtn"});
    ASSERT_TRUE(Press("ThrowKeyBtn"));  // the longest hint, while it listens
    Frames(2);
    ExpectLaidOut("access page, listening");
    eng().input().QueueKey(engine::InputDevice::Keyboard, "escape");
    Frames(2);
    ASSERT_TRUE(Press("AccessBackBtn"));
    ASSERT_TRUE(Press("BackBtn"));
    Seconds(0.5f);
    ASSERT_TRUE(Press("HowToPlayBtn"));
    Seconds(0.5f);
    ExpectShown(ExpectLaidOut("how to play"),
                {"TapStep/Tap", "TargetStepText", "CoinStep/Coin", "BossStep/Boss", "HowToPlayClose", "HowToPlayPlay"});
    ASSERT_TRUE(Press("HowToPlayClose"));
    Seconds(0.5f);
  }
}

TEST_P(ScreensTest, HomeAndItsPages) {
  ReachHomeWithBanner();
  ExpectShown(ExpectLaidOut("home"),
              {"homepage/playBtn", "HintTxt", "gameNameTxt/Logo", "knifeImg", "SettingBtn", "dailyRewardBtn",
               "ToggleSound", "CharacterBtn", "FreeCoinFirstTime/coinsTxt1", "adBanner"});

  ASSERT_TRUE(Press("SettingBtn"));
  Seconds(0.5f);
  ExpectShown(ExpectLaidOut("settings page"),
              {"settingpage/Panel", "ToggleMusic", "RateBtn", "ToggleReminders", "LanguageBtn", "BackBtn", "adBanner"});

  ASSERT_TRUE(Press("LanguageBtn"));
  Seconds(0.5f);
  const auto languages = ExpectLaidOut("language list");
  ExpectShown(languages, {"languagepage/Panel", "Language_en", "Language_ko", "LanguageBackBtn"});
  EXPECT_EQ(testing_support::FindShown(languages, "settingpage/Panel"), nullptr) << "the list takes the page's place";
  ASSERT_TRUE(Press("LanguageBackBtn"));
  Seconds(0.5f);
  ExpectShown(ExpectLaidOut("back from the language list"), {"settingpage/Panel", "LanguageBtn"});

  ASSERT_TRUE(Press("RateBtn"));
  Seconds(0.5f);
  const auto rating = ExpectLaidOut("rating pop-up");
  ExpectShown(rating, {"Ratepop/Panel", "Star1", "Star5", "SubmitBtn", "RateClose"});
  EXPECT_EQ(testing_support::FindShown(rating, "settingpage/Panel"), nullptr) << "the pop-up takes the page's place";
  ASSERT_TRUE(Press("SubmitBtn"));  // no stars yet: the notice asks for them
  Frames(5);
  ExpectShown(ExpectLaidOut("rating notice"), {"feedbacks/Text", "SubmitBtn"});
  ExpectClearOf("feedbacks", {"SettingBtn", "dailyRewardBtn", "ToggleSound", "Ratepop/Panel", "settingpage/Panel"});
  Seconds(3.0f);
  ASSERT_TRUE(Press("RateClose"));
  Seconds(0.5f);
  ExpectShown(ExpectLaidOut("back from rating"), {"settingpage/Panel", "RateBtn"});
  ASSERT_TRUE(Press("BackBtn"));
  Seconds(0.5f);

  ASSERT_TRUE(Press("FreeCoinFirstTime"));
  Seconds(0.5f);
  ExpectShown(ExpectLaidOut("free coins pop-up"), {"FreeCoinPanel/Panel", "FreeCoinFirstTimeClose"});
  ASSERT_TRUE(Press("FreeCoinFirstTimeClose"));
  Seconds(0.5f);

  eng().input().Queue({engine::InputEvent::Kind::Back, {}});
  Seconds(0.5f);
  ExpectShown(ExpectLaidOut("exit question"), {"exitPopUp/Panel", "Exit_Yes", "Exit_No"});
}

TEST_P(ScreensTest, TheGiftsAmountOverItsCoins) {
  ReachHomeWithBanner();
  ASSERT_TRUE(Press("dailyRewardBtn"));
  Seconds(1.0f);
  ExpectShown(ExpectLaidOut("gift"), {"giftAmountTxt", "giftAmountTxt/CoinIcon"});
}

TEST_P(ScreensTest, PlayPauseReviveAndGameOver) {
  ReachHomeWithBanner();
  StartRound();
  Seconds(1.0f);
  ExpectShown(ExpectLaidOut("play screen"),
              {"stateTxt", "PaggingImgPage/Dot0", "coinUI/coinsTxt", "PauseBtn", "knifeCountUI", "adBanner"});

  ASSERT_TRUE(Press("PauseBtn"));
  Seconds(0.5f);
  ExpectShown(ExpectLaidOut("paused"), {"pausePage/Panel", "ResumeBtn", "PauseHomeBtn", "PauseSound", "PauseMusic"});
  ASSERT_TRUE(Press("ResumeBtn"));
  Seconds(0.5f);

  LoseARound();
  ASSERT_EQ(Game()->GameState(), GameState::Revive);
  for (int i = 0; i < 60 && !Ui().reviveUI->activeSelf(); ++i) Frames(1);
  Seconds(0.5f);
  ExpectShown(ExpectLaidOut("revive offer"),
              {"ReviveTitle", "reviveCoverImg", "txtTimer", "ReviveBtn", "NoThanksBtn", "SkipBtn"});
  ExpectClearOf("SkipBtn", {"coinUI", "stateTxt"});

  // Declining brings a full-screen house ad first, closed from its corner once it lets.
  ASSERT_TRUE(Press("NoThanksBtn"));
  Seconds(3.0f);
  ExpectShown(ExpectLaidOut("full-screen ad"), {"adLabel", "adPicture", "adHeadline", "adLine", "adCloseBtn"});
  ASSERT_TRUE(Press("adCloseBtn"));
  for (int i = 0; i < 300 && Game()->GameState() != GameState::GameOver; ++i) Frames(1);
  Seconds(1.5f);
  ExpectShown(ExpectLaidOut("game over"), {"stateTxt1", "BestLabel", "highestStateTxt", "restartBtn", "BackTo_HomePage",
                                           "dailyRewardBtn", "shareImage", "adBanner"});

  ASSERT_TRUE(Press("shareImage"));
  Frames(5);
  ExpectShown(ExpectLaidOut("share notice"), {"ShareNotice/Text", "restartBtn"});
}

TEST_P(ScreensTest, TheRevivePopUpWithoutInternet) {
  ReachHomeWithBanner();
  StartRound();
  LoseARound();
  for (int i = 0; i < 60 && !Ui().reviveUI->activeSelf(); ++i) Frames(1);
  eng().devices().simulated.network->SetReachability(engine::NetworkReachability::NotReachable);
  ASSERT_TRUE(Press("ReviveBtn"));
  Seconds(0.5f);
  ExpectShown(ExpectLaidOut("no internet"), {"NoInternetPanel/Panel", "CloseNoInternetPopUp"});
}

TEST_P(ScreensTest, TheKnifeCollectionAndItsPopUps) {
  ReachHomeWithBanner();
  ASSERT_TRUE(Press("CharacterBtn"));
  for (int i = 0; i < 120 && eng().ActiveScene().name() != kCharacterSceneName; ++i) Frames(1);
  Seconds(1.0f);
  ExpectShown(ExpectLaidOut("collection"), {"BackBtn", "CharacterUI/Title", "totalCoinTxt", "watchVideoBtn",
                                            "knifeNameTxt", "unlockBtn", "Shelf", "adBanner"});

  if (engine::Button* locked = engine::Button::FindByName("Knife1")) {
    ASSERT_TRUE(locked->Click());
    Frames(2);
    ASSERT_TRUE(Press("unlockBtn"));
    Seconds(0.5f);
    ExpectShown(ExpectLaidOut("not enough coins"), {"notEnoghCoinPopUp/Panel", "notEnoghCoinPopUpClose"});
    ASSERT_TRUE(Press("notEnoghCoinPopUpClose"));
    Seconds(0.5f);
  }

  eng().devices().simulated.network->SetReachability(engine::NetworkReachability::NotReachable);
  ASSERT_TRUE(Press("watchVideoBtn"));
  Seconds(0.5f);
  ExpectShown(ExpectLaidOut("collection without internet"), {"NoInternetPanel/Panel", "NoInternetPanelClose"});
}

TEST_P(ScreensTest, TheSplash) {
  eng().LoadSceneNow(kSplashSceneIndex);
  Frames(2);
  ExpectShown(ExpectLaidOut("splash"), {"SplashBackdrop", "Splash"});
}

// The splash picture is fitted whole into the safe area; what it draws keeps clear of its own
// edges, so nothing of it is cut there (its backdrop, drawn over the whole screen, may be).
TEST(SplashPicture, DrawsNothingNearItsEdges) {
  const std::string path = (testing_support::ShippedAssets() / "art" / "splash.svg").string();
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  ASSERT_NE(file, nullptr) << path;
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(file, 540, 960);
  SDL_RWclose(file);
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(pixels, nullptr);
  constexpr int kMargin = 12;  // 24 px of the 1080 x 1920 picture
  int marked = 0, inside = 0;
  for (int y = 0; y < pixels->h; ++y) {
    const auto* row = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
    for (int x = 0; x < pixels->w; ++x) {
      const bool edge = x < kMargin || y < kMargin || x >= pixels->w - kMargin || y >= pixels->h - kMargin;
      const bool drawn = row[x * 4 + 3] > 8;
      if (drawn && edge) ++marked;
      if (drawn && !edge) ++inside;
    }
  }
  SDL_FreeSurface(pixels);
  EXPECT_EQ(marked, 0) << "pixels drawn within " << kMargin << " px of the picture's edges";
  EXPECT_GT(inside, 540 * 960 / 10) << "the picture draws its title, target and knives";
}

INSTANTIATE_TEST_SUITE_P(SafeAreasAndShapes, ScreensTest, ::testing::ValuesIn(kSafeAreas),
                         [](const ::testing::TestParamInfo<SafeAreaCase>& param) { return param.param.name; });
INSTANTIATE_TEST_SUITE_P(Languages, ScreensTest, ::testing::ValuesIn(LanguageCases()),
                         [](const ::testing::TestParamInfo<SafeAreaCase>& param) { return param.param.name; });

}  // namespace
