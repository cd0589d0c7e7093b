/*
 * Shares the subject and body through the device's sharer and, when the sharer answers with a
 * notice, shows that text in a panel for kNoticeSeconds.
 */
#include "ui/ShareImage.h"

#include "platform/device/TextSharer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Translate.h"

namespace {
// The sharers' notice, for the catalogue: the device layer writes it in English.
constexpr const char* kLinkCopied = engine::TrMark("Link copied");
static_assert(engine::kLinkCopiedNotice == kLinkCopied);
}  // namespace

void ShareImage::ShareGame() {
  engine::TextSharer& sharer = engine::Device::sharing();
  engine::Handle<ShareImage> self = this;
  sharer.SetNoticeCallback([self](std::string_view text) {
    if (ShareImage* share = self.Get(); share && share->IsActiveAndEnabled()) {
      // A newer notice stops the older routine, whose pending hide would otherwise close the panel
      // too early.
      share->StopRoutine(share->noticeRoutine_);
      share->noticeRoutine_ = share->StartRoutine(share->ShowNotice(std::string(text)));
    }
  });
  sharer.Share(subject, body);
  sharer.SetNoticeCallback(nullptr);
}

// Takes the string by value, so the coroutine owns its text and does not depend on the callback's
// view.
engine::Routine ShareImage::ShowNotice(std::string text) {
  if (engine::Text* label = notice.Get()) label->SetMessage(text);
  if (engine::GameObject* panel = noticePanel.Get()) panel->SetActive(true);
  co_await engine::WaitForSeconds(kNoticeSeconds);
  if (engine::GameObject* panel = noticePanel.Get()) panel->SetActive(false);
}
