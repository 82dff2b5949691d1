#pragma once
// One console line: the time-stamped text with its final newline, and its
// kind, which gives its colour.

#include "machine/control/MdiLogType.h"

#include <QColor>
#include <QString>
#include <QTime>

struct MdiLogEntry
{
    QString text;
    MdiLogType type = MdiPlain;
};

namespace mdilog {

// "[HH:mm:ss] " before the message, "\n" after it unless it ends so.
QString stampedLine(const QString& message, const QTime& time);
// Sent grey, messages blue, errors red (drawn bold); invalid for others.
QColor colourOf(MdiLogType type);
// The command a console line holds: what follows the first "] ", or the
// whole line; both stripped.
QString commandOfLine(const QString& line);

} // namespace mdilog
