#pragma once
// The reference shape of one board side for the automatic alignment: a
// closed contour's bounds in world XY, the source that drew it and where in
// the scene it lies.

#include "pcb/model/PCBObjectReference.h"

#include <QString>

struct PCBAlignmentDatum
{
    bool valid = false;
    // Drawn by a layer that is not an Outline layer.
    bool inferred = false;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    // Just above the contour's highest point.
    double z = 0.0;
    QString sourceId;
    QString description;
    PCBObjectReference reference;
};
