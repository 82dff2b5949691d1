#pragma once
// Joining of DXF records that meet end to end, pass after pass until a pass
// merges no more than the one before. Each live record in turn absorbs, in
// index order, every later record that meets one of its (moving) ends;
// later records are found through a hash of end points per layer instead of
// being tried one by one, with the same result.

#include "import/dxf/DxfGeometry2D.h"

#include <memory>
#include <vector>

namespace dxfwrap {

// Ends within `joinDistance` meet (see DxfJoinDistance.h); an outline
// whose own ends meet is closed exactly, so it takes no other record.
void joinRecords(std::vector<std::unique_ptr<Geometry2D>>& records,
                 float joinDistance = kMinJoinDistance);

// Drawings that repeat an entity over itself (a line drawn twice, an
// outline pasted in place) would join the copies into a path that runs
// out and back, or stand as two outlines where one is drawn: a later line
// list, arc or circle that repeats an earlier one on the same layer
// (point by point within the join distance, either way round) is marked
// merged and gives its points back.
void dropRepeatedRecords(std::vector<std::unique_ptr<Geometry2D>>& records,
                         float joinDistance = kMinJoinDistance);

// The farthest any record reaches from the origin along X or Y, in
// drawing units (0 for none).
double drawingExtent(const std::vector<std::unique_ptr<Geometry2D>>& records);

} // namespace dxfwrap
