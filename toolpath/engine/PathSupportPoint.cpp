#include "toolpath/engine/PathSupportPoint.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kExitSearchGap = 0.01; // the exit is looked for this far past the entry

PathVertex vertexAt(const glm::dvec3& p, int32_t moveKind)
{
    return PathVertex{p.x, p.y, p.z, moveKind};
}

// Distance along `u` from `origin` to the sphere's surface: the near
// intersection, or the far one when the near one is not ahead of `origin`
// (the origin lies inside or on the sphere). False when the line misses.
bool surfaceDistance(const glm::dvec3& centre, double radius, const glm::dvec3& origin,
                     const glm::dvec3& u, double& distance)
{
    const glm::dvec3 g = centre - origin;
    const double t = glm::dot(g, u);
    const double h = glm::dot(g, g) - t * t;
    const double r2 = radius * radius;
    if (h > r2)
        return false;
    const double s = std::sqrt(r2 - h);
    distance = s + kEpsilon < t ? t - s : t + s;
    return true;
}

} // namespace

PathSupportPoint::PathSupportPoint(const glm::dvec3& centre, double radius) : radius(radius)
{
    center = centre;
}

bool PathSupportPoint::inside(const glm::dvec3& point) const
{
    const glm::dvec3 d = point - center;
    return glm::dot(d, d) < radius * radius;
}

bool PathSupportPoint::isIntersect(const glm::dvec3& from, const glm::dvec3& to,
                                   std::vector<PathVertex>& out) const
{
    const bool inFrom = inside(from);
    const bool inTo = inside(to);
    const double length = glm::length(to - from);
    bool hit = false;
    if (length > 0.0) { // a move of no length has no direction to search along
        const glm::dvec3 u = (to - from) / length;
        double entry = 0.0;
        if (surfaceDistance(center, radius, from, u, entry) && entry > kEpsilon && length > entry) {
            hit = true;
            out.push_back(
                vertexAt(from + entry * u, inFrom ? PathVertex::kRapid : PathVertex::kCut));
            const glm::dvec3 beyond = from + (entry + kExitSearchGap) * u;
            double exit = 0.0;
            if (surfaceDistance(center, radius, beyond, u, exit) && exit > kEpsilon &&
                length > entry + kExitSearchGap + exit)
                out.push_back(vertexAt(beyond + exit * u, PathVertex::kRapid));
        }
    }
    out.push_back(vertexAt(to, inTo ? PathVertex::kRapid : PathVertex::kCut));
    return hit || (inFrom && inTo);
}

std::vector<glm::vec3> PathSupportPoint::getVertices() const
{
    return vertices;
}

std::vector<glm::vec3> PathSupportPoint::getOutlinePoints() const
{
    const glm::vec3 c(center);
    const float r = static_cast<float>(radius);
    return {{c.x - r, c.y, c.z}, {c.x + r, c.y, c.z}, {c.x, c.y - r, c.z},
            {c.x, c.y + r, c.z}, {c.x, c.y, c.z - r}, {c.x, c.y, c.z + r}};
}

bool PathSupportPoint::isIntersectYK(const std::vector<PathVertex>&, std::vector<PathVertex>&, int&,
                                     int&, int&, int) const
{
    return false;
}

bool PathSupportPoint::isIntersectNew(const std::vector<PathVertex>&, std::vector<PathVertex>&,
                                      int&, int&, int&) const
{
    return false;
}
