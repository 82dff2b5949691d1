/*
 * Finds the loop segment nearest to a point, turns point sets into and out of a frame built on a
 * normal, and computes planar convex hulls. The methods share no state, so each call works from
 * its arguments alone. Both transforms go through createBasis, so passing the same normal to each
 * makes the second undo the first up to rounding.
 */
#include "geometry/MathHelper.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Utility {

namespace {

struct Basis
{
    glm::vec3 v, u, n;
};

Basis basisFor(const glm::vec3& dir)
{
    // dir must have a length above zero: a zero vector divides to NaN, which then fills the whole
    // basis.
    const glm::vec3 n = dir / glm::length(dir);
    // Along +x or -x the cross product with the x axis vanishes, so both take
    // the y axis as helper.
    const bool alongX = glm::length(n - glm::vec3(1, 0, 0)) < 0.0001f ||
                        glm::length(n + glm::vec3(1, 0, 0)) < 0.0001f;
    const glm::vec3 helper = alongX ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // For dir (0, 0, 5) this gives u = z cross x = (0, 1, 0) and v = u cross n = (1, 0, 0), so the
    // matrix is the identity.
    const glm::vec3 u = glm::normalize(glm::cross(n, helper));
    const glm::vec3 v = glm::normalize(glm::cross(u, n));
    return {v, u, n};
}

// glm matrices are column-major: the rows V, U, N are the transpose's columns.
glm::mat3 basisMatrix(const Basis& b)
{
    return glm::transpose(glm::mat3(b.v, b.u, b.n));
}

float cross2(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p)
{
    // Positive when p lies left of the line from a to b, zero when the three are collinear.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

} // namespace

ClosetSegInfo MathHelper::getClosestSeg(const std::vector<glm::vec3>& points, const glm::vec3& p)
{
    ClosetSegInfo info;
    const size_t n = points.size();
    double best = 100000.0;
    bool found = false;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& s = points[i];
        // The end is the point before s, so direction runs against the order of the loop.
        const glm::vec3& e = points[i == 0 ? n - 1 : i - 1];
        const double dx = double(e.x) - s.x;
        const double dy = double(e.y) - s.y;
        // Only x and y choose the segment; z is just interpolated. With s (0, 0, 0), e (10, 0, 4)
        // and p (5, 3, 9), t is 0.5, the candidate (5, 0, 2) and the distance 3.
        const double t =
            ((double(p.x) - s.x) * dx + (double(p.y) - s.y) * dy) / (dx * dx + dy * dy);
        if (std::isnan(t))
            continue; // ends coincide in x and y
        glm::dvec3 candidate;
        if (t < 0.0)
            candidate = glm::dvec3(s);
        else if (t > 1.0)
            candidate = glm::dvec3(e);
        else
            candidate = glm::dvec3(s.x + t * dx, s.y + t * dy, s.z + t * (double(e.z) - s.z));
        const double dist = std::hypot(candidate.x - p.x, candidate.y - p.y);
        if (dist < best) {
            best = dist;
            found = true;
            info.segStart = s;
            info.segEnd = e;
            info.closestPoint = glm::vec3(candidate);
        }
    }
    // Without a found segment both ends are still zero and the division would yield NaN.
    if (found)
        info.direction = (info.segEnd - info.segStart) / glm::length(info.segEnd - info.segStart);
    return info;
}

glm::mat3 MathHelper::createBasis(glm::vec3 n)
{
    return basisMatrix(basisFor(n));
}

std::vector<glm::vec3> MathHelper::transformPointsToBasis(const std::vector<glm::vec3>& points,
                                                          const glm::vec3& n)
{
    const glm::mat3 m = createBasis(n);
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (const glm::vec3& p : points)
        out.push_back(m * p);
    return out;
}

std::vector<glm::vec3> MathHelper::transformPointsBasisBack(const std::vector<glm::vec3>& points,
                                                            const glm::vec3& n)
{
    const glm::mat3 inv = glm::inverse(createBasis(n));
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (const glm::vec3& p : points)
        out.push_back(inv * p);
    return out;
}

std::vector<glm::vec2> MathHelper::convexHull(const std::vector<glm::vec2>& points)
{
    std::vector<glm::vec2> sorted = points;
    std::sort(sorted.begin(), sorted.end(), [](const glm::vec2& a, const glm::vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() < 2)
        return sorted;

    std::vector<glm::vec2> hull;
    hull.reserve(sorted.size() * 2);
    for (const glm::vec2& p : sorted) {
        // A point that makes no left turn is dropped, which also removes collinear ones.
        while (hull.size() >= 2 && cross2(hull[hull.size() - 2], hull.back(), p) <= 0.0f)
            hull.pop_back();
        hull.push_back(p);
    }
    // Keeps the return pass from popping the finished lower chain, whose last point starts the
    // upper one.
    const size_t lowerSize = hull.size() + 1;
    for (auto it = sorted.rbegin() + 1; it != sorted.rend(); ++it) {
        while (hull.size() >= lowerSize && cross2(hull[hull.size() - 2], hull.back(), *it) <= 0.0f)
            hull.pop_back();
        hull.push_back(*it);
    }
    hull.pop_back(); // the last point repeats the first
    return hull;
}

} // namespace Utility
