#pragma once
// The roughing roads' coverage measure: a program's cutting moves sampled
// along their length, and the deepest radius those samples reach under a
// cutter's footprint at one axial position and angle of the stock. Positions
// are in planning coordinates: z along the rotary axis, x and y across it.

#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace brenwick::test::fouraxis {

// Every cutting block's move from the block before it, sampled at most step
// apart (ends included); rapids are skipped. position(block) gives a block's
// planning position.
template <typename Block, typename Position>
std::vector<glm::dvec3> sampledCuts(const std::vector<Block>& blocks, Position position,
                                    double step)
{
    std::vector<glm::dvec3> cuts;
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i].rapid)
            continue;
        const glm::dvec3 a = position(blocks[i - 1]);
        const glm::dvec3 b = position(blocks[i]);
        const int steps = std::max(1, int(std::ceil(glm::length(b - a) / step)));
        for (int s = 0; s <= steps; ++s)
            cuts.push_back(glm::mix(a, b, double(s) / steps));
    }
    return cuts;
}

// The smallest radius of the cut samples within radius of axial position z
// and within radius (along the arc) of angle theta; none when no sample is
// there. Samples on the axis are passed over.
inline double deepestCutUnder(const std::vector<glm::dvec3>& cuts, double z, double theta,
                              double radius, double none)
{
    constexpr double twoPi = Math::kTwoPi;
    double deepest = none;
    for (const glm::dvec3& at : cuts) {
        const double r = std::hypot(at.x, at.y);
        if (std::fabs(at.z - z) > radius || r < 1e-6)
            continue;
        const double turn = std::fabs(std::remainder(std::atan2(at.y, at.x) - theta, twoPi));
        if (turn * r <= radius)
            deepest = std::min(deepest, r);
    }
    return deepest;
}

} // namespace brenwick::test::fouraxis
