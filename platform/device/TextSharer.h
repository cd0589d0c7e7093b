#pragma once
// Sharing a short text (a subject and the store-page link) through the platform: the share
// button of the home screen uses it. On a phone this is the share sheet; on the desktop the text
// goes to the clipboard and the UI confirms it on screen. Every request is kept in order so tests
// and the driver's trace can see it. Implementations: platform/device/system/ClipboardSharer.h
// and platform/device/sim/RecordingSharer.h.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The notice the UI shows when a shared text landed on the clipboard.
inline constexpr std::string_view kLinkCopiedNotice = "Link copied";

struct ShareRequest {
  std::string subject;
  std::string text;

  bool operator==(const ShareRequest&) const = default;
};

// What the clipboard receives for a request: the subject and the text on two lines, or only the
// text when the subject is empty.
std::string ClipboardTextOf(const ShareRequest& request);

class TextSharer {
 public:
  // Called on the main thread, after a share, with a short text for the UI to show
  // (kLinkCopiedNotice); it may change the UI but should not share again.
  using NoticeCallback = std::function<void(std::string_view notice)>;

  virtual ~TextSharer() = default;

  // Records the request, hands it to the platform, and raises the notice callback if the
  // platform has something to say. Main thread only.
  void Share(std::string_view subject, std::string_view text);

  void SetNoticeCallback(NoticeCallback callback) { notice_ = std::move(callback); }
  const std::vector<ShareRequest>& Requests() const { return requests_; }

 protected:
  // Delivers a request; returns the notice to show, or nullopt for none (e.g. it failed).
  virtual std::optional<std::string> Deliver(const ShareRequest& request) = 0;

 private:
  std::vector<ShareRequest> requests_;
  NoticeCallback notice_;
};

}  // namespace engine
