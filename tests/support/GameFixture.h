#pragma once
// The whole game, headless: an engine stepped by hand, the physics world, the shipped content
// (loaded once per test program: synthesising the sounds is the slow part) and the scenes.
// Input is queued as the window would queue it.

#include <memory>

#include "core/GameManagerKnife.h"
#include "field/DynamicKnifeController.h"
#include "field/TargetController.h"
#include "platform/engine/Input.h"
#include "platform/gui/Button.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/null/NullRenderDevice.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/null/NullAudioBackend.h"
#include "scenes/GameContent.h"
#include "support/EngineFixture.h"
#include "support/ShippedAssets.h"

namespace testing_support {

class GameFixture : public EngineFixture {
 protected:
  GameFixture() {
    engine::Camera::SetScreenSize({1080.0f, 1920.0f});
    physics_ = std::make_unique<engine::Physics2D>();
    engine::AudioSystemOptions audio;
    audio.output = engine::AudioOutput::Recording;
    audio.soundsFolder.clear();  // the clips come with the shared content
    audio_ = std::make_unique<engine::AudioSystem>(audio);
    RegisterGameScenes(Content());
  }
  ~GameFixture() override {
    audio_.reset();
    physics_.reset();
  }

  static const engine::synth::SoundLibrary& Sounds() {
    static const engine::synth::SoundLibrary sounds =
        engine::synth::SoundLibrary::Load(ShippedAssets() / "sounds", engine::DefaultSoundCacheFolder());
    return sounds;
  }
  static const GameContent& Content() {
    static engine::NullRenderDevice device;
    static std::unique_ptr<GameContent> content = GameContent::Load(device, Sounds(), ShippedAssets());
    return *content;
  }

  // Every play so far, in order.
  const std::vector<engine::NullPlay>& Plays() const { return audio_->recording()->Plays(); }

  void StartGame() { eng().LoadSceneNow(kGameSceneName); }

  // Starts the game and waits on the home screen until the first stage is set up.
  void ReachHome() {
    StartGame();
    Frames(30);
    ASSERT_NE(Game(), nullptr);
    ASSERT_EQ(Game()->GameState(), GameState::Prepare);
  }

  // A tap: the pointer goes down and up again within one frame, as a quick touch does.
  void Tap(engine::Vec2 at = {540.0f, 1500.0f}) {
    eng().input().Queue({engine::InputEvent::Kind::PointerDown, at});
    eng().input().Queue({engine::InputEvent::Kind::PointerUp, at});
  }

  bool Press(std::string_view button) {
    engine::Button* b = engine::Button::FindByName(button);
    return b && b->Click();
  }

  GameManagerKnife* Game() { return GameManagerKnife::Instance(); }
  // The round's target and its throwable knives, as the play field's own classes.
  TargetController* Target() { return dynamic_cast<TargetController*>(Game()->targetControl.Get()); }
  DynamicKnifeController* StageKnife(std::size_t i) {
    return dynamic_cast<DynamicKnifeController*>(Game()->listDynamicKnifeControl.at(i).Get());
  }

 private:
  std::unique_ptr<engine::Physics2D> physics_;
  std::unique_ptr<engine::AudioSystem> audio_;
};

}  // namespace testing_support
