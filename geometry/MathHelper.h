#pragma once
// Point-loop, basis and hull helpers used by picking, supports and slicing.

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Utility {

struct ClosetSegInfo
{
    std::string meshId; // left empty here; callers name the mesh
    glm::vec3 segStart{0.0f};
    glm::vec3 segEnd{0.0f};
    glm::vec3 closestPoint{0.0f};
    glm::vec3 direction{0.0f}; // unit vector from segStart to segEnd
};

class MathHelper
{
public:
    // Segment of the closed loop nearest to p in the xy plane; the closing
    // segment (last point to first) is tried first and ties keep the first.
    // With no segment closer than 100000 the geometric fields stay zero.
    static ClosetSegInfo getClosestSeg(const std::vector<glm::vec3>& points, const glm::vec3& p);

    // Rows V, U, N: N is n normalised, so M * p = (V.p, U.p, N.p).
    static glm::mat3 createBasis(glm::vec3 n);
    static std::vector<glm::vec3> transformPointsToBasis(const std::vector<glm::vec3>& points,
                                                         const glm::vec3& n);
    static std::vector<glm::vec3> transformPointsBasisBack(const std::vector<glm::vec3>& points,
                                                           const glm::vec3& n);

    // Andrew's monotone chain: counter-clockwise from the lowest-x point,
    // collinear points and duplicates left out, first point not repeated.
    static std::vector<glm::vec2> convexHull(const std::vector<glm::vec2>& points);
};

} // namespace Utility
