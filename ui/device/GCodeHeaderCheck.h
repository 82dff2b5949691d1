#pragma once
// Whether a G-code file carries the whole structured header that the CAM
// side's export writes: each of its single records exactly once, at least
// one tool and one toolpath record, all within the first 100 lines. Field
// values are not examined. Pure, tested without a window.

#include <QString>

bool isGCodeHeaderComplete(const QString& path);
