/*
 * Puts meshes, or groups of meshes, in the order they are to be machined. Each entry point works
 * out one reference point per element, sorts a list of indices over those points and then moves
 * the elements into that order. The pathOrder setting picks the rule: 0 begins near the start
 * point and chains from element to element, 2 goes outward from the selection centre, 3 goes
 * inward, and other values keep the given order. When chaining, the next element is sought from
 * the chain point of the last one placed, which is its first or last vertex depending on the entry
 * point.
 */
#include "toolpath/engine/GroupOrdering.h"

#include "toolpath/engine/ActiveCoordinate.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <numeric>

namespace {

// A mesh without vertices yields the origin, so it keeps its place in the lists and sorts as if it
// lay at the work zero.
glm::dvec3 storedPointInWork(Scene& scene, Mesh* mesh, bool last)
{
    if (mesh == nullptr || mesh->geometry == nullptr || mesh->geometry->position.data.empty())
        return glm::dvec3(0.0);
    const auto& points = mesh->geometry->position.data;
    const glm::vec3& stored = last ? points.back() : points.front();
    const glm::mat4 toWork = glm::inverse(OffsetEngine::activeCoordinateMatrix(scene));
    // Read from right to left: the mesh's matrix takes the stored vertex to world space, the
    // inverse takes it on to work coordinates. The fourth component of 1 lets both translations
    // apply.
    return glm::dvec3(toWork * mesh->worldMatrix * glm::vec4(stored, 1.0f));
}

double planarDistance(const glm::dvec2& point, const glm::dvec3& a)
{
    // The conversion to dvec2 drops Z, so depth has no say in the order.
    return glm::length(glm::dvec2(a) - point);
}

// The ordering of elements whose reference and chain points are known:
// sorts `order` (indices into the points) in place.
void sortByPathOrder(Scene& scene, const std::vector<glm::dvec3>& reference,
                     const std::vector<glm::dvec3>& chain, const ContourParam& param,
                     std::vector<size_t>& order)
{
    // Turns a comparison of two points into one of two indices. It looks only at the reference
    // points; the chain points serve solely as the place to measure from.
    auto by = [&](auto before) {
        return [&, before](size_t a, size_t b) { return before(reference[a], reference[b]); };
    };
    switch (param.pathOrder) {
    case 0: {
        // This sort matters for its first place, the element nearest the start. For two elements
        // it settles the whole order.
        std::sort(order.begin(), order.end(), by([&](const glm::dvec3& a, const glm::dvec3& b) {
                      return GroupOrdering::closerToStart(param, a, b);
                  }));
        if (order.size() < 3)
            break;
        // Each round keeps the places up to i and sorts the rest by distance from where element i
        // ends, which brings the nearest to i + 1. With references at x = 1, 5 and 9 and the first
        // element ending at 10, the order becomes 1, 9, 5. The loop stops once a single element is
        // left over.
        for (size_t i = 0; i + 2 < order.size(); ++i) {
            // Taken before the sort and captured by value, so the point measured from stays fixed
            // while indices move.
            const glm::dvec2 from(chain[order[i]]);
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(i) + 1, order.end(),
                      by([from](const glm::dvec3& a, const glm::dvec3& b) {
                          return GroupOrdering::closerToPoint(from, a, b);
                      }));
        }
        break;
    }
    case 2: {
        const glm::dvec2 centre = GroupOrdering::selectionCentre(scene);
        std::sort(order.begin(), order.end(),
                  by([centre](const glm::dvec3& a, const glm::dvec3& b) {
                      return GroupOrdering::closerToSelectionCentre(centre, a, b);
                  }));
        break;
    }
    case 3: {
        const glm::dvec2 centre = GroupOrdering::selectionCentre(scene);
        std::sort(order.begin(), order.end(),
                  by([centre](const glm::dvec3& a, const glm::dvec3& b) {
                      return GroupOrdering::fartherFromSelectionCentre(centre, a, b);
                  }));
        break;
    }
    default:
        break;
    }
}

// The order must name each index exactly once: items are moved out, so a repeated index would pick
// up an emptied element and an omitted one would be lost. The order 2, 0, 1 turns a, b, c into c,
// a, b.
template <typename T> void applyOrder(std::vector<T>& items, const std::vector<size_t>& order)
{
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (size_t index : order)
        sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}

} // namespace

namespace GroupOrdering {

glm::dvec3 meshFirstPointInWorkCoordinates(Scene& scene, Mesh* mesh)
{
    return storedPointInWork(scene, mesh, false);
}

glm::dvec3 meshLastPointInWorkCoordinates(Scene& scene, Mesh* mesh)
{
    return storedPointInWork(scene, mesh, true);
}

// The box centre is carried into work coordinates because the reference points it is compared with
// are given there.
glm::dvec2 selectionCentre(Scene& scene)
{
    const glm::AABB box = scene.getSelectedBox();
    const glm::vec3 centre = (box.min + box.max) * 0.5f;
    const glm::mat4 toWork = glm::inverse(OffsetEngine::activeCoordinateMatrix(scene));
    return glm::dvec2(toWork * glm::vec4(centre, 1.0f));
}

bool closerToPoint(const glm::dvec2& point, const glm::dvec3& a, const glm::dvec3& b)
{
    // Strictly less, as std::sort requires: two points at equal distance come neither before the
    // other, and their final order is unspecified.
    return planarDistance(point, a) < planarDistance(point, b);
}

bool closerToStart(const ContourParam& param, const glm::dvec3& a, const glm::dvec3& b)
{
    return closerToPoint(glm::dvec2(param.startX, param.startY), a, b);
}

bool closerToSelectionCentre(const glm::dvec2& centre, const glm::dvec3& a, const glm::dvec3& b)
{
    return planarDistance(centre, a) < planarDistance(centre, b);
}

bool fartherFromSelectionCentre(const glm::dvec2& centre, const glm::dvec3& a, const glm::dvec3& b)
{
    return planarDistance(centre, a) > planarDistance(centre, b);
}

// A group is placed by the first vertex of its first mesh, and chaining measures from that same
// vertex. An empty group counts as lying at the origin and is kept.
void sortGroups(Scene& scene, std::vector<std::vector<Mesh*>>& groups, const ContourParam& param)
{
    std::vector<glm::dvec3> reference;
    for (const auto& group : groups)
        reference.push_back(group.empty() ? glm::dvec3(0.0)
                                          : meshFirstPointInWorkCoordinates(scene, group.front()));
    std::vector<size_t> order(groups.size());
    std::iota(order.begin(), order.end(), size_t{0});
    sortByPathOrder(scene, reference, reference, param, order);
    applyOrder(groups, order);
}

void sortMeshes(Scene& scene, std::vector<Mesh*>& meshes, const ContourParam& param)
{
    std::vector<glm::dvec3> reference;
    std::vector<glm::dvec3> chain;
    for (Mesh* mesh : meshes) {
        reference.push_back(meshFirstPointInWorkCoordinates(scene, mesh));
        // The last vertex is where the path along this mesh ends, so the next mesh is the one
        // whose first vertex is nearest to that end.
        chain.push_back(meshLastPointInWorkCoordinates(scene, mesh));
    }
    std::vector<size_t> order(meshes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    sortByPathOrder(scene, reference, chain, param, order);
    applyOrder(meshes, order);
}

// Differs from sortMeshes only under pathOrder 0: the next mesh is sought from the first vertex of
// the previous one, not from its last.
void sortMeshesFromFirstVertex(Scene& scene, std::vector<Mesh*>& meshes, const ContourParam& param)
{
    std::vector<glm::dvec3> reference;
    for (Mesh* mesh : meshes)
        reference.push_back(meshFirstPointInWorkCoordinates(scene, mesh));
    std::vector<size_t> order(meshes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    sortByPathOrder(scene, reference, reference, param, order);
    applyOrder(meshes, order);
}

// Measures in three dimensions, unlike the planar tests above: from a centre at the origin, (3, 0,
// 4) is 5 away here but 3 away in the plane.
bool restCloserToSelectionCentre(const glm::dvec3& centre, const glm::dvec3& a, const glm::dvec3& b)
{
    return glm::length(a - centre) < glm::length(b - centre);
}

bool restFartherFromSelectionCentre(const glm::dvec3& centre, const glm::dvec3& a,
                                    const glm::dvec3& b)
{
    return glm::length(a - centre) > glm::length(b - centre);
}

void sortRestGroups(Scene& scene, std::vector<std::vector<Mesh*>>& groups,
                    const ContourParam& param)
{
    // Only the two orders around the selection centre are handled here; chaining and the unchanged
    // order are left to sortGroups.
    if (param.pathOrder != 2 && param.pathOrder != 3) {
        sortGroups(scene, groups, param);
        return;
    }
    const glm::AABB box = scene.getSelectedBox();
    const glm::mat4 toWork = glm::inverse(OffsetEngine::activeCoordinateMatrix(scene));
    const glm::dvec3 centre(toWork * glm::vec4((box.min + box.max) * 0.5f, 1.0f));
    std::vector<glm::dvec3> stored;
    for (const auto& group : groups) {
        // An empty group gives a null pointer, which the next test turns into the origin, so the
        // stored points stay in step with the group indices.
        Mesh* first = group.empty() ? nullptr : group.front();
        const bool hasPoint = first != nullptr && first->geometry != nullptr &&
                              !first->geometry->position.data.empty();
        stored.push_back(hasPoint ? glm::dvec3(first->geometry->position.data.front())
                                  : glm::dvec3(0.0));
    }
    std::vector<size_t> order(groups.size());
    std::iota(order.begin(), order.end(), size_t{0});
    const bool nearerFirst = param.pathOrder == 2;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return nearerFirst ? restCloserToSelectionCentre(centre, stored[a], stored[b])
                           : restFartherFromSelectionCentre(centre, stored[a], stored[b]);
    });
    applyOrder(groups, order);
}

void sortDrillMeshes(Scene& scene, std::vector<Mesh*>& meshes, const ContourParam& param)
{
    // The order is overridden in a copy, so drill points are always chained from the start point
    // while the caller's setting is left alone.
    ContourParam fromStart = param;
    fromStart.pathOrder = 0;
    sortMeshes(scene, meshes, fromStart);
}

} // namespace GroupOrdering
