#pragma once
// The closed contours a slice's loops follow: offsets of a slice outline
// clipped to the stock disc, the stock circle itself, and uniform
// resampling at the slice height. Contours are closed implicitly.

#include "geometry/clipper2/Clipper2Core.h"
#include "toolpath/fouraxis/roughing/ClosedContourOrientation.h"
#include "toolpath/fouraxis/roughing/LoopPlannerVariant.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <vector>

namespace Path4d {

// Points evenly spaced by arc length from the first point:
// ceil(perimeter / spacing) of them, 3 when that is below 4; empty for
// fewer than 3 points, no perimeter or a spacing that is not positive.
LoopContour ResampleClosedContour(const LoopContour& contour, float spacing);

// 360 points on the circle of radius about the axis, counter-clockwise.
Clipper2Lib::PathD StockCircle(double radius);

// The loop at Z = height, resampled with spacing.
LoopContour LiftContourToSlice(const Clipper2Lib::PathD& loop, float height, float spacing);

// The loop grown by distance (round joins), cut to the stock disc of radius,
// holes dropped, each piece lifted to the layer's height and resampled.
// The roughing planner offsets with a finer arc tolerance.
std::vector<LoopContour> OffsetSliceLoop(const RoughingLayer& layer, const Clipper2Lib::PathD& loop,
                                         double distance, float spacing, double radius,
                                         PlannerVariant variant = PlannerVariant::Rest);

} // namespace Path4d
