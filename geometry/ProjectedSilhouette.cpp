// The outline of a triangle mesh seen along a direction: projected
// triangles, unioned group by group in parallel, then once more into a
// polygon tree that gives each contour its nesting depth.
#include "geometry/GeometryHelper.h"
#include "geometry/SilhouetteQuadtree.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace Utility::GeometryHelper {

namespace {

using Clipper2Lib::Path64;
using Clipper2Lib::Paths64;
using Clipper2Lib::PathsD;

constexpr double kGridScale = 10000.0;      // integer unit = 0.0001 model units
constexpr double kSimplifyEpsilon = 100.0;  // 0.01 model units
constexpr double kMinContourArea = 1e-6;    // square model units
constexpr double kMinProjectedCross = 1e-9; // edge-on triangles add no area

struct PlaneBasis
{
    // Perpendicular unit axes of the projection plane; the dot products with them are a point's 2D
    // coordinates.
    glm::dvec3 u, v;
};

// n must have unit length. The helper axis switches from z to y once n is within about 26 degrees
// of the z axis, where the cross product with z would shrink towards zero and could not be
// normalised. For n = (0, 0, 1) this gives u = (1, 0, 0) and v = (0, 1, 0).
PlaneBasis basisFor(const glm::dvec3& n)
{
    const glm::dvec3 a = std::abs(n.z) < 0.9 ? glm::dvec3(0, 0, 1) : glm::dvec3(0, 1, 0);
    const glm::dvec3 u = glm::normalize(glm::cross(a, n));
    return {u, glm::normalize(glm::cross(n, u))};
}

// Skipped triangles leave no gap, so positions in the result differ from those in the mesh. The
// quadtree groups built later index this list, not the mesh's triangles.
std::vector<ProjectedTriangle> projectTriangles(const TriangleMesh& mesh, const PlaneBasis& basis)
{
    const auto project = [&](const glm::vec3& p) {
        const glm::dvec3 q(p);
        return glm::dvec2(glm::dot(q, basis.u), glm::dot(q, basis.v));
    };
    std::vector<ProjectedTriangle> projected;
    for (const glm::uvec3& t : mesh.triangles) {
        if (!isValidTriangle(mesh.vertices, t))
            continue;
        const glm::dvec2 p0 = project(mesh.vertices[t.x]);
        const glm::dvec2 p1 = project(mesh.vertices[t.y]);
        const glm::dvec2 p2 = project(mesh.vertices[t.z]);
        const glm::dvec2 e1 = p1 - p0, e2 = p2 - p0;
        // The cross product is twice the projected area, so the limit stands for an area of 5e-10.
        if (std::abs(e1.x * e2.y - e1.y * e2.x) <= kMinProjectedCross)
            continue;
        projected.push_back(makeProjectedTriangle(p0, p1, p2));
    }
    return projected;
}

// Rounds to the nearest grid unit: 1.23456 becomes 12346. Triangles that share a vertex get the
// identical integer point, so their common edges meet exactly.
Clipper2Lib::Point64 toGrid(const glm::dvec2& p)
{
    return {Clipper2Lib::RoundToInt64(p.x * kGridScale),
            Clipper2Lib::RoundToInt64(p.y * kGridScale)};
}

PathsD unionOfGroup(const std::vector<ProjectedTriangle>& triangles, const std::vector<int>& group)
{
    if (group.empty())
        return {};
    Paths64 paths;
    paths.reserve(group.size());
    for (int index : group) {
        const ProjectedTriangle& t = triangles[static_cast<size_t>(index)];
        Path64 path{toGrid(t.p0), toGrid(t.p1), toGrid(t.p2)};
        // Triangles facing towards and away from the viewer project with opposite orientations.
        // Left so, they would cancel where they overlap (1 - 1 = 0) and open holes in the
        // silhouette.
        if (Clipper2Lib::Area(path) < 0.0)
            std::reverse(path.begin(), path.end());
        paths.push_back(std::move(path));
    }
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(paths);
    Paths64 outline;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, outline);
    return Clipper2Lib::ScalePathsD(outline, kGridScale);
}

// Each group writes only its own slot; the first error by group index is
// raised after the loop, so neither results nor errors depend on the schedule.
std::vector<PathsD> unionGroups(const std::vector<ProjectedTriangle>& triangles,
                                const std::vector<std::vector<int>>& groups)
{
    const int count = static_cast<int>(groups.size());
    std::vector<PathsD> slots(groups.size());
    std::vector<std::exception_ptr> errors(groups.size());
#pragma omp parallel for schedule(dynamic, 1) if (count > 1)
    for (int g = 0; g < count; ++g) {
        // An exception must not leave an OpenMP loop body, as that would end the program. It is
        // held here and rethrown on the calling thread.
        try {
            slots[static_cast<size_t>(g)] = unionOfGroup(triangles, groups[static_cast<size_t>(g)]);
        } catch (...) {
            errors[static_cast<size_t>(g)] = std::current_exception();
        }
    }
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    return slots;
}

// Visits each contour before its children, so an outline comes ahead of its holes. Level 0 is an
// outer contour, 1 a hole in it, 2 an island in that hole.
void collectContours(const Clipper2Lib::PolyPath64& node, int level, PathsD& contours,
                     std::vector<int>* depths)
{
    for (const auto& child : node) {
        const Path64 simplified =
            Clipper2Lib::SimplifyPath(child->Polygon(), kSimplifyEpsilon, true);
        // Converts square grid units to square model units by dividing by 1e8; the minimum of 1e-6
        // is therefore 100 square grid units.
        const double area = std::abs(Clipper2Lib::Area(simplified)) / (kGridScale * kGridScale);
        if (simplified.size() >= 3 && area > kMinContourArea) {
            contours.push_back(Clipper2Lib::ScalePathD(simplified, kGridScale));
            // Pushed only together with a contour, which keeps both lists the same length and in
            // the same order.
            if (depths != nullptr)
                depths->push_back(level);
        }
        // Runs even when this contour was dropped, and still raises the level, so the depths of
        // its children reflect the tree and not the kept contours.
        collectContours(*child, level + 1, contours, depths);
    }
}

} // namespace

PathsD GetMeshProjectedSilhouette(const TriangleMesh& mesh, const glm::vec3& projection_dir,
                                  std::vector<int>* depths)
{
    // Cleared before any return, so an early exit never leaves depths from a previous call.
    if (depths != nullptr)
        depths->clear();
    if (mesh.vertices.empty() || mesh.triangles.empty())
        return {};

    const glm::dvec3 direction(projection_dir);
    const double length = glm::length(direction);
    // Written as a negation so that a NaN length is refused too. An empty mesh has already
    // returned by now, whatever its direction.
    if (!(length > 1e-9))
        throw std::invalid_argument("projection_dir must be non-zero.");

    const std::vector<ProjectedTriangle> triangles =
        projectTriangles(mesh, basisFor(direction / length));
    if (triangles.empty())
        return {};

    const std::unique_ptr<QuadNode> root = buildQuadtree(triangles);
    // Outlines of different groups can still overlap or share borders, which is why a second union
    // follows.
    const std::vector<PathsD> outlines = unionGroups(triangles, quadtreeGroups(*root));

    PathsD merged;
    for (const PathsD& outline : outlines)
        merged.insert(merged.end(), outline.begin(), outline.end());
    if (merged.empty())
        return {};

    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(Clipper2Lib::ScalePaths64(merged, kGridScale));
    // A tree is used instead of a flat path list because it records which contour lies within
    // which.
    Clipper2Lib::PolyTree64 tree;
    if (!clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, tree))
        return {};

    PathsD contours;
    collectContours(tree, 0, contours, depths);
    return contours;
}

} // namespace Utility::GeometryHelper
