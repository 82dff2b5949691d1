#pragma once

#include "machine/control/MdiLogType.h"

#include <QByteArray>
#include <QString>

#include <optional>

// An information report's payload as console text: Latin-1 up to the first
// zero byte, or the whole payload.
QString consoleText(const QByteArray& payload);

// How an information line shows on the console: hidden (no value) for the
// replies the initial sequence and the maintenance check consume and for
// the machine's unpacking progress, an error line when it speaks of an
// error or alarm, information otherwise.
std::optional<MdiLogType> consoleLineKind(const QString& line);
