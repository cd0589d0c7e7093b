/*
 * Turns both kinds of share call into one Request, hands its text to the platform's sharer and
 * returns the Request to the caller. Share() and ShareMultiple() only reshape their file
 * arguments; ShareAndroid() does the work for both.
 */
#include "ui/NativeShare.h"

#include "platform/engine/Services.h"

NativeShare::Request NativeShare::Share(const std::string& body, const std::optional<std::string>& filePath,
                                        const std::optional<std::string>& url, const std::string& subject,
                                        const std::string& mimeType, bool chooser, const std::string& chooserText) {
  (void)chooserText;  // a single file's chooser always reads the default title
  return ShareAndroid(body, subject, url, std::vector<std::optional<std::string>>{filePath}, mimeType, chooser,
                      kChooserTitle);
}

NativeShare::Request NativeShare::ShareMultiple(const std::string& body,
                                                const std::optional<std::vector<std::string>>& filePaths,
                                                const std::optional<std::string>& url, const std::string& subject,
                                                const std::string& mimeType, bool chooser,
                                                const std::string& chooserText) {
  // No list stays no list, so the request gets no streams; an empty list gives streams that are
  // set but empty, and the shared text gains no line.
  std::optional<std::vector<std::optional<std::string>>> paths;
  if (filePaths) paths.emplace(filePaths->begin(), filePaths->end());
  return ShareAndroid(body, subject, url, paths, mimeType, chooser, chooserText);
}

NativeShare::Request NativeShare::ShareAndroid(const std::string& body, const std::string& subject,
                                               const std::optional<std::string>& url,
                                               const std::optional<std::vector<std::optional<std::string>>>& filePaths,
                                               const std::string& mimeType, bool chooser,
                                               const std::string& chooserText) {
  Request request;
  request.mimeType = mimeType;
  request.subject = subject;
  request.text = body;
  // An empty link counts as no link, so the files are still used; stream and streams are never
  // both set.
  if (url && !url->empty()) {
    request.stream = *url;
  } else if (filePaths) {
    std::vector<std::string> addresses;
    for (const auto& path : *filePaths) addresses.push_back("file://" + path.value_or(""));
    request.streams = std::move(addresses);
  }
  request.chooser = chooser;
  if (chooser) request.chooserTitle = chooserText;

  // The desktop's sharer takes a text: the attachments follow it, one address a line.
  std::string text = request.text;
  // Only this local copy grows: body "Hi" with link "L" shares "Hi", a line break and "L", while
  // request.text stays "Hi".
  if (request.stream) text += "\n" + *request.stream;
  if (request.streams)
    for (const std::string& address : *request.streams) text += "\n" + address;
  engine::Device::sharing().Share(request.subject, text);
  return request;
}
