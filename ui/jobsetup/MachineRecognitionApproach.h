#pragma once

#include "ui/jobsetup/MachineRecognitionPoint.h"

#include <QPointF>
#include <QString>

// The machine position above a recognised point that the probe is sent to
// before probing it: the point moved inwards by its kind's offset, 30 mm
// above its surface. False, with the reason in error (when given), when the
// point has no verified machine X, Y and Z or is not to be trusted
// (unconfirmed, touching the search boundary, demonstration only), or when
// its kind is unknown. An experimental point alone is usable.
bool machineRecognitionApproachPosition(const MachineRecognitionPoint& point, QPointF* machineXY,
                                        double* machineZ, QString* error);
