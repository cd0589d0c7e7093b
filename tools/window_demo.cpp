// window_demo: opens the game window on a small scene of the game's art (a turning target with
// knives in it, a knife waiting below, a coin, sparks on every tap) to try the window, its
// input and its letterbox by hand, and to take a screenshot of it.
//
// Usage: window_demo [--frames N] [--screenshot OUT.png] [--size WxH] [--fullscreen]
//                    [--safe-area x,y,w,h]
// A tap (mouse, touch, Space, Enter) throws sparks; Escape or closing the window ends it. With
// --frames it ends by itself after N frames, writing the screenshot (if asked) of the last one.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/device/DeviceServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/window/GameWindow.h"

namespace {

using namespace engine;

// Turns its object at a steady speed.
class Spin final : public Component {
 public:
  float degreesPerSecond = 90.0f;
  void OnUpdate() override { transform().Rotate(-degreesPerSecond * Time::DeltaTime()); }
};

// Sparks where the pointer goes down; back ends the demo; ends it after a set number of frames.
class DemoControl final : public Component {
 public:
  ParticleSystem* sparks = nullptr;
  FrameRenderer* renderer = nullptr;
  int framesLeft = -1;
  std::string screenshot;

  void OnUpdate() override {
    if (Input::GetBackPressed()) Application::Quit();
    if (Input::GetPointerDown()) {
      const Vec2 at = Input::PointerPosition();
      const Vec3 p = Camera::main()->ScreenToWorldPoint({at.x, at.y, 10.0f});
      sparks->transform().SetPosition({p.x, p.y, 0.0f});
      sparks->Play();
    }
    if (framesLeft > 0 && --framesLeft == 0) {
      if (!screenshot.empty()) renderer->RequestScreenshot(screenshot);
      quitNext_ = true;
    } else if (quitNext_) {
      Application::Quit();
    }
  }

 private:
  bool quitNext_ = false;
};

SpriteRenderer* Place(const SpriteLibrary& art, const char* name, Vec3 at, float angle, int order,
                      GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetPosition(at);
  o->transform().SetEulerAngles({0.0f, 0.0f, angle});
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = &art.Require(name);
  r->sortingOrder = order;
  return r;
}

bool Parse(int argc, char** argv, WindowOptions& options, int& frames, std::string& screenshot) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--frames" && hasValue) {
      frames = std::atoi(argv[++i]);
    } else if (arg == "--screenshot" && hasValue) {
      screenshot = argv[++i];
    } else if (arg == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) return false;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--safe-area" && hasValue) {
      options.safeArea = ParseSafeArea(argv[++i]);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  WindowOptions options;
  int frames = -1;
  std::string screenshot;
  try {
    if (!Parse(argc, argv, options, frames, screenshot)) {
      std::fprintf(stderr, "usage: window_demo [--frames N] [--screenshot OUT.png] [--size WxH] [--fullscreen] "
                           "[--safe-area x,y,w,h]\n");
      return 2;
    }
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "window_demo: %s\n", e.what());
    return 2;
  }

  Engine engine;
  engine.SetDeviceServices(std::make_unique<DeviceServices>(MakeSystemDeviceServices()));
  GameWindow window;
  if (std::string error = window.Open(options); !error.empty()) {
    std::fprintf(stderr, "window_demo: cannot open a window (%s)\n", error.c_str());
    return 1;
  }
  FrameRenderer renderer(engine, window.device());
  SpriteLibrary art;
  const std::string manifest = std::string(ZUZOD_ASSETS_DIR) + "/art/manifest.json";
  art.Load(window.device(), manifest);
  window.onPixelScaleChanged = [&](float) { art.Load(window.device(), manifest); };
  window.onFocusChanged = [](bool focused) { std::printf("focus %s\n", focused ? "back" : "lost"); };

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
  cam->AddComponent<Camera>()->backgroundColor = {0.09f, 0.10f, 0.16f, 1.0f};

  Place(art, "backdrop", {0.0f, 0.0f, 0.0f}, 0.0f, -10);
  GameObject* target = &Place(art, "target_log", {0.0f, 1.6f, 0.0f}, 0.0f, 1)->gameObject();
  target->AddComponent<Spin>();
  const char* knives[] = {"knife_dagger", "knife_kunai", "knife_ember", "knife_crystal", "knife_golden"};
  for (int i = 0; i < 5; ++i) {
    // Knives stuck in the rim, blade towards the centre, turning with the target.
    const float angle = static_cast<float>(i) * 72.0f;
    const Vec2 at = Rotate({0.0f, -1.55f}, angle) + Vec2{0.0f, 1.6f};
    Place(art, knives[i], {at.x, at.y, 0.0f}, angle, 0)->transform().SetParent(&target->transform());
  }
  Place(art, "knife_kitchen", {0.0f, -3.2f, 0.0f}, 0.0f, 2);
  Place(art, "coin", {1.3f, -1.0f, 0.0f}, 0.0f, 2);
  Place(art, "icon_knife_counter", {-2.2f, -4.2f, 0.0f}, 0.0f, 3);

  GameObject* sparkObject = GameObject::Create("sparks");
  auto* sparks = sparkObject->AddComponent<ParticleSystem>();
  sparks->sprite = &art.Require("particle_spark");
  sparks->blend = BlendMode::Additive;
  sparks->startColor = {1.0f, 0.8f, 0.4f, 1.0f};
  sparks->endColor = {1.0f, 0.3f, 0.1f, 0.0f};
  sparks->startSize = {0.2f, 0.35f};
  sparks->gravity = {0.0f, -6.0f};
  sparks->bursts = {{0.0f, 24}};
  sparks->sortingOrder = 5;

  GameObject* control = GameObject::Create("demo");
  auto* demo = control->AddComponent<DemoControl>();
  demo->sparks = sparks;
  demo->renderer = &renderer;
  demo->framesLeft = frames;
  demo->screenshot = screenshot;
  sparks->transform().SetPosition({0.0f, 0.1f, 0.0f});
  sparks->Play();

  std::printf("window %gx%g drawable, logical %gx%g, pixel scale %.3f, vsync %s, limiter %d fps\n",
              window.DrawableSize().x, window.DrawableSize().y, window.LogicalSize().x, window.LogicalSize().y,
              window.device().PixelScale(), window.vsync() ? "on" : "off", window.LimiterRate(engine));
  return window.Run(engine);
}
