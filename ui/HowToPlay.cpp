/*
 * Shows the how-to-play page in one of two modes, kept in firstTime_: ahead of the first round,
 * where Close also starts the round, or as help, where Close only hides it. Show sets the mode on
 * each opening.
 */
#include "ui/HowToPlay.h"

#include <utility>

#include "platform/engine/Services.h"
#include "platform/i18n/Translate.h"
#include "ui/UIManagerKnife.h"

void HowToPlay::OnCreate() { instanceSlot() = this; }

void HowToPlay::OnDestroy() {
  if (instanceSlot().Get() == this) instanceSlot() = nullptr;
}

bool HowToPlay::IsOpen() const {
  const engine::GameObject* p = page.Get();
  return p && p->activeSelf();
}

bool HowToPlay::OpensBeforeFirstRound() {
  if (!FirstTimeGuideOn()) return false;
  if (engine::PlayerPrefs::GetInt(kSeenKey, 0) == 1 || !page.Get()) return false;
  Show(true);
  return true;
}

void HowToPlay::Open() { Show(false); }

void HowToPlay::Show(bool firstTime) {
  if (build) std::exchange(build, nullptr)();
  firstTime_ = firstTime;
  if (engine::Text* label = closeLabel.Get())
    label->SetMessage(firstTime ? engine::TrMark("SKIP") : engine::TrMark("CLOSE"));
  if (engine::GameObject* p = page.Get()) p->SetActive(true);
}

void HowToPlay::MarkSeen() {
  if (engine::PlayerPrefs::GetInt(kSeenKey, 0) == 1) return;
  engine::PlayerPrefs::SetInt(kSeenKey, 1);
  engine::PlayerPrefs::Save();
}

void HowToPlay::Close() {
  // Marked before PlayBtn is called, so OpensBeforeFirstRound answers false from here on and the
  // page does not come up again.
  MarkSeen();
  if (engine::GameObject* p = page.Get()) p->SetActive(false);
  if (firstTime_)
    if (UIManagerKnife* ui = UIManagerKnife::Instance()) ui->PlayBtn();
}

void HowToPlay::Play() {
  MarkSeen();
  // Cleared so that a later Close cannot start another round.
  firstTime_ = false;
  if (engine::GameObject* p = page.Get()) p->SetActive(false);
  if (UIManagerKnife* ui = UIManagerKnife::Instance()) ui->PlayBtn();
}
