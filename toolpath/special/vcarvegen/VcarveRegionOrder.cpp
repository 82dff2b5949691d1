/*
 * Sorts the regions in place by the distance of one representative point, the first vertex of each
 * region's first mesh, from a reference that depends on regionOrder. Carving first brings that
 * point into work coordinates and ignores height, while clearing compares the stored vertex as it
 * is, in 3D. Both stages share one sort helper, which can leave the front of the list alone; the
 * nearest-neighbour chain is built on that.
 */
#include "toolpath/special/vcarvegen/VcarveRegionOrder.h"

#include "toolpath/engine/ActiveCoordinate.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>

namespace {

using Region = std::vector<Mesh*>;

// The first stored vertex of the region's first mesh.
glm::vec3 storedFirstPoint(const Region& region)
{
    const Mesh* mesh = region.empty() ? nullptr : region.front();
    // A region without a usable vertex counts as lying at the origin, so it still gets a place in
    // the order.
    if (mesh == nullptr || mesh->geometry == nullptr || mesh->geometry->position.data.empty())
        return glm::vec3(0.0f);
    return mesh->geometry->position.data.front();
}

// The same point in the active work coordinates.
glm::vec3 workFirstPoint(const Region& region, const glm::mat4& toWork)
{
    const glm::vec3 p = storedFirstPoint(region);
    const glm::mat4 world = region.empty() ? glm::mat4(1.0f) : region.front()->worldMatrix;
    // Read from right to left: the mesh's own coordinates go to world, then to work coordinates.
    return glm::vec3(toWork * world * glm::vec4(p, 1.0f));
}

float planeDistance(const glm::vec3& a, const glm::vec3& b)
{
    return glm::distance(glm::vec2(a), glm::vec2(b));
}

// Regions before `from` keep their place. The comparison must stay strict for std::sort, which
// also promises no particular order for equal distances.
template <typename Key>
void sortBy(std::vector<Region>& regions, size_t from, Key key, bool farFirst)
{
    std::sort(regions.begin() + static_cast<std::ptrdiff_t>(from), regions.end(),
              [&](const Region& a, const Region& b) {
                  return farFirst ? key(a) > key(b) : key(a) < key(b);
              });
}

} // namespace

void orderVcarveRegions(std::vector<Region>& regions, const ParamF& p, Scene& scene,
                        VcarveStage stage)
{
    const int order = p.regionOrder;
    // Other values return before any matrix is needed and leave the list untouched.
    if (order != 0 && order != 2 && order != 3)
        return;
    const glm::mat4 toWork = glm::inverse(OffsetEngine::activeCoordinateMatrix(scene));
    const bool carving = stage == VcarveStage::Carving;

    if (order == 0) {
        if (carving) {
            const glm::vec3 start(p.startX, p.startY, 0.0f);
            sortBy(
                regions, 0,
                [&](const Region& r) { return planeDistance(start, workFirstPoint(r, toWork)); },
                false);
            // Each round fixes one more region and sorts the rest by 3D distance from its stored
            // vertex. With points at x = -2, 3 and -4 and the start at 0, the first sort gives -2,
            // 3, -4 and the chain turns it into -2, -4, 3. Writing i + 2 < size avoids unsigned
            // wrap-around on an empty list and skips the round where one region is left.
            for (size_t i = 0; i + 2 < regions.size(); ++i) {
                const glm::vec3 from = storedFirstPoint(regions[i]);
                sortBy(
                    regions, i + 1,
                    [&](const Region& r) { return glm::distance(from, storedFirstPoint(r)); },
                    false);
            }
        } else {
            const glm::vec3 start(p.startX, p.startY, p.startZ);
            sortBy(
                regions, 0,
                [&](const Region& r) { return glm::distance(start, storedFirstPoint(r)); }, false);
        }
        return;
    }

    // The selection's centre is brought into work coordinates to match the carving stage's points.
    const glm::vec3 centre =
        glm::vec3(toWork * glm::vec4(scene.getSelectedBox().getCenter(), 1.0f));
    const bool farFirst = order == 3;
    if (carving) {
        sortBy(
            regions, 0,
            [&](const Region& r) { return planeDistance(workFirstPoint(r, toWork), centre); },
            farFirst);
    } else {
        sortBy(
            regions, 0, [&](const Region& r) { return glm::distance(storedFirstPoint(r), centre); },
            farFirst);
    }
}
