#pragma once
// The outline points a read layer will ask for, worked out from its
// commands before any outline is made, and the bound on them. A stroke's
// round ends take more points the wider its pen (the outline keeps its
// chord error as the pen grows), so a small file of very wide tools could
// ask for gigabytes of outlines; such a layer is refused with a clear
// message instead.

#include "import/gerber/GerberModel.h"

#include <cstddef>

namespace gerber {

// The points of one layer: at least this many, and this many per byte of
// its file (the boards we read take a few points a byte).
constexpr std::size_t kMinOutlinePointBound = 4000000;
constexpr std::size_t kOutlinePointsPerByte = 16;

// About the points of the outline of a straight stroke `width` wide
// (millimetres): its two round ends and its sides.
std::size_t strokeOutlinePoints(double width);

// About the outline points the layer's commands make.
std::size_t layerOutlinePoints(const GStruct& layer);

// Throws std::runtime_error when the layer read from `fileBytes` bytes would
// need more outline points than the bound.
void checkOutlinePoints(const GStruct& layer, std::size_t fileBytes);

} // namespace gerber
