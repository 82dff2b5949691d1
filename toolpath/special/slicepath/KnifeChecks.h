#pragma once
// Whether a cutter standing at a point with its tip at height z touches a
// model point q: the ball, flat and taper shapes, the same formulas on the
// processor as in the kernels.

#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

// Ball of radius r: below z never; up to z + r - 0.001 inside the sphere
// round (x, y, z + r); above, inside the radius.
bool ballKnifeTouches(const Point_CL& cutter, const Point_CL& q, float z, float radius);
// Flat end: above z, inside the radius.
bool flatKnifeTouches(const Point_CL& cutter, const Point_CL& q, float z, float radius);
// Taper of half angle `halfAngle` (radians) widening from the tip up to
// the radius, then straight.
bool taperKnifeTouches(const Point_CL& cutter, const Point_CL& q, float z, float radius,
                       float halfAngle);
// By cutter type: 0 and 4 ball, 1 flat, 2 and 3 taper, any other never.
bool knifeTouches(const Point_CL& cutter, const Point_CL& q, float z, int toolType, float radius,
                  float halfAngle);

// A half angle in degrees as the checks take it.
float knifeHalfAngleRadians(float degrees);
