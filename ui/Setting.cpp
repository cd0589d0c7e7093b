/*
 * Swaps the settings page for a rating popup and back. RateGame keeps the stars in ratedStar and
 * Submit acts on them: five opens the store link, one to four shows feedbacks1, and none shows
 * feedbacks with the popup left up. TimeGap hides both messages after kFeedbackSeconds.
 */
#include "ui/Setting.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"

namespace {
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void Setting::ShowStars(int upTo) {
  // Star k sits at index k, so index 0 is not touched and a shorter list is allowed. ShowStars(3)
  // shows 1 to 3 and hides 4 and 5.
  for (int k = 1; k <= 5; ++k)
    if (k < static_cast<int>(starts.size())) Show(starts[static_cast<std::size_t>(k)], k <= upTo);
}

void Setting::rate() {
  Show(settingsPage, false);
  Show(Ratepop, true);
}

void Setting::HidePopUp() {
  Show(Ratepop, false);
  Show(settingsPage, true);
}

void Setting::RateGame(int ratestar) {
  ShowStars(ratestar);
  ratedStar = ratestar;
}

void Setting::Submit() {
  if (ratedStar >= 5) {
    engine::PlayerPrefs::SetString(kRateKey, "false");
    ShowStars(0);
    engine::Device::links().Open(storeLink);
    HidePopUp();
    ratedStar = 0;
  } else if (ratedStar >= 1) {
    Show(feedbacks1, true);
    HidePopUp();
    ShowStars(0);
    ratedStar = 0;
  } else if (ratedStar == 0) {
    Show(feedbacks, true);
    ShowStars(0);
  }
  StartRoutine(TimeGap());
}

engine::Routine Setting::TimeGap() {
  co_await engine::WaitForSeconds(kFeedbackSeconds);
  Show(feedbacks, false);
  Show(feedbacks1, false);
}

void Setting::close() {
  HidePopUp();
  ShowStars(0);
}

void Setting::feed() {
  if (ratedStar >= 5) Show(feedbacks, true);
}

void Setting::yes() { engine::Application::Quit(); }
