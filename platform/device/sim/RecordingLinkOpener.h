// DEPENDENCIES: nothing; accepted links are kept in order instead of being opened.
// LIMITATIONS: cannot open anything, so it can never fail once a link is accepted.
#pragma once

#include <string>
#include <vector>

#include "platform/device/LinkOpener.h"

namespace engine {

// The link opener of tests and the headless driver.
class RecordingLinkOpener final : public LinkOpener {
 public:
  // Checks links as an opener for `schemes` would (a web page's: https only).
  explicit RecordingLinkOpener(LinkSchemes schemes = LinkSchemes::HttpAndHttps) : LinkOpener(schemes) {}

  // Every link that passed the check, in the order they were opened.
  const std::vector<std::string>& OpenedLinks() const { return opened_; }

 protected:
  bool Launch(const std::string& link) override {
    opened_.push_back(link);
    return true;
  }

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
