// ui_preview: lays out a sample screen of UI widgets (pictures, texts with outline and shadow,
// a radial fill, layout groups, buttons in their looks, a faded pop-up) with the game's art and
// renders it through the software renderer to a PNG, so the widgets can be looked at without a
// window.
//
// Usage: ui_preview [OUT.png] [WIDTH HEIGHT [--reference]]
//   defaults /tmp/zuzod-ui-preview.png, 540 x 960 pixels laid out as 540 x 960; with
//   --reference the pixels show a 1080 x 1920 layout scaled down, as a small window does.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Startup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"
#include "platform/gui/UiOverlay.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "scenes/GameContent.h"

namespace {

using namespace engine;

GameObject* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  return CreateUiElement(name, parent, anchor, pos, size);
}

Image* Picture(GameObject* o, const SpriteLibrary& art, const char* sprite, bool keepAspect = true) {
  auto* image = o->AddComponent<Image>();
  image->sprite = art.Get(sprite);
  image->preserveAspect = keepAspect;
  return image;
}

Text* Label(GameObject* o, const char* text, float size, Alignment alignment = Alignment::MiddleCenter) {
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = alignment;
  t->outlineWidth = 3.0f;
  t->shadowOffset = {0.0f, -6.0f};
  return t;
}

void Build(const SpriteLibrary& art) {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  GameObject* backdrop = GameObject::Create("backdrop", root);
  backdrop->AddComponent<RectTransform>()->Stretch();
  Picture(backdrop, art, "backdrop", false);

  // Title with turning rays behind it.
  GameObject* rays = Element("rays", root, {0.5f, 0.5f}, {0, 520}, {1100, 1100});
  Picture(rays, art, "rays")->color = {1, 1, 1, 0.35f};
  rays->transform().SetLocalEulerAngles({0, 0, 15});
  Picture(Element("logo", root, {0.5f, 0.5f}, {0, 560}, {900, 380}), art, "logo");

  // Top bar: stage on the left, coins on the right.
  Label(Element("stateTxt", root, {0, 1}, {260, -90}, {440, 100}), "Stage 12", 64, Alignment::MiddleLeft);
  GameObject* coins = Element("coinUI", root, {1, 1}, {-200, -90}, {320, 100});
  auto* row = coins->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 16;
  row->childAlignment = Alignment::MiddleRight;
  Label(Element("coinsTxt", coins, {0, 0}, {}, {180, 90}), "1250", 64, Alignment::MiddleRight);
  Picture(Element("coinIcon", coins, {0, 0}, {}, {84, 84}), art, "icon_coin");

  // Knife counter: a column of icons, the first three thrown.
  GameObject* counter = Element("knifeCountUI", root, {0, 0}, {90, 900}, {60, 700});
  auto* column = counter->AddComponent<VerticalLayoutGroup>();
  column->spacing = 14;
  column->childAlignment = Alignment::LowerCenter;
  for (int i = 0; i < 7; ++i) {
    Image* icon = Picture(Element("knife", counter, {0, 0}, {}, {40, 86}), art, "icon_knife_counter");
    if (i < 3) icon->color = {0.25f, 0.25f, 0.3f, 1.0f};
  }

  // Revive countdown ring at two-thirds, with its number.
  GameObject* ring = Element("reviveCoverImg", root, {0.5f, 0.5f}, {0, 20}, {380, 380});
  Image* fill = Picture(ring, art, "revive_ring");
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = Image::RadialTop;
  fill->fillAmount = 0.66f;
  Label(Element("txtTimer", ring, {0.5f, 0.5f}, {}, {300, 300}), "3", 170);

  // Play button (one held down, to show the pressed look) and the row of round buttons.
  GameObject* play = Element("playBtn", root, {0.5f, 0}, {0, 520}, {600, 170});
  Picture(play, art, "button_primary", false);
  play->AddComponent<Button>();
  Label(Element("label", play, {0.5f, 0.5f}, {0, 6}, {560, 150}), "PLAY", 84);

  GameObject* bottom = Element("bottomBtns", root, {0.5f, 0}, {0, 250}, {1000, 200});
  auto* buttons = bottom->AddComponent<HorizontalLayoutGroup>();
  buttons->spacing = 40;
  buttons->childAlignment = Alignment::MiddleCenter;
  const char* icons[] = {"icon_settings", "icon_collection", "icon_gift", "icon_sound_on"};
  for (int i = 0; i < 4; ++i) {
    GameObject* b = Element(icons[i], bottom, {0, 0}, {}, {170, 170});
    Picture(b, art, i == 2 ? "button_round_primary" : "button_round");
    auto* button = b->AddComponent<Button>();
    if (i == 2) button->interactable = false;  // the gift while waiting: dimmed
    Picture(Element("icon", b, {0.5f, 0.5f}, {}, {96, 96}), art, icons[i]);
  }
  Label(Element("dailyRewardText", root, {0.5f, 0}, {0, 90}, {600, 120}), "Wait for\n1:59:59", 40);

  // A pop-up fading in over the bottom corner: a panel at 60 % opacity and 60 % size.
  GameObject* popup = Element("FreeCoinPanel", root, {1, 0}, {-180, 900}, {300, 360});
  popup->AddComponent<CanvasGroup>()->alpha = 0.6f;
  popup->transform().SetLocalScale({0.6f, 0.6f, 1.0f});
  popup->transform().SetLocalEulerAngles({0, 0, -8});
  Picture(popup, art, "panel", false);
  Label(Element("title", popup, {0.5f, 1}, {0, -80}, {280, 100}), "FREE", 72);
  Image* cover = Element("gameplayPanel", root, {0.5f, 0.5f}, {0, 0}, {1080, 1920})->AddComponent<Image>();
  cover->color = {0, 0, 0, 0.0f};  // the fade cover, transparent
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "/tmp/zuzod-ui-preview.png";
  const int w = argc > 3 ? std::atoi(argv[2]) : 540;
  const int h = argc > 3 ? std::atoi(argv[3]) : 960;

  Engine eng{MakeStandInServices()};
  const bool reference = argc > 4 && std::string(argv[4]) == "--reference";
  auto device = SdlRenderDevice::CreateSoftware(w, h, reference ? Vec2{1080.0f, 1920.0f} : Vec2{});
  if (!device) return 1;
  FrameRenderer renderer(eng, *device);
  UiOverlay overlay(renderer);
  SpriteLibrary art;
  try {
    art.Load(*device, (FindAssetsDirectory() / "art" / "manifest.json").string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
  Build(art);

  // Hold the play button down so its pressed look shows.
  eng.Step(1.0f / 60.0f);
  if (auto* play = Button::FindByName("playBtn")) {
    const auto corners = play->gameObject().GetComponent<RectTransform>()->ScreenBounds();
    eng.input().Queue({InputEvent::Kind::PointerDown, {corners.x + corners.w * 0.5f, corners.y + corners.h * 0.5f}});
  }
  eng.Step(1.0f / 60.0f);
  renderer.RequestScreenshot(out);
  eng.Step(1.0f / 60.0f);
  if (const std::string failure = renderer.TakeScreenshotError(); !failure.empty()) {
    std::fprintf(stderr, "ui_preview: %s\n", failure.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
