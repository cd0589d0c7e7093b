/*
 * Shares the text and shows a notice that the sharer raises during the call.
 */
#include "ui/ShareImage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/gui/Text.h"

void ShareImage::ShareGame() {
  engine::TextSharer& sharer = engine::Device::sharing();
  engine::Handle<ShareImage> self = this;
  sharer.SetNoticeCallback([self](std::string_view text) {
    if (ShareImage* share = self.Get(); share && share->IsActiveAndEnabled()) {
      // Ends an older notice's timer, which would otherwise hide the new notice early: one started
      // 1 s before would do so after 0.5 s.
      share->StopRoutine(share->noticeRoutine_);
      share->noticeRoutine_ = share->StartRoutine(share->ShowNotice(std::string(text)));
    }
  });
  sharer.Share(subject, body);
  // The callback is removed once Share() returns, so later shares by other code bring no notices
  // here.
  sharer.SetNoticeCallback(nullptr);
}

engine::Routine ShareImage::ShowNotice(std::string text) {
  if (engine::Text* label = notice.Get()) label->SetText(text);
  if (engine::GameObject* panel = noticePanel.Get()) panel->SetActive(true);
  co_await engine::WaitForSeconds(kNoticeSeconds);
  if (engine::GameObject* panel = noticePanel.Get()) panel->SetActive(false);
}
