#pragma once
// The one message for files a place of the program will not open: each
// refused file by name, and what that place takes instead. A file is never
// dropped without a word.

#include <QString>
#include <QStringList>

class QWidget;

namespace RefusedFiles {

// The message's text: one line per refused file (its name, not its
// folder), then what is taken.
QString text(const QStringList& refused, const QString& takes);

// Shows the message (a warning box through the modal seam) when `refused`
// holds any file.
void tell(QWidget* parent, const QStringList& refused, const QString& takes);

} // namespace RefusedFiles
