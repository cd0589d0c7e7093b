#pragma once
// The real game scene reached as far as play, with shortcuts into the play field: the waiting
// knife, the target, a "Finish" box standing in the flight, and the sounds played.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "economy/CoinManager.h"
#include "field/DynamicKnifeController.h"
#include "field/TargetController.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameFixture.h"

namespace testing_support {

class PlayFieldTest : public GameFixture {
 protected:
  // Starts the game and presses play; the first knife waits in position, taps are accepted.
  void ReachPlay(bool still = true) {
    StartGame();
    Frames(30);
    ASSERT_NE(Game(), nullptr);
    if (still) SetFlags(false, false);
    ASSERT_TRUE(Press("playBtn"));
    Frames(20);
    ASSERT_EQ(Game()->GameState(), GameState::Playing);
  }

  // The direction flags of every stage record; with neither set the target eases to 0 and stays.
  void SetFlags(bool clockVise, bool antiClockVise) {
    for (NormalStateConfig& config : Game()->listNormalStateConfig) {
      config.clockVise = clockVise;
      config.antiClockVise = antiClockVise;
    }
  }

  DynamicKnifeController* Knife() { return dynamic_cast<DynamicKnifeController*>(Game()->currentDynamicKnifeControl.Get()); }
  engine::Vec2 TargetCentre() { return Target()->transform().position().xy(); }

  // A "Finish"-tagged box fixed in the field, as a stuck knife would stand there.
  engine::GameObject* Blocker(engine::Vec2 centre, engine::Vec2 size) {
    engine::GameObject* object = engine::GameObject::Create("Blocker");
    object->SetTag("Finish");
    object->transform().SetPosition(centre);
    object->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return object;
  }

  int PlaysOf(const std::string& clip, std::size_t from = 0) const {
    int n = 0;
    for (std::size_t i = from; i < Plays().size(); ++i) n += Plays()[i].clip == clip;
    return n;
  }

  // Throws the waiting knife and runs frames until it sticks or falls; returns its height then.
  float ThrowAndLand(DynamicKnifeController* knife) {
    Tap();
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      if (knife->transform().parent() || knife->rigid->bodyType() == engine::RigidbodyType2D::Dynamic) break;
    }
    return knife->transform().position().y;
  }
};

}  // namespace testing_support
