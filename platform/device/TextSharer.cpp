#include "platform/device/TextSharer.h"

namespace engine {

std::string ClipboardTextOf(const ShareRequest& request) {
  if (request.subject.empty()) return request.text;
  return request.subject + "\n" + request.text;
}

void TextSharer::Share(std::string_view subject, std::string_view text) {
  requests_.push_back({std::string(subject), std::string(text)});
  // Deliver from a copy: a notice handler that shares again must not see a moved vector.
  const ShareRequest request = requests_.back();
  const std::optional<std::string> notice = Deliver(request);
  if (notice && notice_) notice_(*notice);
}

}  // namespace engine
