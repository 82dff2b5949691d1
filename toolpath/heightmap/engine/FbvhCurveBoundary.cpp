// The machining boundary from a drawn curve, moved by the cutter radius by
// the containment rule.
#include "toolpath/heightmap/engine/Fbvh.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/heightmap/engine/SceneFrame.h"

#include <glm/mat4x4.hpp>

#include <functional>

namespace fbvh {

// Turns a drawn curve into the machining boundary. A depth-first walk of the mesh tree flattens
// the curve's points to XY, in the current coordinate system if asked, and setBoundaryFromMesh
// then stores that outline as it is or offset by the tool radius.
glm::polygon FBVH::getLineClipper(Scene* target, Mesh* mesh, bool toCoordinates)
{
    const glm::mat4 toFrame = worldToCoordinate(target ? target : scene);
    glm::polygon result;
    std::function<void(Mesh*)> visit = [&](Mesh* node) {
        if (!node)
            return;
        if (node->kind == MeshType::Vector2D && node->geometry &&
            !node->geometry->position.data.empty()) {
            const glm::mat4 m = toFrame * node->worldMatrix;
            std::vector<glm::dvec2> points;
            for (const glm::vec3& p : node->geometry->position.data) {
                const glm::vec3 q = toCoordinates ? glm::vec3(m * glm::vec4(p, 1.0f)) : p;
                const glm::dvec2 pair(double(q.x), double(q.y));
                // Compared after z is dropped, so points stacked vertically collapse to one; a
                // closing point equal to the first stays.
                if (points.empty() || points.back() != pair)
                    points.push_back(pair);
            }
            // Assigned, not appended: with several curves under the mesh, the last one visited
            // remains.
            result = glm::polygon(points);
            return; // a curve's children are not visited
        }
        for (Mesh* child : node->children)
            visit(child);
    };
    visit(mesh);
    return result;
}

bool FBVH::setBoundaryFromMesh(Scene* target, Mesh* mesh)
{
    if (target)
        scene = target;
    const glm::polygon outline = getLineClipper(scene, mesh, true);
    std::vector<glm::polygon> list;
    PathHelper helper;
    // With a tool diameter of 6, case 1 offsets by +3 and case 0 by -3.
    switch (toolContainment) {
    case 2:
        list = {outline};
        break;
    case 1:
        list = helper.offsetPolygonClipper({outline}, 0.0, double(toolDiameter) * 0.5, 0.0, true,
                                           PathOrders::KeepOrder, 1);
        break;
    case 0:
        list = helper.offsetPolygonClipper({outline}, 0.0, -double(toolDiameter) * 0.5, 0.0, true,
                                           PathOrders::KeepOrder, 1);
        break;
    default:
        break;
    }
    // An empty offset result or another containment value leaves the old boundary in place, though
    // scene may already have changed.
    if (list.empty())
        return false;
    boundary = list.front();
    return true;
}

} // namespace fbvh
