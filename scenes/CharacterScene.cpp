#include "scenes/CharacterScene.h"

#include <functional>
#include <string>

#include "economy/CharacterHandler.h"
#include "economy/CharacterManager.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FocusScope.h"
#include "platform/gui/Image.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectMask2D.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Translate.h"
#include "platform/render/Camera.h"
#include "platform/render/LayoutScreen.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/Bursts.h"
#include "scenes/GameContent.h"
#include "scenes/KnifeGameScene.h"
#include "scenes/ScreenParts.h"
#include "ui/SafeArea.h"

using engine::Alignment;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

using screen_parts::AddPopUpTweens;
using screen_parts::Fill;
using screen_parts::kBottom;
using screen_parts::kCentre;
using screen_parts::kGold;
using screen_parts::kLeft;
using screen_parts::kRight;
using screen_parts::kTop;
using screen_parts::kTopLeft;
using screen_parts::kTopRight;
using screen_parts::kWhite;
using screen_parts::Label;
using engine::TrMark;
using screen_parts::Node;
using screen_parts::Picture;

constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.6f};

// The grid: four tiles across, each the collection tile's proportions.
constexpr Vec2 kTileSize{200.0f, 266.0f};
constexpr Vec2 kTileSpacing{28.0f, 28.0f};
constexpr int kColumns = 4;

// The screen's column, from the top of the safe area down (canvas units): the top bar, the
// preview of the knife on the play field, its name and its row, then the shelf down to the
// banner's strip at the bottom. The shelf takes what a notch or a system bar leaves.
constexpr float kPreviewMiddle = 465.0f;  // the preview's band is 195 .. 735
constexpr float kNameMiddle = 795.0f;
constexpr float kRowMiddle = 915.0f;
constexpr float kShelfTop = 1000.0f;
constexpr float kShelfBottom = 190.0f;  // above the bottom edge: clear of the banner
// How tall the knife is in the preview (world units).
constexpr float kPreviewHeight = 2.75f;
// Where the preview stands before the scene knows its screen.
constexpr Vec2 kPreviewCentre{0.0f, 2.5f};

enum SortingOrder : int { kBackdrop = -100, kRays = -10, kPreview = 10, kSparkles = 20 };

// A button with a background picture and an optional icon; a press runs `action` on the
// screen's handler, if it still exists.
engine::Button* Button(const GameContent& content, const std::string& name, GameObject* parent,
                       const std::string& background, const std::string& icon, Vec2 anchor, Vec2 pos, Vec2 size,
                       CharacterHandler& handler, std::function<void(CharacterHandler&)> action, Vec2 iconSize = {}) {
  GameObject* object = Node(name, parent, anchor, pos, size);
  auto* image = object->AddComponent<engine::Image>();
  image->sprite = content.Sprite(background);
  image->preserveAspect = true;
  if (!icon.empty()) {
    const Vec2 inner = iconSize.x > 0.0f ? iconSize : Vec2{size.y * 0.55f, size.y * 0.55f};
    Picture(content, "Icon", object, icon, kCentre, {}, inner);
  }
  auto* button = object->AddComponent<engine::Button>();
  engine::Handle<CharacterHandler> screen = &handler;
  button->onClick.AddListener([screen, action = std::move(action)] {
    if (CharacterHandler* h = screen.Get()) action(*h);
  });
  return button;
}

// A pop-up: a dimmed cover over the whole screen that takes every press, a panel in the
// middle with a title and a message, and a close button. Opened by `open`, closed by `close`
// (which hides it at its end). Returns the cover.
GameObject* PopUp(const GameContent& content, GameObject* parent, const std::string& name, std::string_view title,
                  std::string_view message, const std::string& icon, const std::string& open, const std::string& close,
                  CharacterHandler& handler, std::function<void(CharacterHandler&)> closeAction) {
  GameObject* cover = Fill(name, parent);
  cover->AddComponent<engine::Image>()->color = kShade;
  GameObject* panel = Node("Panel", cover, kCentre, {0.0f, 40.0f}, {860.0f, 860.0f});
  panel->AddComponent<engine::Image>()->sprite = content.Sprite("panel");
  Label("Title", panel, title, 64.0f, kTop, {0.0f, -120.0f}, {760.0f, 100.0f}, kGold);
  Picture(content, "Icon", panel, icon, kCentre, {0.0f, 100.0f}, {180.0f, 180.0f});
  Label("Message", panel, message, 40.0f, kCentre, {0.0f, -90.0f}, {720.0f, 140.0f});
  engine::Button* closeButton = Button(content, name + "Close", panel, "button_primary", "icon_close", kBottom,
                                       {0.0f, 150.0f}, {420.0f, 150.0f}, handler,
                                       [closeAction = std::move(closeAction)](CharacterHandler& h) {
                                         h.PlayButtonSound();
                                         closeAction(h);
                                       },
                                       {80.0f, 80.0f});
  auto* focus = cover->AddComponent<engine::FocusScope>();
  focus->firstFocus = closeButton;
  focus->cancel = closeButton;
  focus->ring = content.Sprite("focus_ring");
  AddPopUpTweens(*cover, open, close);
  cover->SetActive(false);
  return cover;
}

engine::Camera& BuildPlayField(const GameContent& content, CharacterHandler& handler) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 5.0f;
  camera->keepWidthBelowAspect = engine::kReferenceAspect;
  camera->backgroundColor = {0.09f, 0.08f, 0.14f, 1.0f};
  GameObject* backdrop = GameObject::Create("Backdrop");
  auto* back = backdrop->AddComponent<engine::SpriteRenderer>();
  back->sprite = content.Sprite("backdrop");
  back->sortingOrder = kBackdrop;
  PlaceBackdrop(*backdrop, camera->ViewportToWorldPoint({0.5f, 0.0f, 0.0f}).y, 1.0f);

  GameObject* rays = GameObject::Create("raysObject");
  rays->transform().SetPosition({kPreviewCentre.x, kPreviewCentre.y, 0.0f});
  rays->transform().SetLocalScale({1.25f, 1.25f, 1.0f});
  auto* raysSprite = rays->AddComponent<engine::SpriteRenderer>();
  raysSprite->sprite = content.Sprite("rays");
  raysSprite->color = {1.0f, 0.85f, 0.5f, 0.3f};
  raysSprite->sortingOrder = kRays;
  handler.raysObject = rays;

  // The knife stands upright in the middle of the rays whatever its pivot: the object is placed
  // where the pivot of a centred picture falls, each time the picture changes (see the handler).
  GameObject* preview = GameObject::Create("selectedKnife");
  const engine::Sprite* first = content.Sprite(content.knives.front().sprite);
  const float scale = first ? kPreviewHeight / first->WorldSize().y : 1.0f;
  preview->transform().SetLocalScale({scale, scale, 1.0f});
  preview->transform().SetPosition({kPreviewCentre.x, kPreviewCentre.y, 0.0f});
  auto* sprite = preview->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = first;
  sprite->sortingOrder = kPreview;
  handler.selectedKnife = sprite;
  handler.previewCentre = kPreviewCentre;

  GameObject* sparkles = GameObject::Create("unlockedParticle");
  sparkles->transform().SetPosition({kPreviewCentre.x, kPreviewCentre.y, 0.0f});
  handler.unlockedParticle = AddBurst(*sparkles, content,
                                      {.sprite = "particle_sparkle",
                                       .duration = 0.8f,
                                       .startLifetime = {0.6f, 1.1f},
                                       .startSpeed = {1.5f, 5.0f},
                                       .startSize = {0.14f, 0.34f},
                                       .angularVelocity = {-360.0f, 360.0f},
                                       .startColor = {1.0f, 0.9f, 0.45f, 1.0f},
                                       .endColor = {1.0f, 0.6f, 0.2f, 0.0f},
                                       .endSize = 0.3f,
                                       .gravity = {0.0f, -2.0f},
                                       .bursts = {{0.0f, 36}, {0.15f, 20}},
                                       .shapeRadius = 0.5f,
                                       .blend = engine::BlendMode::Additive,
                                       .maxParticles = 64},
                                      kSparkles);
  return *camera;
}

void BuildTopBar(const GameContent& content, GameObject* screen, CharacterHandler& handler) {
  Button(content, "BackBtn", screen, "button_round", "icon_back", kTopLeft, {120.0f, -120.0f}, {150.0f, 150.0f},
         handler, [](CharacterHandler& h) { h.BackBtn(); });
  Label("Title", screen, TrMark("KNIVES"), 80.0f, kTop, {0.0f, -120.0f}, {520.0f, 110.0f}, kWhite);

  GameObject* coins = Node("TotalCoins", screen, kTopRight, {-60.0f, -80.0f}, {360.0f, 90.0f}, {1.0f, 1.0f});
  Picture(content, "CoinIcon", coins, "icon_coin", kRight, {-45.0f, 0.0f}, {80.0f, 80.0f});
  handler.totalCoinTxt =
      Label("totalCoinTxt", coins, "0", 60.0f, kLeft, {130.0f, 0.0f}, {260.0f, 90.0f}, kGold, Alignment::MiddleRight);

  // The watch-video button: a video for 100 coins.
  engine::Button* video = Button(content, "watchVideoBtn", screen, "button_secondary", "", kTopRight,
                                 {-190.0f, -230.0f}, {300.0f, 100.0f}, handler, [](CharacterHandler& h) {
                                   h.PlayButtonSound();
                                   h.watchVideoForFreeCoin();
                                 });
  Picture(content, "VideoIcon", &video->gameObject(), "icon_video", kLeft, {60.0f, 0.0f}, {64.0f, 64.0f});
  handler.watchVideoTxt =
      Label("VideoLabel", &video->gameObject(), "+100", 46.0f, kCentre, {30.0f, 0.0f}, {180.0f, 80.0f}, kGold);
  handler.watchVideoBtn = &video->gameObject();
}

void BuildCurrentKnife(const GameContent& content, GameObject* screen, CharacterHandler& handler) {
  handler.knifeNameTxt = Label("knifeNameTxt", screen, "", 70.0f, kTop, {0.0f, -kNameMiddle}, {900.0f, 100.0f}, kGold);

  // The row under the name: the knife lying down, its price, the buy/select button.
  GameObject* row = Node("CurrentKnife", screen, kTop, {0.0f, -kRowMiddle}, {920.0f, 130.0f});
  engine::Image* second =
      Picture(content, "selectedKnifeMy", row, content.knives.front().sprite, kLeft, {110.0f, 0.0f}, {50.0f, 200.0f});
  second->gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
  handler.selectedKnifeMy = second;

  GameObject* price = Node("characterPriceUI", row, kCentre, {-70.0f, 0.0f}, {300.0f, 100.0f});
  engine::Image* coin = Picture(content, "PriceCoin", price, "icon_coin", kLeft, {40.0f, 0.0f}, {72.0f, 72.0f});
  handler.priceCoinIcon = &coin->gameObject();
  handler.characterPriceTxt = Label("characterPriceTxt", price, "", 60.0f, kLeft, {190.0f, 0.0f}, {220.0f, 90.0f},
                                    kGold, Alignment::MiddleLeft);
  handler.characterPriceUI = price;
  coin->gameObject().SetActive(false);

  engine::Button* unlock = Button(content, "unlockBtn", row, "button_primary", "", kRight, {-180.0f, 0.0f},
                                  {340.0f, 120.0f}, handler, [](CharacterHandler& h) { h.UnlockBtn(); });
  handler.buyText = Label("buyText", &unlock->gameObject(), TrMark("Select"), 56.0f, kCentre, {}, {320.0f, 100.0f});
  handler.unlockBtn = &unlock->gameObject();
}

void BuildGrid(const GameContent& content, GameObject* screen, CharacterHandler& handler) {
  // The grid's window: a rounded panel the tiles scroll in, cut off at its edges.
  GameObject* frame = Node("Shelf", screen, kBottom, {0.0f, kShelfBottom}, {1000.0f, 0.0f}, {0.5f, 0.0f});
  auto* frameRect = frame->GetComponent<engine::RectTransform>();
  frameRect->anchorMax = kTop;
  frameRect->SetOffsetMax({500.0f, -kShelfTop});
  auto* shelf = frame->AddComponent<engine::Image>();
  shelf->sprite = content.Sprite("panel");
  shelf->color = {1.0f, 1.0f, 1.0f, 0.55f};
  shelf->raycastTarget = false;
  GameObject* window = Fill("Characters", frame);
  auto* windowRect = window->GetComponent<engine::RectTransform>();
  windowRect->SetOffsetMin({20.0f, 20.0f});
  windowRect->SetOffsetMax({-20.0f, -20.0f});
  window->AddComponent<engine::RectMask2D>();
  auto* catcher = window->AddComponent<engine::Image>();
  catcher->color = {0.0f, 0.0f, 0.0f, 0.0f};  // takes presses between the tiles, so a drag starts there too
  auto* scroll = window->AddComponent<engine::ScrollRect>();

  GameObject* grid = GameObject::Create("contentGrid", window);
  auto* rt = grid->AddComponent<engine::RectTransform>();
  rt->anchorMin = {0.0f, 1.0f};
  rt->anchorMax = {1.0f, 1.0f};
  rt->pivot = {0.5f, 1.0f};
  rt->sizeDelta = {0.0f, 0.0f};
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = kTileSize;
  layout->spacing = kTileSpacing;
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = kColumns;
  layout->childAlignment = Alignment::UpperCenter;
  layout->padding = {0.0f, 0.0f, 24.0f, 24.0f};
  grid->ReserveChildren(content.knives.size());
  scroll->content = rt;
  handler.contentGrid = grid;
}

// Puts the preview, its rays and its sparkles in the preview's band of the column, under the top
// bar of the safe area at hand.
void PlacePreview(const engine::Canvas& canvas, const engine::Camera& camera, CharacterHandler& handler) {
  const Vec2 screenSize = engine::Camera::ScreenSize();
  const engine::Screen& device = engine::Device::screen();
  const engine::PixelRect safe = device.SafeArea();
  const float notch =
      device.Height() > 0
          ? (1.0f - static_cast<float>(safe.y + safe.height) / static_cast<float>(device.Height())) * screenSize.y
          : 0.0f;
  const float y = notch + kPreviewMiddle * canvas.ScaleFactorFor(screenSize);
  const engine::Vec3 at = camera.ScreenToWorldPoint({screenSize.x * 0.5f, y, 0.0f});
  const Vec2 centre{0.0f, at.y};
  handler.previewCentre = centre;
  // The preview knife itself is placed by the handler whenever its picture changes.
  if (GameObject* rays = handler.raysObject.Get()) rays->transform().SetPosition({centre.x, centre.y, 0.0f});
  if (engine::ParticleSystem* sparkles = handler.unlockedParticle.Get())
    sparkles->transform().SetPosition({centre.x, centre.y, 0.0f});
}

}  // namespace

void BuildKnifeEntries(const GameContent& content, CharacterManager& manager, GameObject& parent) {
  for (std::size_t i = 0; i < content.knives.size(); ++i) {
    const KnifeEntrySettings& knife = content.knives[i];
    GameObject* entry = GameObject::Create("Knife" + std::to_string(i), &parent);
    auto* rt = entry->AddComponent<engine::RectTransform>();
    rt->sizeDelta = kTileSize;
    auto* tile = entry->AddComponent<engine::Image>();
    tile->sprite = content.Sprite("collection_tile");
    entry->AddComponent<engine::Button>();
    // The first child carries the knife's picture.
    GameObject* picture = Node("Picture", entry, kCentre, {0.0f, 22.0f}, {50.0f, 200.0f});
    auto* image = picture->AddComponent<engine::Image>();
    image->sprite = content.Sprite(knife.sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    GameObject* price = Node("Price", entry, kBottom, {0.0f, 30.0f}, {190.0f, 46.0f});
    engine::Image* coin = Picture(content, "appleimage", price, "icon_coin", kLeft, {24.0f, 0.0f}, {40.0f, 40.0f});
    engine::Text* text = Label("txt", price, "", 34.0f, kCentre, {14.0f, 0.0f}, {150.0f, 46.0f}, kWhite);
    auto* info = entry->AddComponent<CharacterInfo>();
    info->characterName = knife.characterName;
    info->characterPrice = knife.characterPrice;
    info->isFree = knife.isFree;
    // The list's own record is the screen's current entry until the player picks a tile, so it
    // carries its place in the list as the grid's copies do.
    info->characterSequenceNumber = static_cast<int>(i);
    info->txt = text;
    info->appleimage = &coin->gameObject();
    entry->SetActive(false);
    manager.characters.push_back(entry);
  }
}

void BuildCharacterScene(const GameContent& content) {
  BuildPersistentManagers(content);
  BuildAdvertising(content);  // the video that pays coins

  GameObject* handlerObject = GameObject::Create("CharacterHandler");
  auto* handler = handlerObject->AddComponent<CharacterHandler>();
  // A locked knife's preview blushes, so its colours still show before it is bought.
  handler->lockedColor = {1.0f, 0.5f, 0.5f, 1.0f};
  handler->tileSprite = content.Sprite("collection_tile");
  handler->selectedTileSprite = content.Sprite("collection_tile_selected");
  handler->videoCooldownSeconds = content.ads.coinVideoCooldown;
  const engine::Camera& camera = BuildPlayField(content, *handler);

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* screen = Fill("CharacterUI", canvas);
  screen->AddComponent<SafeArea>()->Panel = screen->GetComponent<engine::RectTransform>();
  BuildTopBar(content, screen, *handler);
  BuildCurrentKnife(content, screen, *handler);
  BuildGrid(content, screen, *handler);
  PlacePreview(*canvas->GetComponent<engine::Canvas>(), camera, *handler);
  // Keys and controllers: the buy / select button first, Escape goes back to the game.
  auto* focus = screen->AddComponent<engine::FocusScope>();
  if (GameObject* unlock = handler->unlockBtn.Get()) focus->firstFocus = unlock->GetComponent<engine::Button>();
  if (GameObject* back = screen->FindDescendant("BackBtn")) focus->cancel = back->GetComponent<engine::Button>();
  focus->ring = content.Sprite("focus_ring");

  handler->notEnoghCoinPopUp =
      PopUp(content, canvas, "notEnoghCoinPopUp", TrMark("NOT ENOUGH COINS"),
            TrMark("Take coins from the target, open\nthe daily gift or watch a video"), "icon_coin", "NotEnoughAppleOpen",
            "NotEnoughAppleClose", *handler, [](CharacterHandler& h) { h.CloseNotEnoughApple(); });
  handler->rewardCoinPopUp =
      PopUp(content, canvas, "rewardCoinPopUp", TrMark("FREE COINS"), TrMark("100 coins are yours!"), "icon_gift", "FreeCoinPanelOpen",
            "FreeCoinPanelClose", *handler, [](CharacterHandler& h) { h.CloseCoinRewardedPopUp(); });
  handler->NoInternetPanel =
      PopUp(content, canvas, "NoInternetPanel", TrMark("NO INTERNET"), TrMark("Videos need a connection.\nPlease try again later."),
            "icon_video", "NoInternetPanelOpen", "NoInternetPanelClose", *handler,
            [](CharacterHandler& h) { h.CloseNoInternetPopUp(); });
}
