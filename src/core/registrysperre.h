#pragma once
// The per-user store writes its file under a lock file beside it. A process
// killed while it took the lock leaves that file empty; Qt cannot read an
// owner from it and waits until it is 30 s old, so every later write of a
// window position or a sale number would hang that long.
#include <QString>

// Removes the lock file of the store file when it names no owner (empty or
// unreadable). A lock that names its owner is left to Qt, which takes it
// over at once when that process is gone and waits while it lives.
// Returns whether a lock was removed.
bool verwaiste_sperre_entfernen(const QString& speicherdatei);
