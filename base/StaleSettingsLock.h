#pragma once
// The lock file ("<settings file>.lock") that the toolkit makes beside a
// settings file while it writes it. A process killed inside such a write
// leaves the lock behind, often still empty, and the toolkit then waits half
// a minute before it takes the lock over. Here a lock whose owner is gone is
// taken over at once: the toolkit's owner holds an advisory lock on the file
// for as long as it writes, so a file nobody holds that way, and whose
// recorded process (if any) no longer runs on this host, is stale.

#include <QString>

namespace StaleSettingsLock {

// Removes the lock of `settingsFile` when it is stale; true when it did.
// A lock that a process still holds, that names a running process, or that
// another host made, is left alone.
bool takeOver(const QString& settingsFile);

} // namespace StaleSettingsLock
