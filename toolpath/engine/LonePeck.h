#pragma once
// A toolpath is drawn and written as lines between its points, so a drill
// that pecks once without a retract (its depth no more than one
// step-down) is a single point and would make no move at all. Its plunge
// is the line from that point to itself: the writer feeds down to it at
// the hole's full depth and writes nothing for the second point.

#include "toolpath/engine/PathVertex.h"

#include <vector>

namespace OffsetEngine {

inline void closeLonePeck(std::vector<PathVertex>& vertices)
{
    if (vertices.size() == 1)
        vertices.push_back(vertices.front());
}

} // namespace OffsetEngine
