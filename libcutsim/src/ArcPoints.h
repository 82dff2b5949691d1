#pragma once
// Tessellation of a G2/G3 arc in the current plane.
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>

#include <vector>

namespace cutsim {

enum class ArcPlane { XY, XZ, YZ };

struct ArcOffsets
{
    bool hasI = false, hasJ = false, hasK = false;
    float i = 0.0f, j = 0.0f, k = 0.0f;
};

// The points after `start` up to `target` (the last exactly `target`); none
// when the plane's offset letters are both absent or the radius is
// (nearly) zero, and the move is then straight. `turns` (a G2/G3 line's P,
// 1 or more) adds a whole turn for each beyond the first, the third axis
// climbing over all of them. At most `maxPoints` points: a huge radius or
// many turns give a coarser arc, never unbounded memory.
std::vector<glm::vec3> arcPoints(const glm::vec3& start, const glm::vec3& target, ArcPlane plane,
                                 bool g2, const ArcOffsets& offsets, std::size_t maxPoints,
                                 std::int64_t turns = 1);

// A piece count wanted in double, as a count from 1 to `maxCount` (NaN and
// anything below 2 give 1).
std::size_t boundedPieceCount(double wanted, std::size_t maxCount);

} // namespace cutsim
