#pragma once
// The walls that close the rim of the visible shell down to the floor: the
// visible patches are welded (at 0.00001), their boundary edges chained
// into loops, and the loop of largest plan area is taken as the outer rim.
// Each rim edge above the floor gets a vertical quad down to it, unless a
// visible side wall already stands along it or below it.

#include "toolpath/slicing/shell/VisibleShellClassify.h"

#include "cad/step/TriangleData.h"

#include <vector>

namespace VisibleShellSkirt {

// The wall patch (vertices, normals, indices; no centroid, no neighbours),
// empty when no wall is needed.
TriangleData buildWalls(const std::vector<TriangleData>& patches, const std::vector<bool>& visible,
                        const std::vector<VisibleShellClassify::PatchMeasure>& measures,
                        float floor);

} // namespace VisibleShellSkirt
