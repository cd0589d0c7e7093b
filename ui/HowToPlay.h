#pragma once
// The how-to-play page: four pictures with a line each (one tap throws; hit the target, not a
// knife; coins; the boss). The home screen's help button opens it; before the first round it
// opens by itself when the play button is pressed, once: seen or skipped, the preference
// "howToPlaySeen" is 1 and it never comes by itself again. From there its play button (or its
// skip button, before the first round) starts the round. The first-time rule is the player's:
// the window and the page turn it on (EnableFirstTimeGuide); headless runs have it only when
// their script names the key, so tests and simulated players start their rounds at once.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"
#include "platform/gui/Text.h"

class HowToPlay : public engine::Component {
 public:
  static constexpr const char* kSeenKey = "howToPlaySeen";

  // --- scene settings ---
  engine::Handle<engine::GameObject> page;
  engine::Handle<engine::Text> closeLabel;  // "SKIP" before the first round, else "CLOSE"
  // Fills the page when it first opens; empty once done or when built already.
  std::function<void()> build;

  static HowToPlay* Instance() { return instanceSlot().Get(); }
  static void EnableFirstTimeGuide() { engine::RunContext::Current().Get<FirstTimeGuide>().on = true; }
  static bool FirstTimeGuideOn() { return engine::RunContext::Current().Get<FirstTimeGuide>().on; }

  // The play button: true when the page opened instead of the round (the first time).
  bool OpensBeforeFirstRound();
  // The help button.
  void Open();
  // The close or skip button: marks the page seen; before the first round it starts the round.
  void Close();
  // The page's play button: marks it seen and starts the round.
  void Play();
  bool IsOpen() const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct FirstTimeGuide {
    bool on = false;
  };
  static engine::Handle<HowToPlay>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<HowToPlay>>();
  }
  void Show(bool firstTime);
  void MarkSeen();
  bool firstTime_ = false;
};
