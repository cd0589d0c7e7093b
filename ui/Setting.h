#pragma once
// The star-rating pop-up: five stars to choose from, a submit button and two short messages.
// A five-star rating stores "rate" = "false" and sends the player to the game's store page
// through the platform's link service; one to four stars thank the player and stay in the game;
// submitting without stars asks for them. Each submit hides the messages again after 0.9 s.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
}

class Setting : public engine::Component {
 public:
  static constexpr const char* kRateKey = "rate";
  static constexpr float kFeedbackSeconds = 0.9f;

  // --- scene settings ---
  // The star highlights: elements 1 to 5 stand for stars 1 to 5; element 0 is not used.
  std::vector<engine::Handle<engine::GameObject>> starts;
  int ratedStar = 0;                              // the rating chosen so far; 0 = none
  engine::Handle<engine::GameObject> feedbacks;   // asks for stars (submitted without any)
  engine::Handle<engine::GameObject> feedbacks1;  // thanks for a rating of 1 to 4
  engine::Handle<engine::GameObject> Ratepop;
  // The page the pop-up is opened from: it gives way while the pop-up is up, and comes back
  // (with its focus on the rate button) when it goes.
  engine::Handle<engine::GameObject> settingsPage;
  std::string storeLink;  // the game's store page, an https address

  void rate();
  // Shows stars 1 to `ratestar`, hides the others, remembers the rating.
  void RateGame(int ratestar);
  void Submit();
  // Hides the pop-up and the stars; the rating chosen is kept.
  void close();
  void feed();
  void yes();
  engine::Routine TimeGap();

 private:
  void ShowStars(int upTo);
  void HidePopUp();
};
