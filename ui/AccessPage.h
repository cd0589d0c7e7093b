#pragma once
// The access page, opened from the settings page: text size (normal, large, larger), reduced
// motion (as the device asks, on, off), high contrast, and the keys and controller buttons of
// throwing, pausing and going back. Each row applies at once and is kept (engine::Access).
//
// A key row listens for the next key (a button row for the next controller button): the key
// pressed becomes the action's, and an action that had it takes the key the moved one left, so
// no key does two things. Escape (or the controller's Back) stops listening and keeps what was
// bound; the fixed keys (Enter, arrows, Tab) are not taken. "Default keys" brings every
// binding back.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Access.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"
#include "platform/gui/Text.h"

class AccessPage : public engine::Component {
 public:
  // --- scene settings ---
  engine::Handle<engine::GameObject> page;  // the cover holding the panel: what opens and closes
  engine::Handle<engine::Text> textSizeValue;
  engine::Handle<engine::Text> motionValue;
  engine::Handle<engine::Text> contrastValue;
  std::array<engine::Handle<engine::Text>, engine::kBoundActionCount> keyValues;
  std::array<engine::Handle<engine::Text>, engine::kBoundActionCount> buttonValues;
  engine::Handle<engine::Text> hint;  // what the page waits for
  // Fills the page (the rows above) when it first opens; empty once done or when built already.
  std::function<void()> build;

  static AccessPage* Instance() { return instanceSlot().Get(); }

  void Open();
  void Close();
  void NextTextSize();
  void NextMotion();
  void ToggleContrast();
  // Listens for the key (InputDevice::Keyboard) or button (Controller) of `action`.
  void Listen(engine::BoundAction action, engine::InputDevice device);
  void DefaultKeys();
  bool Listening() const { return listening_.has_value(); }

  // How a key or button is shown on its row: "SPACE", "LEFT SHIFT", "A".
  static std::string Shown(std::string_view name);

  void OnCreate() override;
  void OnDestroy() override;
  void OnStart() override;
  // While listening: takes the key pressed, or stops on Escape, the controller's Back or a
  // press of the pointer. Rewrites the rows when the settings changed.
  void OnUpdate() override;
  void OnDisable() override;

 private:
  static engine::Handle<AccessPage>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<AccessPage>>();
  }
  void Change(const engine::AccessSettings& settings);
  void StopListening();
  void Refresh();

  struct Listened {
    engine::BoundAction action;
    engine::InputDevice device;
    int framesWaited = 0;
  };
  std::optional<Listened> listening_;
  std::uint32_t shownVersion_ = ~0u;
};
