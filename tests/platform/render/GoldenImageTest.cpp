// Small scenes drawn through the software SDL device (no display) and checked by probing
// pixels whose colours follow from the art and the camera, with small tolerances for
// anti-aliasing. A failing test writes the picture it drew to build/.../render_output/.
//
// The test art (data/marker.svg) is 64 x 32: orange with a white circle (centre 16,16, radius
// 9) on the left and a blue triangle in the top right corner, so turns and mirrors show.

#include <SDL.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/StandInServices.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"

namespace {

using namespace engine;
using render_test::ColourNear;
using render_test::PixelAt;
using render_test::Rgb;

constexpr Color kBackdrop{0.1f, 0.1f, 0.15f, 1.0f};
constexpr Rgb kBackdropRgb{26, 26, 38};
constexpr Rgb kOrange{240, 160, 48};
constexpr Rgb kBlue{32, 64, 192};
constexpr Rgb kWhite{255, 255, 255};

// A software device of `width` x `height` pixels and a camera showing 32 pixels per world unit
// centred on the origin.
class SoftwareScene : public ::testing::Test {
 protected:
  void Build(int width, int height) {
    device = SdlRenderDevice::CreateSoftware(width, height);
    ASSERT_NE(device, nullptr);
    library.Load(*device, (render_test::DataDir() / "manifest.json").string(), 32.0f);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = static_cast<float>(height) / 64.0f;
    camera->backgroundColor = kBackdrop;
    renderer = std::make_unique<FrameRenderer>(engine, *device);
  }
  void TearDown() override {
    if (device) render_test::SavePictureIfFailed(device->surface());
  }
  SpriteRenderer* Marker(Vec2 at, float angle = 0.0f) {
    GameObject* o = GameObject::Create("marker");
    o->transform().SetPosition({at.x, at.y, 0.0f});
    o->transform().SetEulerAngles({0.0f, 0.0f, angle});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = library.Get("marker");
    return r;
  }
  Rgb At(int x, int y) { return PixelAt(device->surface(), x, y); }

  Engine engine{engine::MakeStandInServices()};
  std::unique_ptr<SdlRenderDevice> device;
  SpriteLibrary library;
  std::unique_ptr<FrameRenderer> renderer;
};

// A filled bar and a line of text over the world, as the UI canvas draws them.
class Caption final : public OverlayDrawer {
 public:
  void Draw(RenderDevice& device) override {
    device.FillRect({4.0f, 172.0f, 40.0f, 14.0f}, {0.2f, 0.8f, 0.3f, 0.75f});
    if (const Texture* t = device.TextTexture("Zz 7", 14)) {
      textSize = {static_cast<float>(t->width()), static_cast<float>(t->height())};
      device.DrawTexture(*t, {0, 0, 1, 1}, {50.0f, 170.0f, textSize.x, textSize.y}, 0.0f, {}, {1.0f, 0.9f, 0.3f, 1});
    }
  }
  Vec2 textSize;
};

// The manifest is read with the checked reader: a key given twice and a misspelt field are refused
// with the file and the field, and a broken record still lets the sound ones load.
TEST(SpriteLibrary, ARepeatedKeyOrAMisspeltFieldIsRefusedByName) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // after "<manifest>: "
  };
  const std::string marker = std::filesystem::absolute(render_test::DataDir() / "marker.svg").string();
  const std::string good = "\"good\": {\"file\": \"" + marker + "\"}";
  const Case cases[] = {
      {"a key twice in a record", "{\"sprites\": {\"a\": {\"file\": \"x.svg\", \"file\": \"y.svg\"}}}",
       "sprites.a.file: is given twice"},
      {"a misspelt field in a record", "{\"sprites\": {" + good + ", \"a\": {\"file\": \"x.svg\", \"pivto\": [0, 0]}}}",
       "sprites.a.pivto: unknown field"},
      {"a misspelt top-level field", "{\"pixelPerUnit\": 32, \"sprites\": {}}", "pixelPerUnit: unknown field"},
      {"a pivot of three numbers", "{\"sprites\": {\"a\": {\"file\": \"x.svg\", \"pivot\": [0, 0, 0]}}}",
       "sprites.a.pivot: "},
  };
  NullRenderDevice device({128.0f, 192.0f});
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "manifests";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / "manifest.json").string();
    std::ofstream(path) << c.text;
    SpriteLibrary library;
    try {
      library.Load(device, path, 32.0f);
      ADD_FAILURE() << "loaded although broken";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(path + ": " + c.message, 0), 0u) << e.what();
    }
    if (c.text.find("good") != std::string::npos) {
      EXPECT_NE(library.Get("good"), nullptr);
    }
  }
}

// Naming sprites to load first changes only the order the device gets them in.
TEST(SpriteLibrary, SpritesNamedFirstAreLoadedAsTheRestAndUnknownNamesAreIgnored) {
  NullRenderDevice device({128.0f, 192.0f});
  const std::string manifest = (render_test::DataDir() / "manifest.json").string();
  SpriteLibrary plain, ordered;
  plain.Load(device, manifest, 32.0f);
  const std::string_view first[] = {"marker_left", "no_such_sprite"};
  ordered.Load(device, manifest, 32.0f, first);
  ASSERT_EQ(ordered.size(), plain.size());
  for (const std::string& name : plain.Names()) {
    SCOPED_TRACE(name);
    const Sprite& a = plain.Require(name);
    const Sprite& b = ordered.Require(name);
    EXPECT_EQ(a.texture, b.texture) << "the device's texture of the same picture at the same scale";
    EXPECT_EQ(a.pixelsPerUnit, b.pixelsPerUnit);
    EXPECT_EQ(a.pivot.x, b.pivot.x);
    EXPECT_EQ(a.sizePixels.y, b.sizePixels.y);
  }
  EXPECT_EQ(ordered.Require("marker_left").pixelsPerUnit, 64.0f);
}

TEST_F(SoftwareScene, SpritesAreDrawnWherePlacedTurnedMirroredAndTinted) {
  Build(128, 192);                                        // 4 x 6 world units
  Marker({-0.8f, 2.2f});                                  // art pixel (x, y) at screen (6.4 + x, 9.6 + y)
  Marker({0.0f, 0.9f})->flipX = true;                     // at (96 - x, 51.2 + y)
  SpriteRenderer* turned = Marker({0.0f, -1.2f}, 30.0f);  // centred at (64, 134.4)
  turned->color = {0.7f, 1.0f, 1.0f, 1.0f};
  Caption caption;
  renderer->AddOverlay(&caption);
  engine.Step(1.0f / 60.0f);

  struct Probe {
    const char* what;
    int x;
    int y;
    Rgb expected;
  };
  const Probe probes[] = {
      {"backdrop", 100, 4, kBackdropRgb},
      {"upright circle", 22, 25, kWhite},
      {"upright triangle", 66, 13, kBlue},
      {"upright body", 36, 35, kOrange},
      // Mirrored left to right: the circle on the right, the triangle top left.
      {"mirrored circle", 80, 67, kWhite},
      {"mirrored triangle", 35, 55, kBlue},
      {"mirrored body", 64, 75, kOrange},
      // Turned 30 degrees counter-clockwise: the circle's centre moves down the screen to
      // (50, 142); turning the other way would put it at (50, 126).
      {"turned circle, tinted", 50, 142, {179, 255, 255}},
      {"turned body, tinted", 67, 144, {168, 160, 48}},
      {"corner the turn moved away", 94, 148, kBackdropRgb},
      {"where the circle would be unturned", 50, 126, {168, 160, 48}},
      // The bar is green at three quarters over the backdrop.
      {"bar", 20, 178, {45, 159, 67}},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(ColourNear(At(p.x, p.y), p.expected, 3)) << p.what << " at " << p.x << "," << p.y;

  // Fonts differ between machines, so the text is only checked to be there and to be tinted.
  EXPECT_GT(caption.textSize.x, 20.0f);
  EXPECT_GT(caption.textSize.y, 10.0f);
  int light = 0;
  for (int y = 168; y < 192; ++y)
    for (int x = 48; x < 128; ++x) {
      const Rgb c = At(x, y);
      if (c.r > 180 && c.g > 160 && c.b < 120) ++light;
    }
  EXPECT_GT(light, 25) << "no yellow text drawn";
}

TEST_F(SoftwareScene, AParticleBurstFliesOutAsARingChangingColourAndEnds) {
  Build(96, 128);  // 3 x 4 world units; the burst starts at (0, -1), screen (48, 96)
  Random::InitState(11);
  GameObject* o = GameObject::Create("burst");
  o->transform().SetPosition({0.0f, -1.0f, 0.0f});
  auto* burst = o->AddComponent<ParticleSystem>();
  burst->duration = 0.5f;
  burst->bursts = {{0.0f, 24}};
  burst->startSpeed = {3.0f, 3.0f};
  burst->startLifetime = {0.5f, 0.5f};
  burst->startSize = {0.375f, 0.375f};  // 12 px soft dots
  burst->startColor = {1.0f, 0.0f, 0.0f, 1.0f};
  burst->endColor = {0.0f, 0.0f, 1.0f, 1.0f};
  burst->Play();

  // A quarter second in: 0.75 units (24 px) out, half way through life, so half red half blue.
  engine.Step(0.25f);
  ASSERT_EQ(burst->particleCount(), 24u);
  Rgb brightest{};
  int lit = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 96; ++x) {
      const Rgb c = At(x, y);
      const float r = std::hypot(static_cast<float>(x) + 0.5f - 48.0f, static_cast<float>(y) + 0.5f - 96.0f);
      const bool isLit = !ColourNear(c, kBackdropRgb, 4);
      if (r < 16.0f || r > 32.0f) {
        EXPECT_FALSE(isLit) << "a particle drawn " << r << " px from the start at " << x << "," << y << ": " << c;
        continue;
      }
      lit += isLit;
      if (c.r + c.b > brightest.r + brightest.b) brightest = c;
    }
  EXPECT_GT(lit, 600) << "the ring is mostly missing";
  EXPECT_GT(brightest.r, 90);
  EXPECT_GT(brightest.b, 90);
  EXPECT_NEAR(brightest.r, brightest.b, 16) << "colour is not half way between red and blue: " << brightest;
  EXPECT_LT(brightest.g, 40);

  // Past their lifetime every particle is gone and nothing is drawn.
  engine.Step(0.3f);
  EXPECT_EQ(burst->particleCount(), 0u);
  EXPECT_FALSE(burst->isPlaying());
  int left = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 96; ++x) left += !ColourNear(At(x, y), kBackdropRgb, 1);
  EXPECT_EQ(left, 0);
}

TEST_F(SoftwareScene, TexturesAreRemadeAfterARenderReset) {
  Build(96, 128);
  Marker({0.0f, 0.0f}, 20.0f);
  engine.Step(1.0f / 60.0f);
  SDL_Surface* s = device->surface();
  const std::vector<Uint8> before(static_cast<Uint8*>(s->pixels), static_cast<Uint8*>(s->pixels) + s->pitch * s->h);
  ASSERT_TRUE(ColourNear(At(48, 64), kOrange, 3));

  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  EXPECT_TRUE(device->HandleEvent(reset));
  EXPECT_EQ(library.Get("marker")->texture->width(), 64);  // the texture object survives with its size
  engine.Step(1.0f / 60.0f);
  const std::vector<Uint8> after(static_cast<Uint8*>(s->pixels), static_cast<Uint8*>(s->pixels) + s->pitch * s->h);
  EXPECT_EQ(before, after);
}

// The frame renderer starts each frame from the last frame's order when the same renderers are
// enabled: an order changed in between, and renderers coming and going, must still show.
TEST_F(SoftwareScene, DrawOrderFollowsChangedOrdersAndRenderersThatComeAndGo) {
  Build(96, 128);
  SpriteRenderer* a = Marker({0.0f, 0.0f});
  SpriteRenderer* b = Marker({0.0f, 0.0f});
  SpriteRenderer* c = Marker({0.0f, 0.0f});
  a->gameObject().SetName("a");
  b->gameObject().SetName("b");
  c->gameObject().SetName("c");
  auto order = [&] {
    std::string names;
    for (const Renderer* r : renderer->lastDrawOrder()) names += r->gameObject().name();
    return names;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;
  };
  const Step steps[] = {
      {"equal orders: by creation", [] {}, "abc"},
      {"a moved to the front, nothing else changed", [&] { a->sortingOrder = 5; }, "bca"},
      {"b behind all, a equal to c again",
       [&] {
         b->sortingOrder = -1;
         a->sortingOrder = 0;
       },
       "bac"},
      {"c disabled", [&] { c->SetEnabled(false); }, "ba"},
      {"c enabled at the front while b goes back to 0",
       [&] {
         c->sortingOrder = 9;
         c->SetEnabled(true);
         b->sortingOrder = 0;
       },
       "abc"},
      {"one left and another joined in the same frame",
       [&] {
         a->SetEnabled(false);
         Marker({0.0f, 0.0f})->gameObject().SetName("d");
       },
       "bdc"},
      {"a destroyed while disabled, b destroyed while drawn",
       [&] {
         Destroy(&a->gameObject());
         Destroy(&b->gameObject());
       },
       "dc"},
  };
  for (const Step& s : steps) {
    s.change();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(order(), s.expected) << s.what;
  }
}

}  // namespace
