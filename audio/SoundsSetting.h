#pragma once
// The music button of the settings page: two faces, one shown while the background music is on
// and one while it is muted, and the button's action, which flips the game's one music switch
// (AudioSourcesScript) by the face that is shown. The copy created last is instance(); the
// switch shows itself on its faces whenever it flips, from either button.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"

namespace engine {
class GameObject;
}

class SoundsSetting : public engine::Component {
 public:
  static SoundsSetting* instance() { return instanceSlot().Get(); }

  // --- scene settings ---
  engine::Handle<engine::GameObject> MusicOn;   // shown while the music is on
  engine::Handle<engine::GameObject> MusicOff;  // shown while it is muted

  // Shows the face that matches the stored switch.
  void CheckSoundIsOnOff();
  // The music button: from the on face mutes the music; from the off face unmutes it and plays
  // it again from its beginning; with neither face shown, nothing.
  void ControlMusic_Volume();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  // This run's instance (engine::RunContext): a second run in one process never sees it.
  static engine::Handle<SoundsSetting>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<SoundsSetting>>();
  }
};
