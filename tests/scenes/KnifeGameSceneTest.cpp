// The bodies the game scene builds, against the pushes and spins the game gives them: what flies
// must be readable at 60 frames a second, and every gift coin must burst inside the view. The
// play field on every shape of screen: a throw takes as long on a tall phone as on the reference
// one, and the backdrop covers every pixel from 3:4 to 9:21.

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "audio/AudioSourcesScript.h"
#include "audio/SoundManager.h"
#include "core/StateManager.h"
#include "economy/CharacterManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyRewardManager.h"
#include "field/CoinController.h"
#include "field/DynamicKnifeController.h"
#include "field/TargetController.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/gui/UiOverlay.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using testing_support::GameFixture;

constexpr float kFrame = 1.0f / 60.0f;

class KnifeGameSceneTest : public GameFixture {
 protected:
  // A copy of a template, or of a piece inside one, made dynamic in mid-air without gravity.
  engine::Rigidbody2D* Flying(const GameObject& original) {
    GameObject* copy = engine::Instantiate(original, engine::Vec3{0.0f, 0.0f, 0.0f}, 0.0f);
    copy->transform().SetParent(nullptr, true);
    copy->SetActive(true);
    auto* body = copy->GetComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetGravityScale(0.0f);
    return body;
  }

  float ViewTop() const { return engine::Camera::main()->ViewportToWorldPoint({0.5f, 1.0f, 0.0f}).y; }
  float ViewBottom() const { return engine::Camera::main()->ViewportToWorldPoint({0.5f, 0.0f, 0.0f}).y; }

  // The phone the next scene is built for: `screen` is its layout (LayoutScreenFor).
  void PlayOn(Vec2 screen) {
    engine::Camera::SetScreenSize(screen);
    eng().devices().simulated.screen->SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
};

// On a tall phone the target keeps its distance from the knife waiting at the bottom, and a throw
// reaches it in as many frames as on the 9:16 reference: the stages play alike on every shape.
// The extra height is sky over the target.
TEST_F(KnifeGameSceneTest, AThrowTakesAsLongToReachTheTargetOnATallPhone) {
  struct Shape {
    const char* name;
    Vec2 screen;
    int frames = 0;  // from the tap to the knife in the wood
    float way = 0.0f;
    float sky = 0.0f;  // from the target's centre up to the top of the view
  };
  Shape shapes[] = {{"9:16", {1080.0f, 1920.0f}}, {"9:21", {1080.0f, 2520.0f}}};
  for (Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    PlayOn(shape.screen);
    ReachHome();
    // A still target with nothing on its rim: the first knife goes into the wood.
    for (NormalStateConfig& config : Game()->listNormalStateConfig) {
      config.clockVise = config.antiClockVise = false;
      config.StaticKnifeFrequency = config.ObstacleFrequency = config.CoinFrequency = 0.0f;
    }
    ASSERT_TRUE(Press("playBtn"));
    Seconds(1.0f);
    ASSERT_EQ(Game()->GameState(), GameState::Playing);
    shape.way = Game()->targetControl.Get()->transform().position().y - Game()->knifePosition.y;
    shape.sky = ViewTop() - Game()->targetControl.Get()->transform().position().y;
    const std::size_t mark = Plays().size();
    Tap();
    const auto hit = [&] {
      for (std::size_t i = mark; i < Plays().size(); ++i)
        if (Plays()[i].clip == "hitTarget") return true;
      return false;
    };
    while (!hit() && shape.frames < 120) {
      Frames(1);
      ++shape.frames;
    }
    ASSERT_TRUE(hit());
  }
  EXPECT_EQ(shapes[1].frames, shapes[0].frames);
  EXPECT_NEAR(shapes[1].way, shapes[0].way, 1e-4f);
  EXPECT_NEAR(shapes[1].sky, shapes[0].sky + 3.125f, 1e-3f) << "the 9:21 view is 3.125 units taller";
}

// Whatever the screen's shape, the backdrops cover every pixel: with the frame cleared to a colour
// no picture has, none of it shows on the splash, the home screen, a stage or the collection.
class BackdropCoverage : public GameFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BackdropCoverage, NoPixelShowsTheClearColour) {
  const auto [w, h] = GetParam();
  // Kept to the end of the program: the managers that live for the run hold its pictures.
  static std::vector<std::unique_ptr<engine::SdlRenderDevice>> devices;
  static std::vector<std::unique_ptr<GameContent>> contents;
  devices.push_back(engine::SdlRenderDevice::CreateSoftware(w, h));
  engine::SdlRenderDevice& device = *devices.back();
  device.FollowOutputShape();
  const Vec2 screen = device.OutputSize();
  engine::Camera::SetScreenSize(screen);
  eng().devices().simulated.screen->SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  contents.push_back(GameContent::Load(device, Sounds(), testing_support::ShippedAssets()));
  RegisterGameScenes(*contents.back());
  engine::FrameRenderer renderer(eng(), device);
  engine::UiOverlay overlay(renderer);

  const auto expectCovered = [&](const char* where) {
    SCOPED_TRACE(where);
    ASSERT_NE(engine::Camera::main(), nullptr);
    engine::Camera::main()->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    Frames(1);
    SDL_Surface* s = device.surface();
    int uncovered = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
        uncovered += r == 255 && g == 0 && b == 255;
      }
    EXPECT_EQ(uncovered, 0) << "pixels of the clear colour on " << w << "x" << h;
  };
  eng().LoadSceneNow(kSplashSceneIndex);
  Frames(2);
  expectCovered("the splash");
  ReachHome();
  expectCovered("home");
  ASSERT_TRUE(Press("playBtn"));
  Seconds(1.0f);
  expectCovered("a stage");
  eng().LoadSceneNow(kCharacterSceneName);
  Frames(10);
  expectCovered("the collection");
}

// 3:4, 9:16, 9:19.5, 9:20 and 9:21, at a fifth of a phone's pixels.
INSTANTIATE_TEST_SUITE_P(Shapes, BackdropCoverage,
                         ::testing::Values(std::pair{288, 384}, std::pair{216, 384}, std::pair{216, 468},
                                           std::pair{216, 480}, std::pair{216, 504}),
                         [](const auto& shape) {
                           return std::to_string(shape.param.first) + "x" + std::to_string(shape.param.second);
                         });

TEST_F(KnifeGameSceneTest, WhatFliesOffTurnsAndMovesLittleEnoughPerFrameToBeSeen) {
  ReachHome();
  GameManagerKnife& game = *Game();
  const GameObject& coin = *game.coinPrefab;
  const GameObject& coinPiece = *coin.children().front();
  const GameObject& targetPiece = Target()->brokenPieces.front()->gameObject();
  struct Case {
    const char* name;
    const GameObject* body;
    float impulse;  // straight out from the centre of mass
    float spin;     // angular impulse
  };
  const Case cases[] = {
      {"a bounced knife", game.dynamicKnifePrefab.Get(), 0.0f, DynamicKnifeController::kFailTorque},
      {"the last knife at the end", game.dynamicKnifePrefab.Get(), 25.0f, 15.0f},
      {"another knife at the end", game.dynamicKnifePrefab.Get(), 8.0f, 7.0f},
      {"a pre-placed knife at the end", game.staticKnifePrefab.Get(), 8.0f, 7.0f},
      {"an obstacle at the end", game.obstaclePrefab.Get(), 6.0f, 10.0f},
      {"a rim coin at the end", &coin, CoinTuning::kThrowOffImpulse, CoinTuning::kThrowOffTorque},
      {"a piece of a collected coin", &coinPiece, CoinTuning::kCollectImpulse, CoinTuning::kCollectTorque},
      {"a piece of a gift coin", &coinPiece, CoinTuning::kBurstImpulse, CoinTuning::kBurstTorque},
      {"a piece of the target", &targetPiece, TargetController::kPieceImpulse, TargetController::kPieceTorque},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Rigidbody2D* body = Flying(*c.body);
    body->AddForce({0.0f, c.impulse}, engine::ForceMode2D::Impulse);
    body->AddTorque(c.spin, engine::ForceMode2D::Impulse);
    // A turn of a quarter or more per frame reads as a picture flicking between poses.
    const float degreesPerFrame = std::abs(body->angularVelocity()) * kFrame;
    EXPECT_GT(degreesPerFrame, 2.0f) << "it should still be seen to spin";
    EXPECT_LT(degreesPerFrame, 30.0f);
    // Only the last knife leaves the view at once; pieces travel a short way per frame.
    if (c.impulse != 25.0f) {
      EXPECT_LT(body->velocity().Length() * kFrame, 0.25f) << "world units per frame";
    }
    engine::DestroyImmediate(&body->gameObject());
  }
}

TEST_F(KnifeGameSceneTest, TheStrongestAndTheWeakestGiftLaunchTurnInsideTheView) {
  ReachHome();
  const float bottom = ViewBottom(), top = ViewTop();
  for (const float impulse : {CoinTuning::kMinRewardImpulse, CoinTuning::kMaxRewardImpulse}) {
    SCOPED_TRACE("impulse " + std::to_string(impulse));
    GameObject* coin = engine::Instantiate(*Game()->coinPrefab, engine::Vec3{0.0f, bottom, 0.0f}, 0.0f);
    auto* body = coin->GetComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->AddForce({0.0f, impulse}, engine::ForceMode2D::Impulse);
    int frames = 0;
    while (body->velocity().y > 0.0f && frames < 600) {
      Frames(1);
      ++frames;
    }
    const float peak = coin->transform().position().y;
    // The coin's picture stands about half a unit above its position.
    EXPECT_LT(peak + 0.5f, top - 0.5f) << "the burst would be out of sight";
    EXPECT_GT(peak, bottom + 1.0f) << "the coin barely rises";
    EXPECT_GT(frames, 20) << "the rise is too quick to follow";
    engine::DestroyImmediate(coin);
  }
}

TEST_F(KnifeGameSceneTest, EveryCoinOfAHundredCoinGiftBurstsInTheViewWithItsEffect) {
  ReachHome();
  auto* rewards = knifeByTolvrin::DailyRewardManager::Instance();
  rewards->minRewardValue = rewards->maxRewardValue = 100;
  const std::size_t mark = Plays().size();
  ASSERT_TRUE(Press("dailyRewardBtn"));
  const float bottom = ViewBottom(), top = ViewTop();
  const engine::Handle<GameManagerKnife> scene = Game();
  // Each burst plays a pooled coin effect: count the effects that start, and where.
  std::map<const engine::ParticleSystem*, Vec2> playing;
  int bursts = 0, inView = 0;
  for (int frame = 0; frame < 4 * 60 && scene.Get(); ++frame) {
    Frames(1);
    if (!scene.Get()) break;
    for (const auto& handle : scene->listcoinExplodeParticle) {
      const engine::ParticleSystem* effect = handle.Get();
      if (!effect) continue;
      const bool on = effect->gameObject().activeSelf();
      const Vec2 at = effect->transform().position().xy();
      auto it = playing.find(effect);
      const bool started = on && (it == playing.end() || (it->second - at).Length() > 1e-4f);
      if (on) {
        playing[effect] = at;
      } else if (it != playing.end()) {
        playing.erase(it);
      }
      if (!started) continue;
      ++bursts;
      inView += at.y > bottom && at.y < top - 0.5f;
    }
  }
  EXPECT_EQ(bursts, 100);
  EXPECT_EQ(inView, 100);
  // The sound manager lets only so many of one sound overlap; some bursts are silent.
  int hitCoin = 0;
  for (std::size_t i = mark; i < Plays().size(); ++i) hitCoin += Plays()[i].clip == "hitCoin";
  EXPECT_GT(hitCoin, 0);
  EXPECT_LE(hitCoin, 100);
}

// A load of the game scene keeps the managers that live for the run as they are and builds only
// those that are missing: no second copy of any of them exists after the load.
TEST_F(KnifeGameSceneTest, ALoadKeepsTheLivingManagersAndBuildsOnlyAMissingOne) {
  ReachHome();
  struct Manager {
    const char* name;
    engine::Component* (*instance)();
  };
  const Manager managers[] = {
      {"StateManager", []() -> engine::Component* { return knifeByTolvrin::StateManager::Instance(); }},
      {"CoinManager", []() -> engine::Component* { return knifeByTolvrin::CoinManager::Instance(); }},
      {"SoundManager", []() -> engine::Component* { return knifeByTolvrin::SoundManager::Instance(); }},
      {"AudioSourcesScript", []() -> engine::Component* { return AudioSourcesScript::audioSourcesInstance(); }},
      {"CharacterManager", []() -> engine::Component* { return CharacterManager::Instance(); }},
      {"DailyRewardManager", []() -> engine::Component* { return knifeByTolvrin::DailyRewardManager::Instance(); }},
  };
  std::map<std::string, engine::ObjectId> before;
  for (const Manager& m : managers) {
    ASSERT_NE(m.instance(), nullptr) << m.name;
    before[m.name] = m.instance()->Id();
  }
  const int coinsBefore = knifeByTolvrin::CoinManager::Instance()->Coins();
  // The wallet goes; the next load must bring one back.
  engine::DestroyImmediate(&knifeByTolvrin::CoinManager::Instance()->gameObject());
  ASSERT_EQ(knifeByTolvrin::CoinManager::Instance(), nullptr);

  eng().LoadSceneNow(kGameSceneName);
  Frames(2);
  const auto count = [](const engine::Scene& scene, const std::string& name) {
    int n = 0;
    for (const auto& root : scene.roots()) n += root->name() == name;
    return n;
  };
  for (const Manager& m : managers) {
    SCOPED_TRACE(m.name);
    engine::Component* now = m.instance();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Id() == before[m.name], std::string(m.name) != "CoinManager");
    EXPECT_EQ(count(eng().PersistentScene(), m.name), 1);
    EXPECT_EQ(count(eng().ActiveScene(), m.name), 0);
  }
  // The new wallet reads the stored balance.
  EXPECT_EQ(knifeByTolvrin::CoinManager::Instance()->Coins(), coinsBefore);
}

}  // namespace
