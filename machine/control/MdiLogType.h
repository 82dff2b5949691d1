#pragma once

#include <QMetaType>

// The kind of a line for the machine console.
enum MdiLogType : int {
    MdiPlain = 0,
    MdiInfo = 1,
    MdiError = 2,
};

Q_DECLARE_METATYPE(MdiLogType)
