#pragma once
// A general share-request builder over the platform's sharer: a text with a subject, and either
// a link or a list of files, optionally through a chooser with a title. A non-empty link wins
// over files; files are given as paths and sent as "file://" addresses (a missing path still
// adds the bare "file://"). The desktop's sharer takes the subject and the text, with the link
// or the addresses on lines of their own. No control of the game calls it.

#include <optional>
#include <string>
#include <vector>

class NativeShare {
 public:
  // What a share sends, as the platform's share mechanism would receive it.
  struct Request {
    std::string action = "send";
    std::string mimeType;
    std::string subject;
    std::string text;
    std::optional<std::string> stream;                // the link, when there is one
    std::optional<std::vector<std::string>> streams;  // the files' addresses, when there is no link
    bool chooser = false;
    std::string chooserTitle;

    bool operator==(const Request&) const = default;
  };

  static constexpr const char* kChooserTitle = "Select sharing app";

  // One file (or none); the chooser is always titled "Select sharing app".
  static Request Share(const std::string& body, const std::optional<std::string>& filePath = std::nullopt,
                       const std::optional<std::string>& url = std::nullopt, const std::string& subject = "",
                       const std::string& mimeType = "text/html", bool chooser = false,
                       const std::string& chooserText = kChooserTitle);
  static Request ShareMultiple(const std::string& body,
                               const std::optional<std::vector<std::string>>& filePaths = std::nullopt,
                               const std::optional<std::string>& url = std::nullopt, const std::string& subject = "",
                               const std::string& mimeType = "text/html", bool chooser = false,
                               const std::string& chooserText = kChooserTitle);
  // Builds the request, hands it to the platform's sharer and returns it.
  static Request ShareAndroid(const std::string& body, const std::string& subject,
                              const std::optional<std::string>& url,
                              const std::optional<std::vector<std::optional<std::string>>>& filePaths,
                              const std::string& mimeType, bool chooser, const std::string& chooserText);
};
