// DEPENDENCIES: GLib's GDBus (gio-2.0) and a notification server on the session bus.
// LIMITATIONS: no session bus is started when there is none; the server decides how it looks.
#include "platform/reminders/desktop/DesktopNotification.h"

#include <cstdlib>
#include <filesystem>
#include <gio/gio.h>
#include <memory>

namespace engine {
namespace {

// Shows a desktop notification over D-Bus and blocks until the player answers or the wait runs
// out. Connect and Call hand back owned GLib objects, null on failure with the reason in `why`,
// and everything else is built on those two. ShowNotificationAndWait subscribes OnSignal, sends
// the notification, then runs a private main loop that OnSignal or OnTimeout quits; the three
// share one Waiting on its stack. All outgoing text passes through Printable or becomes a file URI
// first. NotificationServerMissing follows the same connection path but only asks the bus, so
// nothing is shown.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Applies to each Call on its own, not to the whole exchange, so a slow server adds to the time
// spent waiting for the click.
constexpr int kCallTimeoutMs = 5000;

// One overload per GLib type held in an Owned, which drops a reference instead of deleting.
// unique_ptr skips its deleter for null, so a null Owned can stand for failure.
struct Unref {
  void operator()(GDBusConnection* c) const { g_object_unref(c); }
  void operator()(GVariant* v) const { g_variant_unref(v); }
  void operator()(GMainContext* c) const { g_main_context_unref(c); }
  void operator()(GMainLoop* l) const { g_main_loop_unref(l); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref>;

// Consumes `error`: the message is copied out before the free, so the caller must not touch the
// pointer afterwards.
std::string TakeMessage(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

// The session bus's address, without ever asking GLib to autolaunch one.
std::string SessionBusAddress() {
  // A variable that is set but empty counts as unset and falls through to the runtime folder.
  if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS"); env && *env) return env;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code error;
    // The error_code overload does not throw, so a folder that cannot be examined counts as having
    // no socket. With XDG_RUNTIME_DIR=/run/user/1000 the result is unix:path=/run/user/1000/bus.
    if (std::filesystem::exists(socket, error)) return "unix:path=" + socket.string();
  }
  return {};
}

Owned<GDBusConnection> Connect(const std::string& busAddress, std::string& why) {
  const std::string address = busAddress.empty() ? SessionBusAddress() : busAddress;
  if (address.empty()) {
    why = "no session bus (neither DBUS_SESSION_BUS_ADDRESS nor $XDG_RUNTIME_DIR/bus)";
    return nullptr;
  }
  GError* error = nullptr;
  // The message-bus flag makes GDBus register with the bus on connecting; without it the
  // connection gets no name of its own and the bus would not route its calls.
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!connection) {
    why = "cannot reach the session bus: " + TakeMessage(error);
    return nullptr;
  }
  // With this flag on, GDBus would end the process when the bus drops the connection.
  g_dbus_connection_set_exit_on_close(connection, FALSE);
  return Owned<GDBusConnection>(connection);
}

// One blocking method call. A reply whose type differs from `replyType` is reported as an error,
// so callers can unpack a non-null reply without checking its type; a null `replyType` accepts
// whatever comes back.
Owned<GVariant> Call(GDBusConnection* connection, const char* service, const char* path, const char* interface,
                     const char* method, GVariant* parameters, const char* replyType, std::string& why) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(connection, service, path, interface, method, parameters,
                                                replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                kCallTimeoutMs, nullptr, &error);
  if (!reply) why = std::string(method) + ": " + TakeMessage(error);
  return Owned<GVariant>(reply);
}

bool ServerPresent(GDBusConnection* connection, std::string& why) {
  Owned<GVariant> owned = Call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", g_variant_new("(s)", kService), "(b)", why);
  if (!owned) return false;
  gboolean has = FALSE;
  g_variant_get(owned.get(), "(b)", &has);
  if (has) return true;
  // No owner yet does not mean no server: the bus can start an activatable service at its first
  // call, so that counts as present.
  Owned<GVariant> names = Call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "ListActivatableNames", nullptr, "(as)", why);
  if (!names) return false;
  GVariantIter* iter = nullptr;
  g_variant_get(names.get(), "(as)", &iter);
  const gchar* name = nullptr;
  bool found = false;
  while (g_variant_iter_next(iter, "&s", &name))
    if (g_strcmp0(name, kService) == 0) found = true;
  g_variant_iter_free(iter);
  if (!found) why = "no notification server on the session bus";
  return found;
}

// Links the signal and timeout callbacks to the waiting function. `outcome` starts as TimedOut and
// stays so unless OnSignal changes it, which is why OnTimeout sets nothing.
struct Waiting {
  guint32 id = 0;
  bool answered = false;
  NoticeOutcome outcome = NoticeOutcome::TimedOut;
  GMainLoop* loop = nullptr;
};

void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal, GVariant* parameters,
              gpointer data) {
  auto* waiting = static_cast<Waiting*>(data);
  // The first answer wins: a server may close the notification right after a click, and that close
  // must not turn Clicked into Dismissed.
  if (waiting->answered) return;
  guint32 id = 0;
  // The type is checked before unpacking because g_variant_get requires its format to match the
  // value.
  if (g_strcmp0(signal, "ActionInvoked") == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
    const gchar* key = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &key);
    // The signals also report other programs' notifications; only our id counts. `key` is not
    // compared, since both offered actions mean a click.
    if (id != waiting->id) return;
    waiting->outcome = NoticeOutcome::Clicked;
  } else if (g_strcmp0(signal, "NotificationClosed") == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
    // Unpacked only because the format has to cover the whole pair; whatever the reason, the close
    // counts as Dismissed.
    guint32 reason = 0;
    g_variant_get(parameters, "(uu)", &id, &reason);
    if (id != waiting->id) return;
    waiting->outcome = NoticeOutcome::Dismissed;
  } else {
    return;
  }
  waiting->answered = true;
  g_main_loop_quit(waiting->loop);
}

gboolean OnTimeout(gpointer data) {
  auto* waiting = static_cast<Waiting*>(data);
  g_main_loop_quit(waiting->loop);
  return G_SOURCE_REMOVE;
}

bool Has(GVariant* capabilities, const char* name) {
  if (!capabilities) return false;
  GVariantIter* iter = nullptr;
  g_variant_get(capabilities, "(as)", &iter);
  const gchar* cap = nullptr;
  bool found = false;
  while (g_variant_iter_next(iter, "&s", &cap))
    if (g_strcmp0(cap, name) == 0) found = true;
  g_variant_iter_free(iter);
  return found;
}

}  // namespace

std::string NotificationServerMissing(const std::string& busAddress) {
  std::string why;
  Owned<GDBusConnection> connection = Connect(busAddress, why);
  if (!connection) return why;
  if (!ServerPresent(connection.get(), why)) return why.empty() ? "no notification server on the session bus" : why;
  return {};
}

namespace {

// Valid UTF-8 without control characters (a line break kept where `keepLineBreaks`).
std::string Printable(std::string_view text, bool keepLineBreaks) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out;
  for (const char* p = valid; *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    // Dropped characters leave no space behind: "one\ntwo" becomes "onetwo" in a title but keeps
    // its break in a body, while a tab disappears from both.
    if (c == '\n' ? !keepLineBreaks : g_unichar_iscntrl(c)) continue;
    out.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
  }
  g_free(valid);
  return out;
}

}  // namespace

std::string NotificationTitle(std::string_view title) { return Printable(title, false); }

std::string NotificationBody(std::string_view text) {
  // The body may hold the server's markup: our text is plain, so its markup characters are
  // escaped rather than read.
  const std::string plain = Printable(text, true);
  gchar* escaped = g_markup_escape_text(plain.c_str(), static_cast<gssize>(plain.size()));
  std::string out = escaped;
  g_free(escaped);
  return out;
}

std::string NotificationIcon(const std::string& fileOrName) {
  if (fileOrName.empty() || fileOrName[0] != '/') return Printable(fileOrName, false);
  gchar* uri = g_filename_to_uri(fileOrName.c_str(), nullptr, nullptr);
  std::string out = uri != nullptr ? uri : "";
  g_free(uri);
  return out;
}

NoticeResult ShowNotificationAndWait(const DesktopNotice& notice, std::chrono::seconds wait,
                                     const std::string& busAddress) {
  // Starts as Failed, so the early returns below only need to fill in `error`.
  NoticeResult result;
  // Signals are delivered to the context that subscribed: our own, run only here.
  Owned<GMainContext> context(g_main_context_new());
  g_main_context_push_thread_default(context.get());
  // Pops the context on every return path. Declared after `context` and before `connection`, so
  // the connection is released first and the context last.
  struct Pop {
    GMainContext* c;
    ~Pop() { g_main_context_pop_thread_default(c); }
  } pop{context.get()};

  Owned<GDBusConnection> connection = Connect(busAddress, result.error);
  if (!connection) return result;
  std::string why;
  Owned<GVariant> capabilities =
      Call(connection.get(), kService, kPath, kInterface, "GetCapabilities", nullptr, "(as)", why);
  if (!capabilities) {
    result.error = "no notification server answers: " + why;
    return result;
  }
  const bool actions = Has(capabilities.get(), "actions");
  const bool sound = Has(capabilities.get(), "sound");

  Waiting waiting;
  Owned<GMainLoop> loop(g_main_loop_new(context.get(), FALSE));
  waiting.loop = loop.get();
  // Subscribed before the notification exists, so a quick click cannot come first.
  const guint subscription =
      g_dbus_connection_signal_subscribe(connection.get(), nullptr, kInterface, nullptr, kPath, nullptr,
                                         G_DBUS_SIGNAL_FLAGS_NONE, OnSignal, &waiting, nullptr);

  // Flat pairs of key and label: default, Play, play, Play with the usual label. Without action
  // support the list is sent empty.
  GVariantBuilder actionList;
  g_variant_builder_init(&actionList, G_VARIANT_TYPE("as"));
  if (actions) {
    // "default" is a click on the notification itself; "play" its button.
    for (const char* key : {"default", "play"}) {
      g_variant_builder_add(&actionList, "s", key);
      g_variant_builder_add(&actionList, "s", NotificationTitle(notice.actionLabel).c_str());
    }
  }
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(1));
  if (!notice.desktopEntry.empty())
    g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                          g_variant_new_string(NotificationTitle(notice.desktopEntry).c_str()));
  if (const std::string image = NotificationIcon(notice.largeIcon); !image.empty())
    g_variant_builder_add(&hints, "{sv}", "image-path", g_variant_new_string(image.c_str()));
  g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(notice.silent));
  if (sound && !notice.silent)
    g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string("message-new-instant"));

  // The 0 replaces no earlier notification and the -1 leaves the expiry to the server.
  // g_variant_new ends both builders and copies the strings, so the temporaries need only last for
  // this statement.
  Owned<GVariant> reply =
      Call(connection.get(), kService, kPath, kInterface, "Notify",
           g_variant_new("(susssasa{sv}i)", NotificationTitle(notice.appName).c_str(), 0u,
                         NotificationIcon(notice.smallIcon).c_str(), NotificationTitle(notice.title).c_str(),
                         NotificationBody(notice.text).c_str(), &actionList, &hints, -1),
           "(u)", why);
  if (!reply) {
    // `waiting` is on this stack, so the subscription pointing at it must end before returning.
    g_dbus_connection_signal_unsubscribe(connection.get(), subscription);
    result.error = "the notification server refused the notification: " + why;
    return result;
  }
  // Stored before the loop runs. Signals that arrived during the call are still queued in our
  // context, so OnSignal compares them with the real id.
  g_variant_get(reply.get(), "(u)", &waiting.id);

  if (!actions) {
    // Nothing to click: shown, and nothing more to wait for.
    result.outcome = NoticeOutcome::Dismissed;
  } else {
    // A negative wait becomes 0; cast directly, -5 would turn into 4294967291 seconds.
    GSource* timeout = g_timeout_source_new_seconds(static_cast<guint>(wait.count() < 0 ? 0 : wait.count()));
    g_source_set_callback(timeout, OnTimeout, &waiting, nullptr);
    // Attached to our own context, the only one this loop runs; on the default context it would
    // not fire here.
    g_source_attach(timeout, context.get());
    g_main_loop_run(loop.get());
    // Does nothing if the timeout already fired and removed itself; after a click it stops the
    // pending timer. The unref then drops the reference held since creation.
    g_source_destroy(timeout);
    g_source_unref(timeout);
    result.outcome = waiting.outcome;
    if (!waiting.answered) {
      // Taken back, so no button is left on the desktop that nobody listens to.
      Call(connection.get(), kService, kPath, kInterface, "CloseNotification", g_variant_new("(u)", waiting.id),
           nullptr, why);
    }
  }
  g_dbus_connection_signal_unsubscribe(connection.get(), subscription);
  g_dbus_connection_flush_sync(connection.get(), nullptr, nullptr);
  return result;
}

}  // namespace engine
