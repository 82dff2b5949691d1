/*
 * Cuts a tree's triangles at a height and unites their plan views into polygons, and separately
 * lists the heights of its level triangles. For the polygons each triangle is clipped, dropped if
 * it has no area in plan, turned to one winding and handed to a single Clipper union. Both queries
 * walk the tree's whole triangle array, not its nodes, so their cost grows with the triangle
 * count.
 */
#include "toolpath/heightmap/engine/PartAboveLevel.h"

#include "geometry/Bvh.h"
#include "geometry/clipper2/Clipper2.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace fbvh {

namespace {

// The triangle's part at or above z (Sutherland-Hodgman against one plane).
Clipper2Lib::PathD partAbove(const glm::vec3 (&corner)[3], float z)
{
    Clipper2Lib::PathD out;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3& a = corner[i];
        const glm::vec3& b = corner[(i + 1) % 3];
        const bool aIn = a.z >= z;
        const bool bIn = b.z >= z;
        if (aIn)
            out.emplace_back(a.x, a.y);
        // One end is below z and the other is not, so the divisor cannot be zero. With z = 2, a.z
        // = 1 and b.z = 5, t is 0.25.
        if (aIn != bIn) {
            const float t = (z - a.z) / (b.z - a.z);
            out.emplace_back(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
        }
    }
    return out;
}

} // namespace

std::vector<glm::polygon> partAboveLevel(const BVHImp::BVH& tree, float level, float clearance)
{
    const float z = level + clearance;
    Clipper2Lib::PathsD pieces;
    const BVHImp::Tri* tri = tree.triangles();
    for (uint32_t i = 0; i < tree.triangleCount(); ++i) {
        const glm::vec3 corner[3] = {tri[i].v0, tri[i].v1, tri[i].v2};
        if (corner[0].z < z && corner[1].z < z && corner[2].z < z)
            continue;
        Clipper2Lib::PathD p = partAbove(corner, z);
        const double area = Clipper2Lib::Area(p);
        // A wall seen from above covers nothing.
        if (p.size() < 3 || std::abs(area) < 1e-8)
            continue;
        // The non-zero fill adds up windings, so a clockwise piece lying over a counter-clockwise
        // one would cancel to 0 and leave a hole.
        if (area < 0)
            std::reverse(p.begin(), p.end());
        pieces.push_back(std::move(p));
    }
    std::vector<glm::polygon> out;
    if (pieces.empty())
        return out;
    // Four decimals of precision: coordinates are rounded to 0.0001 for the union.
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddSubject(pieces);
    Clipper2Lib::PathsD united;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united);
    for (const Clipper2Lib::PathD& ring : united) {
        std::vector<glm::dvec2> points;
        points.reserve(ring.size());
        for (const Clipper2Lib::PointD& p : ring)
            points.emplace_back(p.x, p.y);
        out.emplace_back(points);
    }
    return out;
}

std::vector<float> floorsBetween(const BVHImp::BVH& tree, float lo, float hi, float clearance)
{
    std::vector<float> floors;
    const BVHImp::Tri* tri = tree.triangles();
    for (uint32_t i = 0; i < tree.triangleCount(); ++i) {
        const glm::vec3& a = tri[i].v0;
        const glm::vec3& b = tri[i].v1;
        const glm::vec3& c = tri[i].v2;
        const float z = a.z;
        if (std::abs(b.z - z) > 1e-4f || std::abs(c.z - z) > 1e-4f)
            continue;
        if (z <= lo + clearance || z >= hi - clearance)
            continue;
        floors.push_back(z);
    }
    std::sort(floors.begin(), floors.end(), std::greater<float>());
    // Floors within the clearance of a higher one are that floor.
    std::vector<float> out;
    // Each height is compared with the last kept one, not with its neighbour. At clearance 0.01,
    // heights 5.000, 4.992 and 4.984 give 5.000 and 4.984.
    for (float z : floors)
        if (out.empty() || out.back() - z > clearance)
            out.push_back(z);
    return out;
}

} // namespace fbvh
