#pragma once
// What the round driver (GameManagerKnife) needs of the play field and of the screens, owned
// here so that core/ never includes the folders above it. field/ and ui/ implement these
// (TargetController, DynamicKnifeController, the coins, UIManagerKnife); the driver holds and
// calls them only as these bases. Calls from the implementations back into the round go to
// GameManagerKnife by name, or follow its phase event.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Sprite.h"

// The turning target of the game scene, as the stage set-up sees it.
class RoundTarget : public engine::Component {
 public:
  // Index of the ordinary-stage record whose direction flags steer the rotation.
  int currentStateOfLevel = 0;

  // The rim the stage's objects are placed on; null before the target is built.
  virtual engine::CircleCollider2D* circleCollider() const = 0;
  // Enables or disables the sprite renderers of the target and of all its active descendants.
  virtual void SetRenderers(bool active) = 0;
  virtual void SetTargetSprite(const engine::Sprite* sp) = 0;
  virtual void SetTargetBrokerSprite(const std::vector<const engine::Sprite*>& sp) = 0;
};

// A throwable knife, as the round brings it in and throws it.
class RoundKnife : public engine::Component {
 public:
  // Slides the knife to `pos` over `time` seconds (the throwing position).
  virtual void MoveToPosition(engine::Vec2 pos, float time) = 0;
  // Throws the knife up at `speed`.
  virtual void MoveUp(float speed) = 0;
};

// A coin that can be launched as a reward (the daily gift's coins are copies of the rim coin).
class RewardCoin : public engine::Component {
 public:
  // Sends a reward coin up from where it was made; it bursts at the top of its rise.
  virtual void PlayRewardCoinsEffect() = 0;
};

// The screens of the game scene, as the round updates them while a stage is set up and played.
class RoundScreens : public engine::Component {
 public:
  // The screens of the running game scene, or null (the first one made takes the place).
  static RoundScreens* Instance();

  // Colours the knife counter: `knifeCount` knives left, the thrown ones in `disableColor`.
  virtual void UpdateKnifesImg(int knifeCount, engine::Color disableColor, engine::Color enableColor) = 0;
  // Writes the stage heading over the progress dots ("BOSS FIGHT" on a boss stage).
  virtual void SetStageHeading(const std::string& text) = 0;
  virtual void SetBossName(const std::string& name) = 0;
  // The daily gift was taken: every screen makes way for the gift coins.
  virtual void DisableAllUI_GiftBtnClicked() = 0;

 protected:
  // Called by the implementation from OnCreate and OnDestroy.
  void Claim();
  void Release();
};
