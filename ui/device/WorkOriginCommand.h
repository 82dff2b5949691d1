#pragma once
// The command that puts the X and Y origin of the current work coordinate
// system at a point given from an anchor: 1 anchor 1 (also any index
// outside 2 to 4), 2 anchor 2, 3 the machine's present position, 4 the
// four-axis origin. Empty when the point is not a finite number, so no
// "nan" or "inf" ever reaches the machine.

#include "machine/protocol/CNCStatus.h"

#include <QString>

QString workOriginCommand(int anchorIndex, double x, double y, const CNCStatus& status);

// The machine X and Y that command puts the origin at; false when either
// is not a finite number.
bool workOriginPoint(int anchorIndex, double x, double y, const CNCStatus& status, double& originX,
                     double& originY);
