#pragma once

#include <QDebug>

// One debug line "***[ <signature> ]***" before a traced operation, written
// when the verbosity in force is at least the debug level (4).
#define USBPORT_TRACE(level)                                                                       \
    do {                                                                                           \
        if (static_cast<int>(level) >= 4)                                                          \
            qDebug() << "***[" << Q_FUNC_INFO << "]***";                                           \
    } while (false)
