#pragma once
// The import's messages: HTML fragments, each one table, at most 20 and a
// closing note. Every text from a file or the user is escaped; only the
// name groups built here carry their own markup.

#include <QString>
#include <QStringList>

#include <functional>

namespace PCBImportMessages {

constexpr int kMaxMessages = 20;
// Pixels a text takes on screen.
using TextWidth = std::function<int(const QString&)>;
// The application font's advance; 0 without a GUI application.
int applicationFontWidth(const QString& text);

// `text` escaped and centred in a one-cell table; nothing on a null list.
void append(QStringList* messages, const QString& text);
// A heading over a bullet list of names in one table as wide as its widest
// line plus 24 pixels (1 to 420); nothing for no names.
void appendGroup(QStringList* messages, const QString& heading, const QStringList& names,
                 const TextWidth& width = applicationFontWidth);

} // namespace PCBImportMessages
