#pragma once
// The single-move test the triangle and cuboid tabs share once a move is
// known to overlap the tab's box: the move's crossings with the tab's
// footprint rectangle in the tab frame, turned into lifted and cut vertices.

#include "toolpath/engine/PathSupport.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace TabFootprint {

// `fromLocal` and `toLocal` are the move's ends in the tab frame (x along
// the tab, y up, z across). The rectangle spans |x| <= halfLength and
// |z| <= halfThickness. Crossings are written at the height of `from`.
bool crossFootprint(const PathSupport& tab, const glm::dmat4& toWorld, const glm::dvec3& from,
                    const glm::dvec3& to, const glm::dvec3& fromLocal, const glm::dvec3& toLocal,
                    double halfLength, double halfThickness, std::vector<PathVertex>& out);

inline PathVertex tabVertex(const glm::dvec3& p, int32_t kind)
{
    return PathVertex{p.x, p.y, p.z, kind};
}

} // namespace TabFootprint
