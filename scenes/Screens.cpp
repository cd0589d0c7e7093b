// The screens of the game scene: home, play, game over, settings, and the cover used for the
// fades. Layout in canvas units of the 1080 x 1920 portrait reference, y up.

#include <functional>
#include <memory>
#include <vector>

#include "audio/AudioSourcesScript.h"
#include "audio/SoundManager.h"
#include "audio/SoundsSetting.h"
#include "core/GameManagerKnife.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FocusScope.h"
#include "platform/gui/Image.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Sunburst.h"
#include "platform/gui/Text.h"
#include "platform/gui/TweenEvents.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translate.h"
#include "platform/sound/AudioSource.h"
#include "scenes/GameContent.h"
#include "scenes/KnifeGameScene.h"
#include "scenes/ScreenParts.h"
#include "services/NotificationPopUp.h"
#include "services/ReminderConsent.h"
#include "ui/AccessPage.h"
#include "ui/HowToPlay.h"
#include "ui/LanguageSetting.h"
#include "ui/PauseMenu.h"
#include "ui/SafeArea.h"
#include "ui/Setting.h"
#include "ui/ShareImage.h"
#include "ui/UIManagerKnife.h"

using engine::Alignment;
using engine::TrMark;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

using screen_parts::AddPopUpTweens;
using screen_parts::kBottom;
using screen_parts::kBottomLeft;
using screen_parts::kCentre;
using screen_parts::kGold;
using screen_parts::kTop;
using screen_parts::kTopLeft;
using screen_parts::kTopRight;
using screen_parts::kWhite;

constexpr Color kSoft{1.0f, 1.0f, 1.0f, 0.7f};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.55f};

class Layout {
 public:
  // A modal page: a dimmed cover over the whole screen that takes every press, holding a panel
  // of `size` in the middle. Returns the panel; the cover is its parent, named `name`.
  // `pos` places the panel from the middle.
  GameObject* Modal(const std::string& name, GameObject* parent, Vec2 size, Vec2 pos = {0.0f, 40.0f}) {
    return Panel(Cover(name, parent), size, pos);
  }
  // A modal page in two steps, for a page built when it first opens: the cover now (it keeps
  // the page's place among its siblings), the panel in it later.
  GameObject* Cover(const std::string& name, GameObject* parent) {
    GameObject* cover = Fill(name, parent);
    cover->AddComponent<engine::Image>()->color = kShade;
    return cover;
  }
  GameObject* Panel(GameObject* cover, Vec2 size, Vec2 pos = {0.0f, 40.0f}) {
    GameObject* panel = Node("Panel", cover, kCentre, pos, size);
    panel->AddComponent<engine::Image>()->sprite = content_.Sprite("panel");
    return panel;
  }

  explicit Layout(const GameContent& content) : content_(content) {}

  // The shared elements, with this screen set's content.
  GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   Vec2 pivot = {0.5f, 0.5f}) {
    return screen_parts::Node(name, parent, anchor, pos, size, pivot);
  }
  GameObject* Fill(const std::string& name, GameObject* parent) { return screen_parts::Fill(name, parent); }
  engine::Image* Picture(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 anchor, Vec2 pos,
                         Vec2 size, Color color = kWhite) {
    return screen_parts::Picture(content_, name, parent, sprite, anchor, pos, size, color);
  }

  // Turning rays of light in `color` (its alpha sets their strength), drawn as triangles.
  engine::Sunburst* Rays(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color) {
    auto* rays = Node(name, parent, anchor, pos, size)->AddComponent<engine::Sunburst>();
    rays->color = color;
    return rays;
  }

  engine::Text* Label(const std::string& name, GameObject* parent, std::string_view text, float fontSize, Vec2 anchor,
                      Vec2 pos, Vec2 size, Color color = kWhite, Alignment alignment = Alignment::MiddleCenter) {
    return screen_parts::Label(name, parent, text, fontSize, anchor, pos, size, color, alignment);
  }

  // A button with a background picture and an icon; a press plays the click and runs `action`.
  engine::Button* Button(const std::string& name, GameObject* parent, const std::string& background,
                         const std::string& icon, Vec2 anchor, Vec2 pos, Vec2 size, UIManagerKnife& ui,
                         std::function<void()> action, Vec2 iconSize = {}) {
    GameObject* object = Node(name, parent, anchor, pos, size);
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = content_.Sprite(background);
    image->preserveAspect = true;
    screen_parts::ContrastOutline(content_, object, background);
    if (!icon.empty()) {
      const Vec2 inner = iconSize.x > 0.0f ? iconSize : Vec2{size.y * 0.55f, size.y * 0.55f};
      Picture("Icon", object, icon, kCentre, {}, inner);
    }
    auto* button = object->AddComponent<engine::Button>();
    engine::Handle<UIManagerKnife> screens = &ui;
    button->onClick.AddListener([screens, action = std::move(action)] {
      if (UIManagerKnife* manager = screens.Get()) manager->PlayButtonSound();
      action();
    });
    return button;
  }

  // Makes `root` a screen worked by keys and controllers: `first` has the focus when it comes
  // up, `cancel` is what Escape / B press there (none: Escape is left to the game).
  engine::FocusScope* Focus(GameObject* root, engine::Button* first, engine::Button* cancel = nullptr) {
    auto* scope = root->AddComponent<engine::FocusScope>();
    scope->firstFocus = first;
    scope->cancel = cancel;
    scope->ring = content_.Sprite("focus_ring");
    return scope;
  }
  // A screen that comes up by itself during play: taps and keys still meant as throws do not
  // press its buttons.
  void FocusAfterPlay(GameObject* root, engine::Button* first, engine::Button* cancel = nullptr) {
    Focus(root, first, cancel)->settleSeconds = content_.settings->screenSettleSeconds;
  }

  const GameContent& content() const { return content_; }

 private:
  const GameContent& content_;
};

constexpr float kDotSize = 44.0f, kBossDotSize = 64.0f, kDotSpacing = 22.0f;

// Marks a screen's content to be kept inside the device's safe area.
void FitToSafeArea(GameObject& panel) {
  panel.AddComponent<SafeArea>()->Panel = panel.GetComponent<engine::RectTransform>();
}

// A row of stage dots: `count` dots, the last one a boss dot when `withBoss`; returns the lit
// overlays in order.
std::vector<engine::Handle<GameObject>> DotRow(Layout& layout, GameObject* row, int count, bool withBoss) {
  std::vector<engine::Handle<GameObject>> lit;
  auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
  group->spacing = kDotSpacing;
  group->childAlignment = Alignment::MiddleLeft;
  for (int i = 0; i < count; ++i) {
    const bool boss = withBoss && i == count - 1;
    const Vec2 size = boss ? Vec2{kBossDotSize, kBossDotSize} : Vec2{kDotSize, kDotSize};
    GameObject* dot = layout.Node("Dot" + std::to_string(i), row, kCentre, {}, size);
    auto* base = dot->AddComponent<engine::Image>();
    base->sprite = layout.content().Sprite(boss ? "dot_boss" : "dot_inactive");
    base->raycastTarget = false;
    engine::Image* on = layout.Picture("Lit", dot, boss ? "dot_boss_active" : "dot_active", kCentre, {}, size);
    // Unlit until the stage set-up lights it: the boss dot only on the boss stage.
    on->gameObject().SetActive(false);
    lit.push_back(&on->gameObject());
  }
  return lit;
}

// The home column's band for the logo and the hint: under the corner buttons, over the play
// button, at most as tall as the logo and the hint need (centred in what there is).
constexpr float kHomeTopRow = 215.0f;      // the corner buttons' depth below the top, and a gap
constexpr float kHomeBottomRows = 930.0f;  // the play button's top above the bottom, and a gap
constexpr float kHintRoom = 100.0f;        // the hint's line under the logo
constexpr float kLogoWidth = 860.0f;

GameObject* TitleBand(Layout& layout, const std::string& name, GameObject* parent) {
  GameObject* band = layout.Fill(name, parent);
  auto* rt = band->GetComponent<engine::RectTransform>();
  rt->SetOffsetMin({0.0f, kHomeBottomRows});
  rt->SetOffsetMax({0.0f, -kHomeTopRow});
  return band;
}

// The turning rays behind the logo.
void BuildHomeRays(Layout& layout, GameObject* home, UIManagerKnife& ui) {
  GameObject* raysPlace = TitleBand(layout, "RaysPlace", home);
  ui.raysObject = &layout
                       .Rays("raysObject", raysPlace, kCentre, {0.0f, kHintRoom * 0.5f}, {1500.0f, 1500.0f},
                             {1.0f, 0.85f, 0.5f, 0.10f})
                       ->gameObject();
  ui.raysObject1 = &layout
                        .Rays("raysObject1", raysPlace, kCentre, {0.0f, kHintRoom * 0.5f}, {1000.0f, 1000.0f},
                              {1.0f, 1.0f, 1.0f, 0.07f})
                        ->gameObject();
}

// The logo with the hint under it, in the band between the corner buttons and the play button.
void BuildHomeTitle(Layout& layout, GameObject* page, UIManagerKnife& ui) {
  GameObject* band = TitleBand(layout, "TitleBand", page);
  GameObject* titleObject = layout.Fill("gameNameTxt", band);
  titleObject->GetComponent<engine::RectTransform>()->SetOffsetMin({0.0f, kHintRoom});
  engine::Text* title = titleObject->AddComponent<engine::Text>();
  // As wide as the logo is drawn for, and as tall as it may be.
  GameObject* logoObject = layout.Fill("Logo", titleObject);
  logoObject->GetComponent<engine::RectTransform>()->SetOffsetMin({(1080.0f - kLogoWidth) * 0.5f, 0.0f});
  logoObject->GetComponent<engine::RectTransform>()->SetOffsetMax({-(1080.0f - kLogoWidth) * 0.5f, 0.0f});
  auto* logo = logoObject->AddComponent<engine::Image>();
  logo->sprite = layout.content().Sprite("logo");
  logo->preserveAspect = true;
  logo->raycastTarget = false;
  ui.gameNameTxt = title;
  ui.hintTxt = layout.Label("HintTxt", band, UIManagerKnife::kDesktopHint, 44.0f, kBottom, {0.0f, kHintRoom * 0.5f},
                            {900.0f, 70.0f}, kSoft);
}

// The bottom row: settings, daily gift, sound.
void BuildHomeBottomRow(Layout& layout, GameObject* page, UIManagerKnife& ui) {
  std::vector<engine::Handle<GameObject>> bottom;
  engine::Button* settings = layout.Button("SettingBtn", page, "button_round", "icon_settings", kBottom,
                                           {-330.0f, 260.0f}, {170.0f, 170.0f}, ui, [&ui] { ui.SettingBtn(); });
  bottom.push_back(&settings->gameObject());

  // The gift button moves to the game-over screen when that shows; this is its place here.
  GameObject* giftPlace = layout.Node("GiftPlace", page, kBottom, {0.0f, 260.0f}, {400.0f, 150.0f});
  ui.giftBtnHomePlace = giftPlace;
  engine::Button* gift = layout.Button("dailyRewardBtn", giftPlace, "button_secondary", "", kCentre, {},
                                       {400.0f, 150.0f}, ui, [&ui] { ui.DailyRewardBtn(); });
  layout.Picture("GiftIcon", &gift->gameObject(), "icon_gift", {0.0f, 0.5f}, {80.0f, 4.0f}, {96.0f, 96.0f});
  ui.dailyRewardText = layout.Label("dailyRewardText", &gift->gameObject(), TrMark("Grap\nGift"), 40.0f, {0.5f, 0.5f},
                                    {50.0f, 0.0f}, {280.0f, 130.0f});
  ui.dailyRewardBtn = gift;
  bottom.push_back(giftPlace);

  engine::Button* sound = layout.Button("ToggleSound", page, "button_round", "", kBottom, {330.0f, 260.0f},
                                        {170.0f, 170.0f}, ui, [&ui] { ui.ToggleSound(); });
  ui.soundOnBtn =
      &layout.Picture("soundOnBtn", &sound->gameObject(), "icon_sound_on", kCentre, {}, {96.0f, 96.0f})->gameObject();
  ui.soundOffBtn =
      &layout.Picture("soundOffBtn", &sound->gameObject(), "icon_sound_off", kCentre, {}, {96.0f, 96.0f})->gameObject();
  bottom.push_back(&sound->gameObject());
  ui.bottomBtns = bottom;
}

// The home page: the title, the chosen knife, the play button, the collection's corner button
// and the bottom row. Returns the page.
GameObject* BuildHomePage(Layout& layout, GameObject* home, UIManagerKnife& ui) {
  GameObject* page = layout.Fill("homepage", home);
  ui.homepage = page;
  BuildHomeTitle(layout, page, ui);

  // The chosen knife, waiting under the play button as it waits in play (its picture is set
  // when the screen starts).
  ui.knifeImg = layout.Picture("knifeImg", page, "knife_kitchen", kBottom, {0.0f, 475.0f}, {56.0f, 220.0f});

  // The first press ever opens how to play instead (it starts the round from there).
  engine::Button* play = layout.Button("playBtn", page, "button_round_primary", "icon_play", kBottom, {0.0f, 760.0f},
                                       {300.0f, 300.0f}, ui, [&ui] {
                                         if (HowToPlay* guide = HowToPlay::Instance();
                                             guide && guide->OpensBeforeFirstRound())
                                           return;
                                         ui.PlayBtn();
                                       });
  ui.playBtn = &play->gameObject();

  // The knife collection, at the upper left across from the coins.
  engine::Button* knives = layout.Button("CharacterBtn", page, "button_round", "icon_collection", kTopLeft,
                                         {120.0f, -120.0f}, {150.0f, 150.0f}, ui, [&ui] { ui.CharacterBtn(); });
  // How to play, beside it.
  layout.Button("HowToPlayBtn", page, "button_round", "icon_help", kTopLeft, {300.0f, -120.0f}, {150.0f, 150.0f}, ui,
                [] {
                  if (HowToPlay* guide = HowToPlay::Instance()) guide->Open();
                });
  // Back from the collection, the focus is on the button that opened it.
  layout.Focus(page, engine::SceneManager::PreviousSceneName() == kCharacterSceneName ? knives : play);

  BuildHomeBottomRow(layout, page, ui);
  return page;
}

// A press that runs `action` on the rating component, while it lives.
std::function<void()> OnRating(engine::Handle<Setting> rating, std::function<void(Setting&)> action) {
  return [rating, action = std::move(action)] {
    if (Setting* s = rating.Get()) action(*s);
  };
}

// The settings page's rows: a wide button with an icon at its left and a label beside it.
constexpr Vec2 kRowSize{520.0f, 120.0f};
GameObject* RowIcon(Layout& layout, GameObject* row, const std::string& name, const std::string& sprite) {
  return &layout.Picture(name, row, sprite, {0.0f, 0.5f}, {95.0f, 4.0f}, {90.0f, 90.0f})->gameObject();
}

// The list of the game's languages, each named in itself, in two columns with the way back in
// the last place; the one spoken is lit. A press speaks the language at once (every text on the
// screen with it) and keeps it with the saved game; the list stays open until the way back.
void BuildLanguagePage(Layout& layout, GameObject* home, UIManagerKnife& ui, engine::Text& rowLabel,
                       const std::shared_ptr<engine::Handle<GameObject>>& pageHandle) {
  constexpr Vec2 kCell{380.0f, 105.0f};
  constexpr float kPitch = 122.0f, kFirstRow = 215.0f;
  GameObject* panel = layout.Modal("languagepage", home, {880.0f, 1100.0f});
  layout.Label("LanguageTitle", panel, TrMark("LANGUAGE"), 72.0f, kTop, {0.0f, -90.0f}, {760.0f, 100.0f}, kGold);
  struct Choice {
    const char* code;
    engine::Handle<engine::Image> background;
  };
  auto choices = std::make_shared<std::vector<Choice>>();
  engine::Handle<engine::Text> label = &rowLabel;
  const engine::Sprite* lit = layout.content().Sprite("button_primary");
  const engine::Sprite* plain = layout.content().Sprite("button_secondary");
  // Lights the language spoken and names it on the settings row.
  auto show = [choices, label, lit, plain] {
    for (const Choice& c : *choices)
      if (engine::Image* image = c.background.Get()) image->sprite = c.code == engine::CurrentLanguage() ? lit : plain;
    if (engine::Text* text = label.Get())
      if (const engine::LanguageInfo* spoken = engine::FindLanguage(engine::CurrentLanguage()))
        text->SetText(spoken->ownName);
  };
  const auto languages = engine::Languages();
  const std::size_t rows = (languages.size() + 2) / 2;
  engine::Button* first = nullptr;
  for (std::size_t i = 0; i <= languages.size(); ++i) {
    const float x = i < rows ? -200.0f : 200.0f;
    const float y = -(kFirstRow + kPitch * static_cast<float>(i % rows));
    if (i == languages.size()) {
      engine::Button* back = layout.Button("LanguageBackBtn", panel, "button_primary", "icon_back", kTop, {x, y}, kCell,
                                           ui, [&ui, pageHandle] {
                                             if (GameObject* page = pageHandle->Get()) page->SetActive(false);
                                             if (GameObject* settings = ui.settingpage.Get()) settings->SetActive(true);
                                           }, {72.0f, 72.0f});
      layout.Focus(panel->parent(), first, back);
      break;
    }
    const engine::LanguageInfo& language = languages[i];
    engine::Button* button = layout.Button(std::string("Language_") + language.code, panel, "button_secondary", "",
                                           kTop, {x, y}, kCell, ui, [code = language.code, show] {
                                             LanguageSetting::Choose(code, show);
                                           });
    // The language's own name, never translated.
    layout.Label("Name", &button->gameObject(), "", 44.0f, kCentre, {}, {350.0f, 95.0f})->SetText(language.ownName);
    choices->push_back({language.code, button->gameObject().GetComponent<engine::Image>()});
    if (!first) first = button;
  }
  show();
  panel->parent()->SetActive(false);
  *pageHandle = panel->parent();
}

struct SettingsPage {
  GameObject* page;  // the cover that holds the panel: what opens and closes
  Setting* rating;   // the rating's component, whose pop-up the rate row opens
};

// Settings page: music switch, rating, reminders switch, language, the access page and the way
// back. The panel grows upwards from where its bottom was with four rows, so what shows under it
// (the rating's messages) stays clear on short safe areas.
SettingsPage BuildSettingsPage(Layout& layout, GameObject* canvas, GameObject* home, UIManagerKnife& ui,
                               AccessPage& access) {
  GameObject* settingsPanel = layout.Modal("settingpage", home, {860.0f, 1040.0f}, {0.0f, 170.0f});
  layout.Label("SettingsTitle", settingsPanel, TrMark("SETTINGS"), 72.0f, kTop, {0.0f, -90.0f}, {700.0f, 100.0f}, kGold);
  // The music switch: its faces show whether the background music plays; the click comes from
  // the music's own player.
  GameObject* musicButton = layout.Node("ToggleMusic", settingsPanel, kCentre, {0.0f, 300.0f}, kRowSize);
  auto* musicImage = musicButton->AddComponent<engine::Image>();
  musicImage->sprite = layout.content().Sprite("button_secondary");
  musicImage->preserveAspect = true;
  screen_parts::ContrastOutline(layout.content(), musicButton, "button_secondary");
  engine::Button* music = musicButton->AddComponent<engine::Button>();
  auto* faces = canvas->AddComponent<SoundsSetting>();
  faces->MusicOn = RowIcon(layout, musicButton, "MusicOn", "icon_music_on");
  faces->MusicOff = RowIcon(layout, musicButton, "MusicOff", "icon_music_off");
  engine::Handle<SoundsSetting> switchFaces = faces;
  music->onClick.AddListener([switchFaces] {
    if (AudioSourcesScript* sources = AudioSourcesScript::audioSourcesInstance()) sources->ClickToPlayBtn();
    if (SoundsSetting* s = switchFaces.Get()) s->ControlMusic_Volume();
  });
  layout.Label("MusicLabel", &music->gameObject(), TrMark("MUSIC"), 56.0f, kCentre, {50.0f, 0.0f}, {320.0f, 120.0f});
  // Rating: the star pop-up, whose top rating opens the game's store page.
  auto* rating = canvas->AddComponent<Setting>();
  rating->storeLink = layout.content().settings->storeLink;
  engine::Button* rate = layout.Button("RateBtn", settingsPanel, "button_secondary", "", kCentre, {0.0f, 170.0f},
                                       kRowSize, ui, OnRating(rating, [](Setting& s) { s.rate(); }));
  RowIcon(layout, &rate->gameObject(), "Icon", "icon_star_filled");
  layout.Label("RateLabel", &rate->gameObject(), TrMark("RATE"), 56.0f, kCentre, {50.0f, 0.0f}, {320.0f, 120.0f});
  // The reminders switch: its label says whether the game may remind the player to come back.
  engine::Button* reminders = layout.Button("ToggleReminders", settingsPanel, "button_secondary", "", kCentre,
                                            {0.0f, 40.0f}, kRowSize, ui, [] { ReminderConsent::Toggle(); });
  RowIcon(layout, &reminders->gameObject(), "Icon", "icon_reminder");
  engine::Text* remindersLabel = layout.Label("RemindersLabel", &reminders->gameObject(), ReminderConsent::kSwitchOn,
                                              34.0f, kCentre, {60.0f, 0.0f}, {330.0f, 110.0f});
  if (ReminderConsent* consent = ReminderConsent::Instance()) consent->switchLabel = remindersLabel;
  // The language: the row names the one spoken, in itself, and opens the list of them all.
  auto languagePage = std::make_shared<engine::Handle<GameObject>>();
  engine::Button* language = layout.Button("LanguageBtn", settingsPanel, "button_secondary", "", kCentre,
                                           {0.0f, -90.0f}, kRowSize, ui, [&ui, languagePage] {
                                             // Opened from here, it takes the settings page's place.
                                             if (GameObject* page = ui.settingpage.Get()) page->SetActive(false);
                                             if (GameObject* list = languagePage->Get()) list->SetActive(true);
                                           });
  RowIcon(layout, &language->gameObject(), "Icon", "icon_language");
  engine::Text* languageLabel =
      layout.Label("LanguageLabel", &language->gameObject(), "", 48.0f, kCentre, {50.0f, 0.0f}, {320.0f, 120.0f});
  // The access page: text size, motion, contrast and keys, over this page.
  engine::Handle<AccessPage> accessPage = &access;
  engine::Button* accessRow =
      layout.Button("AccessBtn", settingsPanel, "button_secondary", "", kCentre, {0.0f, -220.0f}, kRowSize, ui,
                    [accessPage] {
                      if (AccessPage* a = accessPage.Get()) a->Open();
                    });
  RowIcon(layout, &accessRow->gameObject(), "Icon", "icon_access");
  layout.Label("AccessLabel", &accessRow->gameObject(), TrMark("ACCESS"), 56.0f, kCentre, {50.0f, 0.0f},
               {320.0f, 120.0f});
  engine::Button* back = layout.Button("BackBtn", settingsPanel, "button_primary", "icon_back", kBottom, {0.0f, 105.0f},
                                       kRowSize, ui, [&ui] { ui.BackBtn(); }, {80.0f, 80.0f});
  GameObject* settingsPage = settingsPanel->parent();
  layout.Focus(settingsPage, music, back);
  settingsPage->SetActive(false);
  ui.settingpage = settingsPage;
  BuildLanguagePage(layout, home, ui, *languageLabel, languagePage);
  return {settingsPage, rating};
}

// The star pop-up of the rating, opened from the settings page.
void BuildRatingPopUp(Layout& layout, GameObject* home, UIManagerKnife& ui, const SettingsPage& settings) {
  Setting* rating = settings.rating;
  GameObject* ratePanel = layout.Modal("Ratepop", home, {860.0f, 700.0f});
  layout.Label("RateTitle", ratePanel, TrMark("ENJOYING ZUZOD?"), 68.0f, kTop, {0.0f, -110.0f}, {780.0f, 100.0f}, kGold);
  layout.Label("RateText", ratePanel, TrMark("Tap a star to rate the game"), 44.0f, kTop, {0.0f, -210.0f}, {780.0f, 70.0f});
  rating->starts.resize(6);
  engine::Button* topStar = nullptr;
  for (int k = 1; k <= 5; ++k) {
    engine::Button* star = layout.Button("Star" + std::to_string(k), ratePanel, "icon_star_empty", "", kCentre,
                                         {(static_cast<float>(k) - 3.0f) * 150.0f, 20.0f}, {130.0f, 130.0f}, ui,
                                         OnRating(rating, [k](Setting& s) { s.RateGame(k); }));
    engine::Image* lit = layout.Picture("Lit", &star->gameObject(), "icon_star_filled", kCentre, {}, {130.0f, 130.0f});
    lit->gameObject().SetActive(false);
    rating->starts[static_cast<std::size_t>(k)] = &lit->gameObject();
    topStar = star;
  }
  engine::Button* submit = layout.Button("SubmitBtn", ratePanel, "button_primary", "", kBottom, {-110.0f, 140.0f},
                                         {440.0f, 150.0f}, ui, OnRating(rating, [](Setting& s) { s.Submit(); }));
  layout.Label("SubmitLabel", &submit->gameObject(), TrMark("SUBMIT"), 56.0f, kCentre, {}, {400.0f, 120.0f});
  engine::Button* rateClose =
      layout.Button("RateClose", ratePanel, "button_round", "icon_close", kBottom, {250.0f, 140.0f}, {150.0f, 150.0f},
                    ui, OnRating(rating, [](Setting& s) { s.close(); }));
  layout.Focus(ratePanel->parent(), topStar, rateClose);
  ratePanel->parent()->SetActive(false);
  rating->Ratepop = ratePanel->parent();
  rating->settingsPage = settings.page;
}

// Free coins: the coin counter at the home page's upper right, and the panel it opens.
void BuildFreeCoins(Layout& layout, GameObject* home, GameObject* page, UIManagerKnife& ui) {
  GameObject* coins =
      layout.Node("FreeCoinFirstTime", page, kTopRight, {-60.0f, -80.0f}, {360.0f, 90.0f}, {1.0f, 1.0f});
  layout.Picture("CoinIcon", coins, "icon_coin", {1.0f, 0.5f}, {-45.0f, 0.0f}, {80.0f, 80.0f});
  ui.coinsTxt1 = layout.Label("coinsTxt1", coins, "0", 60.0f, {0.0f, 0.5f}, {130.0f, 0.0f}, {260.0f, 90.0f}, kGold,
                              Alignment::MiddleRight);
  auto* coinsButton = coins->AddComponent<engine::Button>();
  engine::Handle<UIManagerKnife> screens = &ui;
  coinsButton->onClick.AddListener([screens] {
    if (UIManagerKnife* manager = screens.Get()) {
      manager->PlayButtonSound();
      manager->FreeCoinFirstTime();
    }
  });
  GameObject* freeCoins = layout.Modal("FreeCoinPanel", home, {860.0f, 760.0f});
  layout.Label("FreeCoinTitle", freeCoins, TrMark("FREE COINS"), 72.0f, kTop, {0.0f, -110.0f}, {700.0f, 100.0f}, kGold);
  layout.Picture("Gift", freeCoins, "icon_gift", kCentre, {0.0f, 90.0f}, {170.0f, 170.0f});
  layout.Label("FreeCoinText", freeCoins, TrMark("A gift of coins waits for you\nevery two hours"), 44.0f, kCentre,
               {0.0f, -60.0f}, {760.0f, 140.0f});
  engine::Button* close =
      layout.Button("FreeCoinFirstTimeClose", freeCoins, "button_primary", "icon_close", kBottom, {0.0f, 150.0f},
                    {420.0f, 150.0f}, ui, [&ui] { ui.FreeCoinFirstTimeClose(); }, {80.0f, 80.0f});
  layout.Focus(freeCoins->parent(), close, close);
  AddPopUpTweens(*freeCoins->parent(), "FreeCoinPanelOpen", "FreeCoinPanelClose");
  freeCoins->parent()->SetActive(false);
  ui.FreeCoinPanel = freeCoins->parent();
}

// The access page over the settings page: three rows of settings, a row a bound action with its
// key and its controller button, what the page waits for, the default keys and the way back.
void BuildAccessPage(Layout& layout, GameObject* cover, UIManagerKnife& ui, AccessPage& access) {
  GameObject* panel = layout.Panel(cover, {900.0f, 1200.0f});
  engine::Handle<AccessPage> owner = &access;
  const auto on = [owner](auto action) {
    return [owner, action] {
      if (AccessPage* a = owner.Get()) action(*a);
    };
  };
  layout.Label("AccessTitle", panel, TrMark("ACCESS"), 72.0f, kTop, {0.0f, -80.0f}, {760.0f, 100.0f}, kGold);
  // A setting's row: its name at the left, and its value on the button that changes it.
  const auto settingRow = [&](const char* name, const char* label, float y, auto action) {
    layout.Label(std::string(name) + "Name", panel, label, 34.0f, kTop, {-170.0f, y}, {420.0f, 90.0f}, kWhite,
                 Alignment::MiddleLeft);
    engine::Button* row = layout.Button(name, panel, "button_secondary", "", kTop, {220.0f, y}, {320.0f, 100.0f}, ui,
                                        on(action));
    engine::Text* value =
        layout.Label("Value", &row->gameObject(), "", 34.0f, kCentre, {}, {290.0f, 90.0f}, kGold);
    return std::pair{row, value};
  };
  auto [textSize, textSizeValue] =
      settingRow("TextSizeBtn", TrMark("TEXT SIZE"), -190.0f, [](AccessPage& a) { a.NextTextSize(); });
  access.textSizeValue = textSizeValue;
  access.motionValue =
      settingRow("ReduceMotionBtn", TrMark("REDUCE MOTION"), -300.0f, [](AccessPage& a) { a.NextMotion(); })
          .second;
  access.contrastValue =
      settingRow("HighContrastBtn", TrMark("HIGH CONTRAST"), -410.0f, [](AccessPage& a) { a.ToggleContrast(); })
          .second;

  layout.Label("KeyboardHeading", panel, TrMark("KEYBOARD"), 30.0f, kTop, {-15.0f, -490.0f}, {250.0f, 50.0f},
               kSoft);
  layout.Label("ControllerHeading", panel, TrMark("CONTROLLER"), 30.0f, kTop, {255.0f, -490.0f}, {250.0f, 50.0f},
               kSoft);
  static constexpr const char* kRows[] = {"Throw", "Pause", "Back"};
  const char* const names[] = {TrMark("THROW"), TrMark("PAUSE"), TrMark("BACK")};
  for (std::size_t i = 0; i < engine::kBoundActionCount; ++i) {
    const auto action = static_cast<engine::BoundAction>(i);
    const float y = -560.0f - 110.0f * static_cast<float>(i);
    layout.Label(std::string(kRows[i]) + "Label", panel, names[i], 36.0f, kTop, {-270.0f, y}, {220.0f, 90.0f}, kWhite,
                 Alignment::MiddleLeft);
    const auto keyRow = [&](const std::string& name, float x, engine::InputDevice device) {
      engine::Button* b = layout.Button(name, panel, "button_secondary", "", kTop, {x, y}, {250.0f, 100.0f}, ui,
                                        on([action, device](AccessPage& a) { a.Listen(action, device); }));
      return layout.Label("Value", &b->gameObject(), "", 34.0f, kCentre, {}, {230.0f, 90.0f}, kGold);
    };
    access.keyValues[i] = keyRow(std::string(kRows[i]) + "KeyBtn", -15.0f, engine::InputDevice::Keyboard);
    access.buttonValues[i] = keyRow(std::string(kRows[i]) + "PadBtn", 255.0f, engine::InputDevice::Controller);
  }
  access.hint = layout.Label("AccessHint", panel, "", 30.0f, kTop, {0.0f, -880.0f}, {760.0f, 100.0f}, kSoft);

  engine::Button* defaults = layout.Button("DefaultKeysBtn", panel, "button_secondary", "", kBottom, {-150.0f, 95.0f},
                                           {420.0f, 120.0f}, ui, on([](AccessPage& a) { a.DefaultKeys(); }));
  layout.Label("DefaultKeysLabel", &defaults->gameObject(), TrMark("DEFAULT KEYS"), 36.0f, kCentre, {},
               {390.0f, 100.0f});
  engine::Button* back = layout.Button("AccessBackBtn", panel, "button_primary", "icon_back", kBottom, {230.0f, 95.0f},
                                       {300.0f, 120.0f}, ui, on([](AccessPage& a) { a.Close(); }), {80.0f, 80.0f});
  layout.Focus(panel->parent(), textSize, back);
}

// How to play: four pictures made of the game's own art, a line each, and the ways on.
void BuildHowToPlay(Layout& layout, GameObject* cover, UIManagerKnife& ui, HowToPlay& guide) {
  GameObject* panel = layout.Panel(cover, {900.0f, 1240.0f});
  layout.Label("HowToPlayTitle", panel, TrMark("HOW TO PLAY"), 72.0f, kTop, {0.0f, -85.0f}, {760.0f, 100.0f},
               kGold);
  struct Step {
    const char* name;
    const char* text;
  };
  const Step steps[] = {
      {"TapStep", TrMark("ONE TAP\nTHROWS A KNIFE")},
      {"TargetStep", TrMark("HIT THE TARGET,\nNOT A KNIFE")},
      {"CoinStep", TrMark("COINS BUY\nNEW KNIVES")},
      {"BossStep", TrMark("A BOSS COMES\nEVERY 5 STAGES")},
  };
  std::vector<GameObject*> pictures;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const float y = -245.0f - 220.0f * static_cast<float>(i);
    pictures.push_back(layout.Node(steps[i].name, panel, kTop, {-285.0f, y}, {240.0f, 200.0f}));
    layout.Label(std::string(steps[i].name) + "Text", panel, steps[i].text, 40.0f, kTop, {140.0f, y},
                 {540.0f, 200.0f}, kWhite, Alignment::MiddleLeft);
  }
  layout.Picture("Tap", pictures[0], "icon_tap", kCentre, {-45.0f, -10.0f}, {120.0f, 120.0f});
  layout.Picture("Knife", pictures[0], "knife_kitchen", kCentre, {65.0f, 10.0f}, {46.0f, 180.0f});
  layout.Picture("Target", pictures[1], "target_log", kCentre, {0.0f, 45.0f}, {130.0f, 130.0f});
  layout.Picture("Knife", pictures[1], "knife_kitchen", kBottom, {0.0f, -10.0f}, {30.0f, 100.0f});
  layout.Picture("Coin", pictures[2], "coin", kCentre, {-55.0f, 0.0f}, {100.0f, 100.0f});
  layout.Picture("Knives", pictures[2], "icon_collection", kCentre, {60.0f, 0.0f}, {100.0f, 100.0f});
  layout.Picture("Boss", pictures[3], "boss_saw", kCentre, {}, {190.0f, 190.0f});

  engine::Handle<HowToPlay> owner = &guide;
  engine::Button* close = layout.Button("HowToPlayClose", panel, "button_secondary", "", kBottom, {-210.0f, 95.0f},
                                        {340.0f, 120.0f}, ui, [owner] {
                                          if (HowToPlay* g = owner.Get()) g->Close();
                                        });
  guide.closeLabel =
      layout.Label("CloseLabel", &close->gameObject(), TrMark("CLOSE"), 44.0f, kCentre, {}, {310.0f, 100.0f});
  engine::Button* play = layout.Button("HowToPlayPlay", panel, "button_primary", "icon_play", kBottom, {180.0f, 95.0f},
                                       {400.0f, 120.0f}, ui, [owner] {
                                         if (HowToPlay* g = owner.Get()) g->Play();
                                       },
                                       {80.0f, 80.0f});
  layout.Focus(panel->parent(), play, close);
}

// Leaving: asked on the back key.
void BuildExitPopUp(Layout& layout, GameObject* home, UIManagerKnife& ui) {
  GameObject* exit = layout.Modal("exitPopUp", home, {860.0f, 480.0f});
  layout.Label("ExitTitle", exit, TrMark("LEAVE THE GAME?"), 68.0f, kTop, {0.0f, -130.0f}, {780.0f, 100.0f}, kGold);
  engine::Button* yes = layout.Button("Exit_Yes", exit, "button_secondary", "", kBottom, {-190.0f, 150.0f},
                                      {320.0f, 140.0f}, ui, [&ui] { ui.Exit_Yes(); });
  layout.Label("YesLabel", &yes->gameObject(), TrMark("YES"), 56.0f, kCentre, {}, {300.0f, 120.0f});
  engine::Button* no = layout.Button("Exit_No", exit, "button_primary", "", kBottom, {190.0f, 150.0f}, {320.0f, 140.0f},
                                     ui, [&ui] { ui.Exit_No(); });
  layout.Label("NoLabel", &no->gameObject(), TrMark("NO"), 56.0f, kCentre, {}, {300.0f, 120.0f});
  layout.Focus(exit->parent(), no, no);
  AddPopUpTweens(*exit->parent(), "ExitPanelOpen", "ExitPanelClose");
  exit->parent()->SetActive(false);
  ui.exitPopUp = exit->parent();
}

// The home screen: the column is laid out from both ends: the corner buttons at the top, the
// play button and the bottom row at the bottom, and the logo with the hint in the band between
// them, the logo drawn smaller where a notch or a system bar leaves the band short. Its pages and
// pop-ups are built in this order, which is their order of drawing.
// The hidden cover of a page `build` fills when `later` is called (once, by the page itself).
template <typename Page>
GameObject* LaterPage(Layout& layout, const std::string& name, GameObject* home, UIManagerKnife& ui, Page& page,
                      void (*build)(Layout&, GameObject*, UIManagerKnife&, Page&), std::function<void()>& later) {
  GameObject* cover = layout.Cover(name, home);
  cover->SetActive(false);
  later = [content = &layout.content(), at = engine::Handle<GameObject>(cover), screens = engine::Handle<UIManagerKnife>(&ui),
           owner = engine::Handle<Page>(&page), build] {
    GameObject* c = at.Get();
    UIManagerKnife* u = screens.Get();
    Page* p = owner.Get();
    if (!c || !u || !p) return;
    Layout l(*content);
    build(l, c, *u, *p);
  };
  return cover;
}

void BuildHomeScreen(Layout& layout, GameObject* canvas, UIManagerKnife& ui) {
  GameObject* home = layout.Fill("HomeScreenUI", canvas);
  FitToSafeArea(*home);
  ui.HomeScreenUI = home;
  BuildHomeRays(layout, home, ui);
  GameObject* page = BuildHomePage(layout, home, ui);
  auto* access = canvas->AddComponent<AccessPage>();
  const SettingsPage settings = BuildSettingsPage(layout, canvas, home, ui, *access);
  // The access page and how to play are built when they first open: every stage change loads
  // this scene again, and most never show them. Their covers keep their places meanwhile.
  access->page = LaterPage(layout, "accessPage", home, ui, *access, BuildAccessPage, access->build);
  BuildRatingPopUp(layout, home, ui, settings);
  BuildFreeCoins(layout, home, page, ui);
  BuildExitPopUp(layout, home, ui);
  auto* guide = canvas->AddComponent<HowToPlay>();
  guide->page = LaterPage(layout, "howToPlayPage", home, ui, *guide, BuildHowToPlay, guide->build);
}

void BuildPlayScreen(Layout& layout, GameObject* canvas, GameManagerKnife& game, UIManagerKnife& ui,
                     GameObject& counterTemplate) {
  GameObject* play = layout.Fill("gameplayUI", canvas);
  FitToSafeArea(*play);
  ui.gameplayUI = play;

  GameObject* stage = layout.Fill("stateUI", play);
  ui.stateUI = stage;
  ui.stateTxt = layout.Label("stateTxt", stage, "Stage 1", 76.0f, kTop, {0.0f, -170.0f}, {600.0f, 110.0f});

  // Stage dots: the second row holds the boss dot; the first lies over its ordinary dots.
  const GameSettings& s = *layout.content().settings;
  // Both rows start at the same left edge, so their ordinary dots coincide.
  const float rowWidth = kDotSize * static_cast<float>(s.bossDots - 1) + kBossDotSize + kDotSpacing * (s.bossDots - 1);
  // The rows end the header: the play field keeps below kPlayHeaderBottom.
  constexpr float kRowHeight = 70.0f;
  const Vec2 rowAt{0.0f, -(kPlayHeaderBottom - kRowHeight * 0.5f)};
  GameObject* row1 = layout.Node("PaggingImgPage1", play, kTop, rowAt, {rowWidth, kRowHeight});
  game.ActivePaggingImg1 = DotRow(layout, row1, s.bossDots, true);
  GameObject* row0 = layout.Node("PaggingImgPage", play, kTop, rowAt, {rowWidth, kRowHeight});
  game.ActivePaggingImg = DotRow(layout, row0, s.ordinaryDots, false);
  game.PaggingImgPage = row0;
  game.PaggingImgPage1 = row1;

  GameObject* coins = layout.Node("coinUI", play, kTopRight, {-60.0f, -80.0f}, {360.0f, 90.0f}, {1.0f, 1.0f});
  ui.coinUI = coins;
  layout.Picture("CoinIcon", coins, "icon_coin", {1.0f, 0.5f}, {-45.0f, 0.0f}, {80.0f, 80.0f});
  ui.coinsTxt = layout.Label("coinsTxt", coins, "0", 60.0f, {0.0f, 0.5f}, {130.0f, 0.0f}, {260.0f, 90.0f}, kGold,
                             Alignment::MiddleRight);

  // The pause control in the corner; a press on it is no throw.
  layout.Button("PauseBtn", play, "button_round", "icon_pause", kTopLeft, {110.0f, -125.0f}, {130.0f, 130.0f}, ui,
                [] {
                  if (PauseMenu* pause = PauseMenu::Instance()) pause->Pause();
                },
                {72.0f, 72.0f});

  GameObject* bossRays =
      &layout.Rays("RaysbossFight", play, kTop, {0.0f, -170.0f}, {900.0f, 900.0f}, {1.0f, 0.35f, 0.25f, 0.22f})
           ->gameObject();
  ui.RaysbossFight = bossRays;
  GameObject* banner =
      &layout.Picture("bossFightUI", play, "boss_banner", kTop, {0.0f, -160.0f}, {760.0f, 190.0f})->gameObject();
  ui.bossFightUI = banner;
  ui.bossNameTxt = layout.Label("bossNameTxt", banner, TrMark("BOSS FIGHT"), 70.0f, kCentre, {0.0f, 4.0f}, {700.0f, 120.0f});
  bossRays->SetActive(false);
  banner->SetActive(false);

  // The knives still to throw, one picture each, stacked at the lower left up to the pause
  // control; a long stack is drawn smaller to fit.
  GameObject* counter = layout.Node("knifeCountUI", play, kBottomLeft, {70.0f, 180.0f}, {70.0f, 0.0f}, {0.0f, 0.0f});
  auto* column = counter->GetComponent<engine::RectTransform>();
  column->anchorMax = {0.0f, 1.0f};
  column->SetOffsetMax({140.0f, -230.0f});
  auto* stack = counter->AddComponent<engine::VerticalLayoutGroup>();
  stack->shrinkToFit = true;
  stack->spacing = 14.0f;
  stack->childAlignment = Alignment::LowerCenter;
  ui.knifeCountUI = counter;
  auto* rt = counterTemplate.AddComponent<engine::RectTransform>();
  rt->sizeDelta = {40.0f, 120.0f};
  auto* image = counterTemplate.AddComponent<engine::Image>();
  image->sprite = layout.content().Sprite("icon_knife_counter");
  image->preserveAspect = true;
  image->raycastTarget = false;
  // High contrast rings each knife still to throw (and each thrown one) in gold.
  image->contrastOutline = layout.content().Sprite("icon_knife_counter_outline");
  image->contrastColor = kGold;
}

void BuildGameOverScreen(Layout& layout, GameObject* canvas, UIManagerKnife& ui) {
  GameObject* screen = layout.Fill("gameOverUI", canvas);
  ui.gameOverUI = screen;
  layout.Fill("Shade", screen)->AddComponent<engine::Image>()->color = kShade;
  GameObject* over = layout.Fill("Content", screen);
  FitToSafeArea(*over);

  GameObject* coins = layout.Node("GameOverCoins", over, kTopRight, {-60.0f, -80.0f}, {360.0f, 90.0f}, {1.0f, 1.0f});
  layout.Picture("CoinIcon", coins, "icon_coin", {1.0f, 0.5f}, {-45.0f, 0.0f}, {80.0f, 80.0f});
  ui.coinsTxt2 = layout.Label("coinsTxt2", coins, "0", 60.0f, {0.0f, 0.5f}, {130.0f, 0.0f}, {260.0f, 90.0f}, kGold,
                              Alignment::MiddleRight);
  ui.stateTxt1 = layout.Label("stateTxt1", over, "Stage 1", 96.0f, kTop, {0.0f, -420.0f}, {900.0f, 140.0f});
  layout.Label("BestLabel", over, TrMark("BEST STAGE"), 48.0f, kTop, {0.0f, -600.0f}, {700.0f, 70.0f}, kSoft);
  ui.highestStateTxt =
      layout.Label("highestStateTxt", over, "0", 120.0f, kTop, {0.0f, -720.0f}, {700.0f, 160.0f}, kGold);

  engine::Button* restart = layout.Button("restartBtn", over, "button_primary", "icon_restart", kBottom, {0.0f, 720.0f},
                                          {600.0f, 170.0f}, ui, [&ui] { ui.RestartBtn(0.1f); }, {100.0f, 100.0f});
  ui.restartBtn = &restart->gameObject();
  layout.FocusAfterPlay(over, restart);
  layout.Button("BackTo_HomePage", over, "button_round", "icon_home", kBottom, {-330.0f, 460.0f}, {170.0f, 170.0f}, ui,
                [&ui] { ui.BackTo_HomePage(); });
  ui.giftBtnGameOverPlace = layout.Node("GiftPlace", over, kBottom, {0.0f, 460.0f}, {400.0f, 150.0f});

  // The share control: the store link goes out through the platform's sharer.
  GameObject* share = layout.Node("shareBtn", over, kBottom, {330.0f, 460.0f}, {170.0f, 170.0f});
  share->SetActive(false);
  ui.shareBtn = share;
  GameObject* shareObject = layout.Node("shareImage", over, kBottom, {330.0f, 460.0f}, {170.0f, 170.0f});
  auto* shareIcon = shareObject->AddComponent<engine::RawImage>();
  shareIcon->sprite = layout.content().Sprite("button_round");
  layout.Picture("Icon", shareObject, "icon_share", kCentre, {}, {96.0f, 96.0f});
  auto* shareButton = shareObject->AddComponent<engine::Button>();
  engine::Handle<UIManagerKnife> screens = &ui;
  shareButton->onClick.AddListener([screens] {
    UIManagerKnife* manager = screens.Get();
    if (!manager) return;
    manager->PlayButtonSound();
    if (auto* sharing = manager->gameObject().GetComponent<ShareImage>()) sharing->ShareGame();
  });
  ui.shareImage = shareIcon;
  screen->SetActive(false);
}

// The pause overlay: go on, go home, and the two sound switches.
void BuildPauseMenu(Layout& layout, GameObject* canvas, UIManagerKnife& ui) {
  GameObject* holder = layout.Fill("PauseMenu", canvas);
  auto* pause = holder->AddComponent<PauseMenu>();
  GameObject* panel = layout.Modal("pausePage", holder, {860.0f, 980.0f});
  layout.Label("PauseTitle", panel, TrMark("PAUSED"), 80.0f, kTop, {0.0f, -120.0f}, {700.0f, 110.0f}, kGold);
  engine::Handle<PauseMenu> menu = pause;
  engine::Button* resume =
      layout.Button("ResumeBtn", panel, "button_primary", "icon_play", kTop, {0.0f, -300.0f}, {560.0f, 160.0f}, ui,
                    [menu] {
                      if (PauseMenu* p = menu.Get()) p->Resume();
                    },
                    {90.0f, 90.0f});
  layout.Button("PauseHomeBtn", panel, "button_secondary", "icon_home", kTop, {0.0f, -500.0f}, {560.0f, 160.0f}, ui,
                [menu] {
                  if (PauseMenu* p = menu.Get()) p->Home();
                },
                {90.0f, 90.0f});
  engine::Button* sound = layout.Button("PauseSound", panel, "button_round", "", kBottom, {-120.0f, 150.0f},
                                        {170.0f, 170.0f}, ui, [&ui] { ui.ToggleSound(); });
  pause->soundOnIcon =
      &layout.Picture("On", &sound->gameObject(), "icon_sound_on", kCentre, {}, {96.0f, 96.0f})->gameObject();
  pause->soundOffIcon =
      &layout.Picture("Off", &sound->gameObject(), "icon_sound_off", kCentre, {}, {96.0f, 96.0f})->gameObject();
  engine::Button* music = layout.Button("PauseMusic", panel, "button_round", "", kBottom, {120.0f, 150.0f},
                                        {170.0f, 170.0f}, ui, [&ui] { ui.ToggleMusic(); });
  pause->musicOnIcon =
      &layout.Picture("On", &music->gameObject(), "icon_music_on", kCentre, {}, {96.0f, 96.0f})->gameObject();
  pause->musicOffIcon =
      &layout.Picture("Off", &music->gameObject(), "icon_music_off", kCentre, {}, {96.0f, 96.0f})->gameObject();
  GameObject* page = panel->parent();
  layout.Focus(page, resume, resume);
  page->SetActive(false);
  pause->pausePage = page;
}

// The revive offer: inside the play screen, so it goes away with it when the game-over screen
// comes after the countdown ran out.
void BuildReviveScreen(Layout& layout, GameObject* play, UIManagerKnife& ui) {
  GameObject* revive = layout.Fill("reviveUI", play);
  revive->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.72f};
  GameObject* content = layout.Fill("ReviveContent", revive);
  FitToSafeArea(*content);
  // Laid out from the middle, over the ring, so that a short safe area keeps it off the ring.
  // As wide as the room between the close control and its mirror, so a long word shrinks there.
  layout.Label("ReviveTitle", content, TrMark("CONTINUE?"), 110.0f, kCentre, {0.0f, 465.0f}, {700.0f, 150.0f}, kGold);
  layout.Picture("ReviveRingTrack", content, "revive_ring", kCentre, {0.0f, 160.0f}, {420.0f, 420.0f},
                 {1.0f, 1.0f, 1.0f, 0.15f});
  engine::Image* ring =
      layout.Picture("reviveCoverImg", content, "revive_ring", kCentre, {0.0f, 160.0f}, {420.0f, 420.0f});
  ring->type = engine::Image::Type::Filled;
  ring->fillMethod = engine::Image::FillMethod::Radial360;
  ui.reviveCoverImg = ring;
  ui.txtTimer = layout.Label("txtTimer", content, "5", 170.0f, kCentre, {0.0f, 160.0f}, {300.0f, 220.0f});

  engine::Button* watch = layout.Button("ReviveBtn", content, "button_primary", "", kCentre, {0.0f, -260.0f},
                                        {640.0f, 180.0f}, ui, [&ui] { ui.ReviveBtn(); });
  layout.Picture("Icon", &watch->gameObject(), "icon_video", {0.0f, 0.5f}, {110.0f, 4.0f}, {100.0f, 100.0f});
  layout.Label("ReviveLabel", &watch->gameObject(), TrMark("REVIVE"), 72.0f, kCentre, {50.0f, 0.0f}, {400.0f, 140.0f});
  engine::Button* noThanks = layout.Button("NoThanksBtn", content, "button_secondary", "", kCentre, {0.0f, -480.0f},
                                           {460.0f, 130.0f}, ui, [&ui] { ui.NoThanksBtn_Clicked(); });
  layout.Label("NoThanksLabel", &noThanks->gameObject(), TrMark("NO THANKS"), 52.0f, kCentre, {}, {420.0f, 110.0f}, kSoft);
  // The close control where the pause control lies under the offer, clear of the coin counter.
  layout.Button("SkipBtn", content, "button_round", "icon_close", kTopLeft, {110.0f, -125.0f}, {130.0f, 130.0f}, ui,
                [&ui] { ui.SkipBtn(); }, {64.0f, 64.0f});
  layout.FocusAfterPlay(revive, watch, noThanks);

  // The tick of the countdown: a one-second clip that loops until the offer ends. It sits
  // beside the screens, so hiding the revive screen leaves it alone.
  auto* tick = GameObject::Create("countDownAudio", play->parent())->AddComponent<engine::AudioSource>();
  const GameSettings& s = *layout.content().settings;
  for (const auto& [name, recipe] : s.sounds)
    if (name == "tick") tick->SetClip(layout.content().sounds->Find(recipe));
  tick->SetLoop(true);
  tick->SetPlayOnAwake(false);
  ui.countDownAudio = tick;

  GameObject* noInternet = layout.Modal("NoInternetPanel", revive, {860.0f, 640.0f});
  layout.Label("NoInternetTitle", noInternet, TrMark("NO INTERNET"), 72.0f, kTop, {0.0f, -110.0f}, {760.0f, 100.0f}, kGold);
  layout.Label("NoInternetText", noInternet, TrMark("Connect to the internet\nto watch the video"), 46.0f, kCentre,
               {0.0f, 20.0f}, {760.0f, 160.0f});
  engine::Button* closeNoInternet =
      layout.Button("CloseNoInternetPopUp", noInternet, "button_primary", "icon_close", kBottom, {0.0f, 140.0f},
                    {420.0f, 150.0f}, ui, [&ui] { ui.CloseNoInternetPopUp(); }, {80.0f, 80.0f});
  layout.Focus(noInternet->parent(), closeNoInternet, closeNoInternet);
  AddPopUpTweens(*noInternet->parent(), "NoInternetPanelOpen", "NoInternetPanelClose");
  noInternet->parent()->SetActive(false);
  ui.NoInternetPanel = noInternet->parent();

  revive->SetActive(false);
  ui.reviveUI = revive;
}

}  // namespace

engine::Canvas& BuildScreens(const GameContent& content, GameManagerKnife& game, UIManagerKnife& ui,
                             GameObject& knifeCounterTemplate) {
  Layout layout(content);
  GameObject* canvas = GameObject::Create("Canvas");
  auto* screens = canvas->AddComponent<engine::Canvas>();

  BuildHomeScreen(layout, canvas, ui);
  BuildPlayScreen(layout, canvas, game, ui, knifeCounterTemplate);
  BuildReviveScreen(layout, ui.gameplayUI.Get(), ui);
  BuildGameOverScreen(layout, canvas, ui);

  // The amount of a daily gift, over its coins while every screen is hidden.
  engine::Text* amount = layout.Label("giftAmountTxt", canvas, "+0", 150.0f, kCentre, {200.0f, 560.0f},
                                      {440.0f, 200.0f}, kGold, Alignment::MiddleLeft);
  layout.Picture("CoinIcon", &amount->gameObject(), "icon_coin", {0.0f, 0.5f}, {-85.0f, 0.0f}, {130.0f, 130.0f});
  auto* amountTweens = amount->gameObject().AddComponent<engine::TweenEvents>();
  amountTweens->Add({.name = "GiftAmountShow",
                     .kind = engine::TweenEvent::Kind::Scale,
                     .from = {0.3f, 0.3f},
                     .to = {1.0f, 1.0f},
                     .duration = 0.35f,
                     .ease = engine::Ease::OutBack,
                     .delay = 0.4f});
  amount->gameObject().SetActive(false);
  ui.giftAmountTxt = amount;

  // The cover of the fades, over every screen. A stage that follows another starts covered (the
  // last one ended covered) and fades in; the home screen starts clear. It only darkens: a press
  // goes through it to the button under it (the pause control in a stage's first second).
  GameObject* cover = layout.Fill("gameplayPanel", canvas);
  auto* panel = cover->AddComponent<engine::Image>();
  const bool covered = GameManagerKnife::IsRestart();
  panel->color = {0.05f, 0.04f, 0.09f, covered ? 1.0f : 0.0f};
  panel->raycastTarget = false;
  cover->SetActive(covered);
  ui.gameplayPanel = panel;
  // The pause overlay over the cover, so a round paused while it fades shows its page clear.
  BuildPauseMenu(layout, canvas, ui);

  // Short messages over everything: the rating's two answers and the sharer's notice. The
  // rating's stand under the rating and settings panels and over the home screen's bottom row;
  // the sharer's between the game-over screen's buttons and the banner. (Heights from the bottom
  // of the safe area, which the short ones leave little room in.)
  auto* rating = canvas->GetComponent<Setting>();
  GameObject* notices = layout.Fill("Notices", canvas);
  FitToSafeArea(*notices);
  auto toast = [&](const std::string& name, std::string_view text, float height) {
    GameObject* pill = layout.Node(name, notices, kBottom, {0.0f, height}, {860.0f, 100.0f});
    auto* back = pill->AddComponent<engine::Image>();
    back->sprite = content.Sprite("button_secondary");
    back->raycastTarget = false;
    engine::Text* label = layout.Label("Text", pill, text, 44.0f, kCentre, {}, {820.0f, 90.0f});
    pill->SetActive(false);
    return label;
  };
  if (rating) {
    rating->feedbacks = toast("feedbacks", TrMark("Choose your stars first"), 410.0f)->gameObject().parent();
    rating->feedbacks1 = toast("feedbacks1", TrMark("Thank you for your rating!"), 410.0f)->gameObject().parent();
  }
  auto* sharing = ui.gameObject().AddComponent<ShareImage>();
  sharing->body = content.settings->storeLink;
  engine::Text* notice = toast("ShareNotice", "", 262.0f);
  sharing->notice = notice;
  sharing->noticePanel = notice->gameObject().parent();
  return *screens;
}

void BuildReminderConsent(const GameContent& content) {
  Layout layout(content);
  GameObject* canvasObject = GameObject::Create("ReminderConsent");
  // Over the game's screens, under the notification's own pop-up and a house ad.
  canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 19000;
  auto* consent = canvasObject->AddComponent<ReminderConsent>();
  GameObject* panel = layout.Modal("ReminderConsentPanel", canvasObject, {900.0f, 820.0f});
  layout.Picture("ReminderIcon", panel, "icon_reminder", kTop, {0.0f, -130.0f}, {150.0f, 150.0f});
  layout.Label("ReminderTitle", panel, TrMark("REMIND YOU?"), 68.0f, kTop, {0.0f, -260.0f}, {820.0f, 100.0f}, kGold);
  layout.Label("ReminderText", panel,
               TrMark("May the game remind you to come\nback now and then? You can turn\nthis off in the settings."), 40.0f,
               kCentre, {0.0f, -20.0f}, {820.0f, 200.0f});
  const auto answer = [](bool allowed) {
    return [allowed] {
      if (auto* sounds = knifeByTolvrin::SoundManager::Instance()) sounds->PlaySound(sounds->button, true, 1.0f);
      ReminderConsent::Set(allowed);
    };
  };
  const auto button = [&](const char* name, const char* background, const char* text, float x, bool allowed) {
    GameObject* object = layout.Node(name, panel, kBottom, {x, 150.0f}, {360.0f, 140.0f});
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = content.Sprite(background);
    image->preserveAspect = true;
    auto* b = object->AddComponent<engine::Button>();
    b->onClick.AddListener(answer(allowed));
    layout.Label("Label", object, text, 48.0f, kCentre, {}, {340.0f, 120.0f});
    return b;
  };
  engine::Button* yes = button("RemindersYesBtn", "button_primary", TrMark("YES"), -200.0f, true);
  engine::Button* no = button("RemindersNoBtn", "button_secondary", TrMark("NO THANKS"), 200.0f, false);
  layout.Focus(panel->parent(), yes, no);
  AddPopUpTweens(*panel->parent(), ReminderConsent::kOpenTween, ReminderConsent::kCloseTween);
  panel->parent()->SetActive(false);
  consent->panel = panel->parent();
}

void BuildNotificationPopUp(const GameContent& content) {
  Layout layout(content);
  GameObject* canvasObject = GameObject::Create("NotificationPopUp");
  // Over the game's screens (the cover of a fade and the pause overlay too), under a house ad.
  canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 20000;
  auto* popUp = canvasObject->AddComponent<NotificationPopUp>();
  GameObject* panel = layout.Modal("NotificationPanel", canvasObject, {900.0f, 720.0f});
  layout.Picture("NotificationIcon", panel, "icon_reminder", kTop, {0.0f, -130.0f}, {150.0f, 150.0f});
  popUp->text = layout.Label("NotificationText", panel, "", 42.0f, kCentre, {0.0f, 10.0f}, {820.0f, 260.0f});
  GameObject* closeObject = layout.Node("CloseNotificationPanel", panel, kBottom, {0.0f, 140.0f}, {420.0f, 150.0f});
  auto* closeImage = closeObject->AddComponent<engine::Image>();
  closeImage->sprite = content.Sprite("button_primary");
  closeImage->preserveAspect = true;
  layout.Picture("Icon", closeObject, "icon_close", kCentre, {}, {80.0f, 80.0f});
  auto* close = closeObject->AddComponent<engine::Button>();
  engine::Handle<NotificationPopUp> owner = popUp;
  close->onClick.AddListener([owner] {
    if (auto* sounds = knifeByTolvrin::SoundManager::Instance()) sounds->PlaySound(sounds->button, true, 1.0f);
    if (NotificationPopUp* p = owner.Get()) p->Close();
  });
  layout.Focus(panel->parent(), close, close);
  AddPopUpTweens(*panel->parent(), NotificationPopUp::kOpenTween, NotificationPopUp::kCloseTween);
  panel->parent()->SetActive(false);
  popUp->panel = panel->parent();
}
