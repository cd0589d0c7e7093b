// DEPENDENCIES: nothing; it keeps a clipboard of its own.
// LIMITATIONS: cannot put anything on the machine's clipboard.
#pragma once

#include "platform/device/TextSharer.h"

namespace engine {

// The sharer of tests and the headless driver: behaves like the desktop one (clipboard text,
// then "Link copied") with a clipboard of its own.
class RecordingSharer final : public TextSharer {
 public:
  const std::string& ClipboardText() const { return clipboard_; }

 protected:
  std::optional<std::string> Deliver(const ShareRequest& request) override {
    clipboard_ = ClipboardTextOf(request);
    return std::string(kLinkCopiedNotice);
  }

 private:
  std::string clipboard_;
};

}  // namespace engine
