#pragma once
// The toolkit's accessibility bridge asks for the desktop session's message
// bus when the first window gets a text. Where no session bus is set and none
// can be started (no dbus-launch on the PATH), the D-Bus library still tries
// to start one: it forks the whole program and looks for dbus-launch in every
// folder of the PATH. That costs the start a blocking wait of about 15 ms,
// and every page the program writes afterwards takes a copy-on-write fault.
// The attempt cannot succeed, so it is skipped: the bus address becomes the
// socket of the user's own bus, which is used as soon as such a bus appears
// and otherwise fails at once.
#include <QString>

// The address to give DBUS_SESSION_BUS_ADDRESS, or empty to leave it alone:
// adresse is its current value, laufzeitordner XDG_RUNTIME_DIR, bus_da
// whether the user's bus socket exists there, starter_da whether dbus-launch
// can be found.
QString sitzungsbus_ersatzadresse(const QString& adresse, const QString& laufzeitordner, bool bus_da, bool starter_da);

// Applies the above to this process; call at the top of main, before the
// toolkit starts.
void sitzungsbus_vorbereiten();
