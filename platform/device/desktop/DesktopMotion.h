// DEPENDENCIES: GIO's GSettings (the desktop's settings store, dconf under GNOME).
// LIMITATIONS: reads GNOME's interface setting once, at start; other desktops without that schema read as not asking.
#pragma once
//
// Whether the desktop asks programs for less motion: GNOME's "Reduce animation" switch,
// org.gnome.desktop.interface enable-animations false. Where the schema is not installed (no
// GNOME settings on the machine) or the key is missing, the desktop does not ask.

namespace engine {

bool DesktopAsksReducedMotion();

}  // namespace engine
