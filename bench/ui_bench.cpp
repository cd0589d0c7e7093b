// The cost of one UI frame: laying out and drawing a canvas of about forty widgets (texts
// rewritten every frame, pictures, a radial fill, layout groups, buttons) on the headless
// device and on the software renderer, and the allocations a steady frame makes (expected 0).

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

GameObject* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  return CreateUiElement(name, parent, anchor, pos, size);
}

struct Screen {
  Canvas* canvas = nullptr;
  Text* coins = nullptr;
  Text* timer = nullptr;
  Image* ring = nullptr;
};

// A play screen: top bar, knife counter of 12, stage dots, ring and timer, bottom buttons.
Screen Build() {
  Screen s;
  GameObject* root = GameObject::Create("Canvas");
  s.canvas = root->AddComponent<Canvas>();
  GameObject* back = GameObject::Create("cover", root);
  back->AddComponent<RectTransform>()->Stretch();
  back->AddComponent<Image>()->color = {0.1f, 0.1f, 0.15f, 1.0f};
  s.coins = Element("coinsTxt", root, {1, 1}, {-150, -80}, {300, 100})->AddComponent<Text>();
  Element("stateTxt", root, {0, 1}, {200, -80}, {400, 100})->AddComponent<Text>()->SetText("Stage 12");
  GameObject* counter = Element("knifeCountUI", root, {0, 0}, {80, 500}, {60, 800});
  counter->AddComponent<VerticalLayoutGroup>()->spacing = 8;
  for (int i = 0; i < 12; ++i) Element("knife", counter, {0, 0}, {}, {30, 60})->AddComponent<Image>();
  GameObject* dots = Element("dots", root, {0.5f, 1}, {0, -220}, {600, 60});
  dots->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
  for (int i = 0; i < 5; ++i) Element("dot", dots, {0, 0}, {}, {40, 40})->AddComponent<Image>();
  GameObject* ring = Element("ring", root, {0.5f, 0.5f}, {}, {400, 400});
  s.ring = ring->AddComponent<Image>();
  s.ring->type = Image::Type::Filled;
  s.timer = Element("txtTimer", ring, {0.5f, 0.5f}, {}, {300, 300})->AddComponent<Text>();
  GameObject* row = Element("bottomBtns", root, {0.5f, 0}, {0, 200}, {1000, 200});
  row->AddComponent<HorizontalLayoutGroup>()->spacing = 30;
  for (int i = 0; i < 5; ++i) {
    GameObject* b = Element("btn", row, {0, 0}, {}, {160, 160});
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    Element("icon", b, {0.5f, 0.5f}, {}, {90, 90})->AddComponent<Image>();
  }
  return s;
}

// One UI frame as the game makes it: the texts rewritten, the ring turned down, then drawn.
void Frame(Screen& s, RenderDevice& device, int frame) {
  static const char* kNumbers[] = {"0", "1", "2", "3", "4", "5"};
  s.coins->SetText("1250");
  s.timer->SetText(kNumbers[(frame / 60) % 6]);
  s.ring->fillAmount = 1.0f - static_cast<float>(frame % 300) / 300.0f;
  s.canvas->Draw(device);
}

void RunFrames(benchmark::State& state, RenderDevice& device) {
  SetStderrLogging(false);
  Engine eng{MakeStandInServices()};
  Screen s = Build();
  int frame = 0;
  for (int i = 0; i < 400; ++i) Frame(s, device, frame++);  // every text and number once
  const long before = bench::Allocations();
  long frames = 0;
  for (auto _ : state) {
    Frame(s, device, frame++);
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
  SetStderrLogging(true);
}

void BM_UiFrameHeadless(benchmark::State& state) {
  NullRenderDevice device;
  RunFrames(state, device);
}
BENCHMARK(BM_UiFrameHeadless);

void BM_UiFrameSoftware(benchmark::State& state) {
  auto device = SdlRenderDevice::CreateSoftware(540, 960);
  if (!device) {
    state.SkipWithError("no software renderer");
    return;
  }
  RunFrames(state, *device);
}
BENCHMARK(BM_UiFrameSoftware);

// Laying out only, as a frame with a press does before hit-testing.
void BM_UiLayout(benchmark::State& state) {
  SetStderrLogging(false);
  Engine eng{MakeStandInServices()};
  Screen s = Build();
  for (auto _ : state) s.canvas->Layout({1080, 1920});
  SetStderrLogging(true);
}
BENCHMARK(BM_UiLayout);

}  // namespace

BENCHMARK_MAIN();
