#pragma once
// DEPENDENCIES: the browser's Notifications API (through the page's service worker where it has
// one, as phones require), emscripten's file system for the kept list.
// LIMITATIONS: a reminder is shown only while the page is open: a page cannot schedule a
// notification for when it is closed, so a closed page's reminders are kept and never shown; the
// browser asks the player for permission only after a touch, a click or a key.
//
// The scheduler of the game as a web page. The pending list is written to reminders.json in the
// given folder (the saved game's, which the page keeps in IndexedDB) and handed to the page's
// script, which times each reminder while the page stays open and shows it as a notification
// where the player permits them. Permission is asked for at the first touch, click or key after
// a list is scheduled, never before (browsers refuse a request made without one). Where the
// reminders cannot reach the player later, one log line a run says so and where the list is
// kept. A click on a shown reminder focuses the page (or opens it with ?reminder=ID), and the
// game is told at its next ask, as the desktop's scheduler tells it.
//
// The work of a change (writing the file, timing the notifications) is done once at the end of
// the frame that made it, so a cancel and its eight schedules cost one write. Main thread only;
// needs a running Engine.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/reminders/ReminderScheduler.h"

namespace engine {

struct BrowserReminderOptions {
  // Holds reminders.json; empty: the list is kept in memory only.
  std::filesystem::path folder;
  // Whether the page keeps `folder` between visits; if not, `notKeptWhy` says why.
  bool kept = false;
  std::string notKeptWhy;
};

class BrowserReminderScheduler final : public ReminderScheduler, public FrameHook {
 public:
  explicit BrowserReminderScheduler(BrowserReminderOptions options);
  ~BrowserReminderScheduler() override;

  // FrameHook: the changes of this frame reach the file and the page.
  void Present() override;

  // The page's answer to the permission request (called from its script).
  void PermissionAnswered(bool granted);

  static BrowserReminderScheduler* Instance() { return instance_; }

 protected:
  void Changed() override { changed_ = true; }
  std::optional<OpeningNotification> TakeOpening() override;

 private:
  void Sync();
  // Where the list is kept, for the log lines.
  std::string KeptWhere() const;
  // One line a run about whether reminders can reach the player.
  void SayOnce(const std::string& line);

  static BrowserReminderScheduler* instance_;
  BrowserReminderOptions options_;
  std::optional<OpeningNotification> openedBy_;
  bool changed_ = false;
  bool said_ = false;
  bool saveFailed_ = false;
};

}  // namespace engine
