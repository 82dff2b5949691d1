/*
 * Splits a laser selection into parts and puts them in working order. The meshes must first go
 * through laserOutlineSource, because laserParts uses them without a null test and the ordering
 * reads vertices from each part's first mesh. laserParts either groups the outlines or makes one
 * part of each, and orderLaserParts has to be told which of the two was done.
 */
#include "toolpath/special/LaserVectorParts.h"

#include "toolpath/special/NearestFirstOrder.h"
#include "toolpath/special/OutlineGrouping.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace SpecialPaths {

namespace {

// The offset engine's grid is 1/4096 mm: a spacing not above one step never
// moves a line on.
constexpr double kSmallestLineInterval = 0.000244140625;

bool hasVertices(const Mesh* mesh)
{
    return mesh != nullptr && mesh->geometry != nullptr && !mesh->geometry->position.data.empty();
}

Mesh* lastLineMesh(Mesh* node)
{
    if (node == nullptr)
        return nullptr;
    if (node->kind == MeshType::Vector2D && hasVertices(node))
        return node;
    Mesh* found = nullptr;
    // There is no early exit: a later child replaces what an earlier one gave, so the last match
    // wins. A line mesh with vertices hides its own subtree.
    for (Mesh* child : node->children)
        if (Mesh* inner = lastLineMesh(child))
            found = inner;
    return found;
}

glm::vec3 partStart(const LaserPart& part)
{
    return part.front()->geometry->position.data.front();
}

glm::vec3 partEnd(const LaserPart& part, bool groups)
{
    const auto& points = part.front()->geometry->position.data;
    // A grouped outline is followed round to where it began, so its first vertex is also its end.
    return groups ? points.front() : points.back();
}

} // namespace

int laserPassType(const LaserVectorParam& param)
{
    switch (param.laserMode) {
    case 1:
        return param.bidirectional ? 1 : 0;
    case 2:
        return 2;
    default:
        return 3;
    }
}

bool laserFills(const LaserVectorParam& param)
{
    return param.laserMode == 1 || param.laserMode == 2;
}

void checkLaserLineInterval(const LaserVectorParam& param)
{
    const double interval = param.lineInterval;
    // An interval of exactly 0.000244140625 is refused and 0.001 passes; infinity and NaN fail
    // too. Modes that do not fill use no spacing and are not checked.
    if (laserFills(param) && !(std::isfinite(interval) && interval > kSmallestLineInterval))
        throw std::invalid_argument("The line interval must be greater than 0.");
}

Mesh* laserOutlineSource(Mesh* mesh)
{
    if (hasVertices(mesh))
        return mesh;
    return lastLineMesh(mesh);
}

int laserParts(const std::vector<Mesh*>& meshes, const LaserVectorParam& param,
               std::vector<LaserPart>& parts)
{
    // Cleared first, so the list is empty when -2 is returned.
    parts.clear();
    const bool inset = !(param.indentDistance == 0.0f);
    if (param.laserMode != 0) {
        for (Mesh* mesh : meshes)
            if (!mesh->bCloseOrOpenGraphic())
                return -2;
    }
    // An inset has to tell outer outlines from holes, so mode 0 is grouped as well when one is
    // set.
    if (param.laserMode != 0 || inset) {
        parts = groupMeshesForOffset(meshes);
        return parts.empty() ? -1 : 0;
    }
    for (Mesh* mesh : meshes)
        parts.push_back({mesh});
    return 0;
}

void orderLaserParts(std::vector<LaserPart>& parts, bool groups)
{
    // The first part stays in place, so with two there is nothing to choose.
    if (parts.size() < 3)
        return;
    std::vector<glm::vec3> starts;
    std::vector<glm::vec3> ends;
    for (const LaserPart& part : parts) {
        starts.push_back(partStart(part));
        ends.push_back(partEnd(part, groups));
    }
    std::vector<LaserPart> ordered;
    ordered.reserve(parts.size());
    // The order names each index once, so no part is moved from twice.
    for (const std::size_t k : nearestFirstOrder(starts, ends))
        ordered.push_back(std::move(parts[k]));
    parts = std::move(ordered);
}

} // namespace SpecialPaths
