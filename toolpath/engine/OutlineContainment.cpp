/*
 * Decides how two outlines lie to each other by going from cheap tests to costly ones: boxes
 * first, then counted crossings, then the winding of a single point. Meshes are first turned into
 * prepared outlines, and every public form of the test ends in the same comparison of two of them.
 * One prepared outline can serve many pairs, but it is a snapshot and does not follow later
 * changes of its mesh.
 */
#include "toolpath/engine/OutlineContainment.h"
#include "toolpath/engine/PolylineCrossings.h"

#include "scene/Mesh.h"

#include "render/core/Geometry.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace MeshContours {

namespace {

Outline outlineOf(const Mesh& mesh, bool world)
{
    Outline points;
    const std::vector<glm::vec3>& v = mesh.geometry->position.data;
    // Every second vertex is taken, so the count is rounded up: five vertices give the points 0, 2
    // and 4.
    points.reserve((v.size() + 1) / 2);
    for (std::size_t k = 0; k < v.size(); k += 2) {
        const glm::vec3 p = world ? glm::vec3(mesh.worldMatrix * glm::vec4(v[k], 1.0f)) : v[k];
        points.emplace_back(p.x, p.y);
    }
    return points;
}

std::pair<int, float> containment(const PreparedOutline& a, const PreparedOutline& b)
{
    if (!a.tested || !b.tested)
        return {0, 0.0f};
    // The box test answers 2 for boxes that lie apart and 0 when the first box holds the second,
    // hence the two calls with the sides exchanged.
    const int q1 = a.box.intersect(b.box);
    if (q1 == 2)
        return {0, 0.0f};
    const int q2 = b.box.intersect(a.box);

    const PreparedOutline* outer = &a;
    const PreparedOutline* inner = &b;
    // Only when b's box alone holds a's do the roles change; otherwise a is tried as the container
    // first.
    bool swapped = q1 != 0 && q2 == 0;
    if (swapped)
        std::swap(outer, inner);

    // A single touching point or one shared stretch is still allowed, so an outline may lie
    // against its container from inside.
    const auto [points, stretches] = countCrossings(outer->points, inner->points);
    if (points > 1 || stretches > 1)
        return {-1, 0.0f};
    // With crossings ruled out, one point speaks for the whole inner outline. An odd winding
    // number means inside.
    if (windingNumber(outer->points, inner->points.front()) % 2 == 0) {
        // When neither box holds the other (outlines that are not flat, at
        // several heights), the boxes cannot tell the container: `a` may
        // still lie in `b`.
        const bool undecided = q1 != 0 && q2 != 0;
        if (!undecided || windingNumber(inner->points, outer->points.front()) % 2 == 0)
            return {0, 0.0f};
        swapped = true;
    }

    // The areas are signed by direction, hence the absolute value. Areas of 100 and 25 give 4,
    // turned over to 0.25, so the order of the two does not matter.
    float ratio = static_cast<float>(std::abs(outer->area / inner->area));
    if (ratio > 1.0f)
        ratio = 1.0f / ratio;
    // The relation names the outline found inside, whichever box held which.
    return {swapped ? 2 : 1, ratio};
}

} // namespace

bool isOutlineMesh(const Mesh* mesh)
{
    return mesh && mesh->kind == MeshType::Vector2D && mesh->geometry &&
           mesh->geometry->position.data.size() >= 3;
}

PreparedOutline prepareOutline(Mesh* mesh, bool world)
{
    PreparedOutline prepared;
    if (!isOutlineMesh(mesh))
        return prepared;
    prepared.tested = true;
    prepared.box = world ? mesh->getWorldBounds() : mesh->getLocalBounding();
    prepared.points = outlineOf(*mesh, world);
    prepared.area = signedArea(prepared.points);
    return prepared;
}

std::pair<int, float> outlineContainment(const PreparedOutline& a, const PreparedOutline& b)
{
    return containment(a, b);
}

std::pair<int, float> outlineContainment(Mesh* a, Mesh* b, bool world)
{
    return containment(prepareOutline(a, world), prepareOutline(b, world));
}

std::pair<int, float> outlineContainmentOfTested(Mesh* a, Mesh* b)
{
    return outlineContainment(a, b, true);
}

} // namespace MeshContours
