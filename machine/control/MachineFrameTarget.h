#pragma once
// The moves the program sends name their targets in work coordinates (an
// absolute move) or as a step from where the machine stands (a jog), while
// the machine's travel limits hold in its own frame. The active work offset
// (machine position minus work position, from the machine's last status)
// turns a work target into the machine's frame.

#include "geometry/ArcBox.h"
#include "machine/protocol/CNCStatus.h"

// A target per axis; NaN leaves that axis where it is.
struct AxisTarget
{
    double x;
    double y;
    double z;
    double a;
};

// The machine-frame point of a target in work coordinates: each given axis
// plus its offset. False when the offset of a given axis is not a number
// the machine could have meant.
bool machineFrameTarget(const AxisTarget& work, const AxisPosition& workOffset,
                        AxisTarget& machine);

// Where a step of one axis (X, Y, Z or A, either case) from the machine
// position ends, in the machine's frame; the other axes stay. False for
// another axis letter or a position that is not a number.
bool stepTarget(char axis, double step, const AxisPosition& machinePos, AxisTarget& machine);

// The XY box an arc sweeps from (startX, startY) to (endX, endY) around the
// centre start + (i, j), clockwise or not; an arc that ends where it starts
// is a full circle. The end point is included even where it lies off the
// circle (the controller corrects the radius, not the end).
ArcBox arcBoxXY(double startX, double startY, double endX, double endY, double i, double j,
                bool clockwise);
