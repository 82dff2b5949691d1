#pragma once
// The parameter page's writes to the known-machine table: the machine's row
// renamed (with the link's address) after the machine took its new name,
// and deleted after a restore of its factory settings. Qt's default
// connection on the library file, values always bound; debug lines only,
// as the page reports nothing else about the table.

#include <QString>

namespace known_machine_edits {

bool renameMachine(const QString& oldName, const QString& newName, const QString& address);
bool deleteMachine(const QString& name);

} // namespace known_machine_edits
