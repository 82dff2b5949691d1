#pragma once
// The circle of one picked wall, from its points in work coordinates: its
// orientation (upright or lying along Y), the farthest pair of its points,
// and its centre and diameter, fitted or, for half walls and failed fits,
// taken from the pair and the box.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace SpecialPaths {

// Exactly two distinct y values and at least six distinct z values (exact
// comparison): a wall lying along Y, measured in the XZ plane.
bool wallLiesAlongY(const std::vector<glm::vec3>& points);

struct WallPair
{
    int first = 0;
    int second = 0;
    double distance = -1000000.0;
    glm::vec3 midpoint{0.0f};
};

// Below 1001 points every pair, measured in the XZ plane along Y and in the
// XY plane otherwise, the first strictly farthest kept. From 1001 points the
// linear searches of the hole finder, in the XZ plane: the circular one
// unless the spread of x and z is elongated (axis ratio 1.3 or more).
WallPair farthestWallPair(const std::vector<glm::vec3>& points, bool alongY);

struct WallCircle
{
    glm::vec3 centre{0.0f};
    double diameter = 0.0;
};

// Centre (at the wall's mid height) and diameter of a wall: the farthest
// pair for a half wall whose box is twice as long as wide (to 0.001), else
// the least-squares circle in the wall's plane; after a failed fit the pair
// distance with the box centre or `meshCentre` (the mesh's bounds centre in
// work coordinates). `points` must not be empty.
WallCircle measureWallCircle(const std::vector<glm::vec3>& points, const glm::vec3& meshCentre);

// Where the wall's own axis (`axisPoint` and `axisDirection` in the mesh's
// coordinates, `toWork` carrying them into work coordinates) meets the
// height `zMid`: the centre, and twice the radius as the axis frame scales
// it the diameter. False, `circle` untouched, unless the radius is usable
// (finite, above 0.01), the axis is finite and within one degree of the
// work Z axis, and the frame scales the radius alike across the axis.
bool centreOnWallAxis(const float axisPoint[3], const float axisDirection[3], double radius,
                      const glm::mat4& toWork, float zMid, WallCircle& circle);

} // namespace SpecialPaths
