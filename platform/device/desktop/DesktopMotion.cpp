// DEPENDENCIES: GIO's GSettings (the desktop's settings store, dconf under GNOME).
// LIMITATIONS: reads GNOME's interface setting once, at start; other desktops without that schema read as not asking.

#include "platform/device/desktop/DesktopMotion.h"

#include <gio/gio.h>

namespace engine {

bool DesktopAsksReducedMotion() {
  // Looked up first: g_settings_new aborts the program on a schema that is not installed.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return false;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
  if (!schema) return false;
  bool asks = false;
  if (g_settings_schema_has_key(schema, "enable-animations")) {
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    asks = !g_settings_get_boolean(settings, "enable-animations");
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return asks;
}

}  // namespace engine
