#pragma once
// DEPENDENCIES: GLib's GDBus (gio-2.0) and a notification server on the session bus
// (org.freedesktop.Notifications).
// LIMITATIONS: no session bus is started when there is none (no autolaunch); how the
// notification looks (which icon goes where, whether it makes a sound) is the server's choice;
// no server has a hint for an icon's tint, so the small icon is the tinted picture itself.
//
// One desktop notification shown by `zuzod --remind ID` when its timer fires: the title, the
// text, the small and large icons, a "Play" action, the desktop's sound (not silent) where the
// server plays sounds, and a bounded wait for the player's click.

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

struct DesktopNotice {
  std::string appName = "Zuzod";
  std::string title;
  std::string text;
  std::string smallIcon;     // a file path or an icon name: the reminder's message symbol
  std::string largeIcon;     // a file path: the game's own icon
  std::string desktopEntry;  // the desktop entry's id, e.g. "org.zuzod.Zuzod"
  std::string actionLabel = "Play";
  bool silent = false;
};

// What reaches the notification server, whatever a hand-edited reminders file or the path the
// game was installed under holds: the title as plain text, the text with the server's markup
// characters escaped (both valid UTF-8, without control characters but the text's line breaks),
// and a file path as a file:// URI, which is ASCII for any path. Used by ShowNotificationAndWait.
std::string NotificationTitle(std::string_view title);
std::string NotificationBody(std::string_view text);
std::string NotificationIcon(const std::string& fileOrName);

enum class NoticeOutcome {
  Clicked,    // the player chose the action (or clicked the notification itself)
  Dismissed,  // closed without the action, or the server offers no actions to wait for
  TimedOut,   // no answer within the wait: the notification was taken back
  Failed,     // no session bus, no server, or the server refused (error says which)
};

struct NoticeResult {
  NoticeOutcome outcome = NoticeOutcome::Failed;
  std::string error;
};

// Shows `notice` and waits at most `wait` for an answer. `busAddress` empty: the session bus
// (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus); tests give a private bus's address.
NoticeResult ShowNotificationAndWait(const DesktopNotice& notice, std::chrono::seconds wait,
                                     const std::string& busAddress = {});

// Empty when a notification server is on the session bus (or can be started by it); else why
// not, in a few words ("no session bus", "no notification server on the session bus").
std::string NotificationServerMissing(const std::string& busAddress = {});

}  // namespace engine
