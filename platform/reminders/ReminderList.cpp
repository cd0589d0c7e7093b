/*
 * Converts pending reminders to JSON text and back, and replaces files whole. Saving builds the
 * complete text in memory and passes it to the atomic writer, which reports failure as a returned
 * text; loading throws instead, holding the file size, item count and field lengths to limits. Due
 * times are ticks in memory and date text on disk. Nothing is kept between calls, so the file is
 * the only shared state.
 */
#include "platform/reminders/ReminderList.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/base/CheckedJson.h"
#include "platform/device/Clock.h"

namespace engine {
namespace {

constexpr std::size_t kLargestFile = 256 * 1024;
constexpr std::size_t kLongestText = 500;

// Reads errno, so call it before any cleanup that may change errno.
std::string Failed(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may take only part: if 600 of 1000 bytes go out, the next round sends 400 from
    // offset 600.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string SaveReminderList(const std::filesystem::path& file, const std::vector<PendingReminder>& list) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const PendingReminder& r : list)
    items.push_back({{"id", r.id}, {"due", FormatDateTime(r.dueUtcTicks)}, {"title", r.title}, {"text", r.text}});
  // Invalid UTF-8 in a title or text is replaced in the output; the default handler would throw.
  return WriteFileAtomically(file, nlohmann::ordered_json{{"reminders", items}}.dump(
                                       2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                                       "\n");
}

std::string WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
  // In the same folder as the target, because rename cannot cross file systems; the process id
  // keeps two processes from sharing one partial file.
  const std::filesystem::path partial = file.string() + "." + std::to_string(::getpid()) + ".partial";
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Failed("cannot write", partial);
  // Durable before the rename, so a crash leaves the old list or the whole new one.
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    std::string error = Failed("cannot write", partial);
    ::close(fd);
    ::unlink(partial.c_str());
    return error;
  }
  ::close(fd);
  if (::rename(partial.c_str(), file.c_str()) != 0) {
    std::string error = Failed("cannot replace", file);
    ::unlink(partial.c_str());
    return error;
  }
  // Syncing the folder makes the rename itself durable. Failure here is not reported, since the
  // new file is already in place. A bare file name has no parent, so "." is opened.
  if (const int dir =
          ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::vector<PendingReminder> LoadReminderList(const std::filesystem::path& file) {
  std::error_code error;
  // Looks at the link itself, so a dangling symlink counts as present and goes on to Load instead
  // of passing for an empty list.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return {};
  const JsonDocument doc = JsonDocument::Load(file, kLargestFile);
  JsonObject top(doc.Root());
  std::vector<PendingReminder> list;
  for (const JsonValue& item : top.Require("reminders").Items(kMostPendingReminders)) {
    JsonObject entry(item);
    PendingReminder r;
    const JsonValue id = entry.Require("id");
    r.id = id.String(40);
    if (!IsSafeReminderId(r.id)) id.Fail("must be digits and '-', starting with a digit");
    const JsonValue due = entry.Require("due");
    // A date that does not parse is reported against the `due` value, like the other rule
    // failures.
    try {
      r.dueUtcTicks = TicksFromDateTime(ParseDateTime(due.String(32)));
    } catch (const std::invalid_argument& e) {
      due.Fail(e.what());
    }
    r.title = entry.Require("title").String(kLongestText);
    r.text = entry.Require("text").String(kLongestText);
    entry.CheckUnknown();
    list.push_back(std::move(r));
  }
  top.CheckUnknown();
  return list;
}

}  // namespace engine
