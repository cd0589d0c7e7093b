// Texts look their lines up from the device only when the text changes, and place each line
// by their alignment.

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/StandInServices.h"
#include "platform/gui/Text.h"
#include "platform/gui/UiOverlay.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"

namespace {

// The headless device, counting the text lookups it is asked for.
class CountingDevice final : public engine::RenderDevice {
 public:
  engine::Vec2 OutputSize() const override { return inner.OutputSize(); }
  const engine::Texture* LoadSvg(const std::string& path, float scale) override { return inner.LoadSvg(path, scale); }
  const engine::Texture* TextTexture(std::string_view utf8, int pixelSize, bool bold) override {
    asked.emplace_back(utf8);
    sizes.push_back(pixelSize);
    return inner.TextTexture(utf8, pixelSize, bold);
  }
  // Measuring (to fit a text to its place) is no lookup of a texture.
  bool MeasureText(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) override {
    return inner.MeasureText(utf8, pixelSize, bold, width, height);
  }
  std::uint32_t textGeneration() const override { return inner.textGeneration(); }
  void Clear(engine::Color color) override { inner.Clear(color); }
  void DrawTexture(const engine::Texture&, engine::RectF, engine::RectF dst, float, engine::Vec2, engine::Color,
                   engine::BlendMode) override {
    drawn.push_back(dst);
  }
  void DrawTriangles(const engine::Texture*, std::span<const engine::Vertex>, engine::BlendMode) override {}
  void FillRect(engine::RectF, engine::Color) override {}
  std::string SaveScreenshot(const std::string&) override { return "no pixels"; }

  engine::NullRenderDevice inner{{540.0f, 960.0f}};
  // Asked and sizes grow in step, one entry per lookup, and are not cleared between frames.
  // Expectations therefore list the whole history since the fixture was built.
  std::vector<std::string> asked;
  std::vector<int> sizes;
  std::vector<engine::RectF> drawn;
};

class TextTest : public ui_test::UiFixture {
 protected:
  TextTest() {
    renderer = std::make_unique<engine::FrameRenderer>(eng(), device);
    overlay = std::make_unique<engine::UiOverlay>(*renderer);
    // 800 x 400 canvas units become 400 x 200 pixels round the centre (270, 480), which gives x
    // 70..470 and y 380..580.
    label = Element("coinsTxt", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 400})->AddComponent<engine::Text>();
    label->fontSize = 60;
  }
  // The overlay was built on the renderer, so it goes first; both go before the base fixture is
  // torn down.
  ~TextTest() override {
    overlay.reset();
    renderer.reset();
  }

  CountingDevice device;
  std::unique_ptr<engine::FrameRenderer> renderer;
  std::unique_ptr<engine::UiOverlay> overlay;
  engine::Text* label = nullptr;
};

TEST_F(TextTest, RewritingTheSameTextEveryFrameLooksNothingUpAgain) {
  for (int i = 0; i < 5; ++i) {
    // Each pass builds a new string with equal content, so the label has to compare the text
    // itself to avoid a second lookup.
    label->SetText(std::to_string(120));
    Frames(1);
  }
  EXPECT_EQ(device.asked, (std::vector<std::string>{"120"}));
  EXPECT_EQ(device.sizes, (std::vector<int>{30})) << "60 canvas units on a half-size output";
  label->SetText("125");
  // Two frames, so the second one would show up as an extra entry if the changed text were looked
  // up again.
  Frames(2);
  EXPECT_EQ(device.asked, (std::vector<std::string>{"120", "125"}));
  label->bold = false;
  Frames(1);
  EXPECT_EQ(device.asked.size(), 3u) << "a change of weight is a new lookup";
}

// A countdown shows a new text every second for hours: the device keeps a bounded number of
// texts, and a label whose texture was forgotten while it was hidden looks it up again.
TEST_F(TextTest, ANewTextEveryFrameKeepsTheCacheBoundedAndHiddenLabelsLookUpAfresh) {
  auto* other = Element("giftTxt", nullptr, {0.5f, 0.5f}, {0, 300}, {800, 200})->AddComponent<engine::Text>();
  other->SetText("Grap\nGift");
  Frames(1);
  // Once hidden, the label stops asking for its two lines, so their textures can grow old enough
  // to be dropped.
  other->gameObject().SetActive(false);
  // The slack above the entry limit is counted in frames. It works as a number of texts because
  // the loop adds exactly one new text per frame.
  const std::size_t limit =
      engine::text_cache::kEntryLimit + engine::text_cache::kIdleFrames + engine::text_cache::kSweepEvery + 2;
  for (int i = 0; i < 4000; ++i) {
    label->SetText(std::to_string(i));
    Frames(1);
    ASSERT_LE(device.inner.textCount(), limit) << "frame " << i;
  }
  // Proves that textures really were forgotten during the loop; without that the check on the
  // hidden label would have nothing to test.
  EXPECT_GT(device.inner.textGeneration(), 0u);
  // Counted before the label returns, so the difference is exactly the lookups made by its first
  // visible frame.
  const auto lookups = std::count(device.asked.begin(), device.asked.end(), "Gift");
  other->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(std::count(device.asked.begin(), device.asked.end(), "Gift"), lookups + 1)
      << "its old texture was forgotten; it asks again instead of drawing a dangling one";
}

TEST_F(TextTest, LinesBreakAtNewlinesAndEachIsAligned) {
  label->SetText("Wait for\n1:59:59");
  label->alignment = engine::Alignment::UpperRight;
  Frames(1);
  ASSERT_EQ(device.asked, (std::vector<std::string>{"Wait for", "1:59:59"}));
  // One frame has run, so there is one rectangle per line; a second frame would append two more.
  ASSERT_EQ(device.drawn.size(), 2u);
  // The rectangle spans x 70..470 and y 380..580 on the half-size output.
  const engine::RectF first = device.drawn[0];
  const engine::RectF second = device.drawn[1];
  // The two lines hold different texts, so sharing the right edge at 470 shows that each is placed
  // by its own width.
  EXPECT_NEAR(first.x + first.w, 470.0f, 0.01f);
  EXPECT_NEAR(second.x + second.w, 470.0f, 0.01f);
  EXPECT_NEAR(first.y, 380.0f, 0.01f);
  EXPECT_NEAR(second.y, first.y + first.h, 0.01f);
  EXPECT_GT(label->drawnSize().y, 0.0f);
}

TEST(TextPixels, CentredTextLandsInTheMiddleOfItsRectangle) {
  engine::Engine eng{engine::MakeStandInServices()};
  engine::Camera::SetScreenSize({216, 384});
  auto device = engine::SdlRenderDevice::CreateSoftware(216, 384);
  ASSERT_TRUE(device);
  engine::FrameRenderer renderer(eng, *device);
  renderer.SetFallbackBackdrop(engine::Color::Black());
  engine::UiOverlay overlay(renderer);
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  root->AddComponent<engine::Canvas>();
  engine::GameObject* o = engine::GameObject::Create("title", root);
  o->AddComponent<engine::RectTransform>()->sizeDelta = {1000, 300};
  auto* text = o->AddComponent<engine::Text>();
  text->SetText("ZUZOD");
  text->fontSize = 200;
  eng.Step(1.0f / 60.0f);

  // Lit columns and rows of the drawn text: centred on (108, 192) within a few pixels.
  SDL_Surface* s = device->surface();
  int minX = s->w, maxX = -1, minY = s->h, maxY = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
      if (((p >> 8) & 0xff) > 128) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  ASSERT_GE(maxX, 0) << "nothing drawn (no font?)";
  EXPECT_NEAR((minX + maxX) / 2.0f, 108.0f, 3.0f);
  EXPECT_NEAR((minY + maxY) / 2.0f, 192.0f, 6.0f);
  EXPECT_GT(maxX - minX, 60);
  engine::Camera::SetScreenSize({1080, 1920});
}

}  // namespace

// A text too big for its place shrinks, then wraps (between words, or between the characters of
// Japanese), then shrinks again: its lines always lie inside the rectangle.
TEST_F(TextTest, ATextTooBigForItsPlaceShrinksThenWrapsAndStaysInside) {
  // Debian's whole Japanese face (the build cuts its own from it).
  engine::TextRasterizer::SetFallbackFonts({{"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "ja"}});
  struct Case {
    const char* name;
    const char* text;
    engine::Vec2 box;  // canvas units; the output is half size
    std::size_t lines;  // lines drawn
    bool shrunk;        // drawn below its 60 units (30 pixels)
  };
  const Case cases[] = {
      {"fits as it is", "PLAY", {800, 100}, 1, false},
      {"a little too wide: smaller", "BEST STAGE", {300, 100}, 1, true},
      {"far too wide: wrapped between words", "KEINE INTERNETVERBINDUNG GEFUNDEN", {420, 300}, 2, true},
      {"Japanese: wrapped between characters", "インターネットに接続してください", {420, 300}, 2, true},
      {"too tall when wrapped: smaller still", "EIN SEHR LANGER TEXT AUF VIELEN ZEILEN", {300, 60}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* rt = label->gameObject().GetComponent<engine::RectTransform>();
    rt->sizeDelta = c.box;
    label->SetText(c.text);
    device.drawn.clear();
    device.sizes.clear();
    Frames(1);
    // The rectangle on the half-size output, centred at (270, 480).
    const engine::RectF place{270.0f - c.box.x / 4.0f, 480.0f - c.box.y / 4.0f, c.box.x / 2.0f, c.box.y / 2.0f};
    EXPECT_GE(device.drawn.size(), c.lines);
    if (c.lines == 1) {
      EXPECT_EQ(device.drawn.size(), 1u);
    }
    for (const engine::RectF& line : device.drawn) {
      EXPECT_GE(line.x, place.x - 0.5f);
      EXPECT_LE(line.x + line.w, place.x + place.w + 0.5f);
      EXPECT_GE(line.y, place.y - 0.5f);
      EXPECT_LE(line.y + line.h, place.y + place.h + 0.5f);
    }
    ASSERT_FALSE(device.sizes.empty());
    EXPECT_EQ(device.sizes.back() < 30, c.shrunk) << device.sizes.back();
    EXPECT_EQ(label->text(), c.text) << "the fit changes how it is drawn, not the text";
  }
  engine::TextRasterizer::SetFallbackFonts({});
}
