// The cuboid tab: construction, the solid and single-move tests and the
// wireframe. The whole-path detours are in CuboidDetours.cpp.
#include "toolpath/engine/CuboidSupport.h"

#include "toolpath/engine/TabFootprint.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

// position is the centre of the block's base. direction need not have unit length, but it must be
// neither zero nor parallel to Z, because both normalisations would then divide by zero.
CuboidSupport::CuboidSupport(const glm::dvec3& position, const glm::dvec3& size,
                             const glm::dvec3& direction)
    : position(position), size(size), direction(glm::normalize(direction))
{
    up = glm::dvec3(0.0, 0.0, 1.0);
    // Horizontal by construction; a direction along +X gives a side along +Y.
    side = glm::normalize(glm::cross(up, this->direction));
    const double L = size.x;
    const double T = size.y;
    const double H = size.z;
    const glm::dvec3& p = this->position;
    const glm::dvec3& d = this->direction;
    // The four calls use each footprint corner once, two at the base and two at height H. For a
    // horizontal direction that is enough to span the whole block.
    bounds.extend(glm::vec3(p - 0.5 * L * d - 0.5 * T * side));
    bounds.extend(glm::vec3(p + 0.5 * L * d + 0.5 * T * side + H * up));
    bounds.extend(glm::vec3(p - 0.5 * L * d + 0.5 * T * side));
    bounds.extend(glm::vec3(p + 0.5 * L * d - 0.5 * T * side + H * up));
    // The columns are the tab's x, y and z axes and its origin. In this order the axes form a
    // left-handed frame, so the matrix mirrors and must not be treated as a pure rotation.
    toWorld = glm::dmat4(glm::dvec4(this->direction, 0.0), glm::dvec4(up, 0.0),
                         glm::dvec4(side, 0.0), glm::dvec4(position, 1.0));
    toLocal = glm::inverse(toWorld);
}

bool CuboidSupport::inside(const glm::dvec3& point) const
{
    if (!bounds.contain(glm::vec3(point)))
        return false;
    const glm::dvec3 l(toLocal * glm::dvec4(point, 1.0));
    // The comparisons are strict, so a point exactly on a limit is not inside.
    return std::abs(l.z) < size.y / 2.0 && std::abs(l.y) < size.z / 2.0 &&
           std::abs(l.x) < size.x / 2.0;
}

bool CuboidSupport::isIntersect(const glm::dvec3& from, const glm::dvec3& to,
                                std::vector<PathVertex>& out) const
{
    const int relation = bounds.intersect(glm::AABB(glm::vec3(from), glm::vec3(to)));
    if (relation == 2)
        return false;
    const glm::dvec3 f(toLocal * glm::dvec4(from, 1.0));
    const glm::dvec3 t(toLocal * glm::dvec4(to, 1.0));
    const double halfT = size.y / 2.0;
    // Both ends must lie strictly within the thickness band; otherwise the move is left alone and
    // out stays untouched.
    if (!(std::abs(f.z) < halfT && std::abs(t.z) < halfT))
        return false;
    if (relation == 0) {
        const float h = static_cast<float>(size.x / 2.0);
        // With both ends also within half the length, the move is passed on whole as two rapid
        // vertices, without any split.
        if (!(std::abs(f.x) < h && std::abs(t.x) < h))
            return false;
        out.push_back(TabFootprint::tabVertex(from, PathVertex::kRapid));
        out.push_back(TabFootprint::tabVertex(to, PathVertex::kRapid));
        return true;
    }
    return TabFootprint::crossFootprint(*this, toWorld, from, to, f, t, size.x / 2.0, halfT, out);
}

std::vector<glm::vec3> CuboidSupport::getVertices() const
{
    return {};
}

std::vector<glm::vec3> CuboidSupport::getOutlinePoints() const
{
    const double L = size.x;
    const double T = size.y;
    const glm::dvec3& p = position;
    const glm::dvec3& d = direction;
    const glm::vec3 a1(p + 0.5 * (-L * d + T * side));
    const glm::vec3 a2(p + 0.5 * (L * d + T * side));
    const glm::vec3 a3(p + 0.5 * (L * d + T * side + T * up));
    const glm::vec3 a4(p + 0.5 * (-L * d + T * side + T * up));
    const glm::vec3 b1(p + 0.5 * (-L * d - T * side));
    const glm::vec3 b2(p + 0.5 * (L * d - T * side));
    const glm::vec3 b3(p + 0.5 * (L * d - T * side + T * up));
    const glm::vec3 b4(p + 0.5 * (-L * d - T * side + T * up));
    // Each pair of points is one edge: four around the +side face, four around the -side face,
    // then four joining them.
    return {a1, a2, a2, a3, a3, a4, a1, a4, b1, b2, b2, b3,
            b3, b4, b4, b1, a1, b1, a2, b2, a3, b3, a4, b4};
}
