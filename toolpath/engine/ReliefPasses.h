#pragma once
// The relief members of the offset family: pocket rings (type 2) or relief
// scan lines over the region shrunk by the offset (type 0 or 1), followed by
// a contour pass round the shrunken boundary and islands.

#include "toolpath/engine/PassWriting.h"

namespace OffsetEngine {

// What the newer relief member hands back beside its passes.
struct ReliefOutputs
{
    std::vector<PointList>* lines = nullptr; // the scan lines in swept order
    glm::polygon* boundary = nullptr;        // the polygon they were swept over
};

// Without outputs, the scan lines are chained along the boundary; with
// them, every crossing of every line is strung into one zigzag cut at z 0
// for the height-map stage to shape. A step-over too small to sweep gives
// no passes in the scan modes.
std::vector<PathVertex> reliefPasses(PathHelper& helper, const std::vector<glm::polygon>& region,
                                     const OffsetPassParams& params, const ReliefOutputs* outputs);

} // namespace OffsetEngine
