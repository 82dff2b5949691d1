// Relief region sources besides the models' outline: the stock rectangle,
// a drawn vector's outline and the models' height range, all in the active
// coordinate system.
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/engine/SceneFrame.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <limits>

glm::polygon ReliefGenerator::getGridMeshPolygon()
{
    // A null scene and a scene without a "grid" mesh end the same way: the empty polygon means
    // there is no stock region.
    Mesh* grid = scene ? scene->getMeshByName("grid") : nullptr;
    if (!grid)
        return {};
    // The world box is in world coordinates already: only the active
    // system's inverse carries it (the grid's own matrix is in the box).
    const glm::mat4 inverseCoordinate = fbvh::worldToCoordinate(scene);
    const glm::AABB bounds = grid->getWorldBounds();
    const glm::vec4 d = inverseCoordinate * glm::vec4(bounds.min, 1.0f);
    const glm::vec4 h = inverseCoordinate * glm::vec4(bounds.max, 1.0f);
    // The first corner is repeated at the end to close the ring, so a box from (0,0) to (100,50)
    // gives five points: (0,0), (100,0), (100,50), (0,50), (0,0).
    return glm::polygon({{d.x, d.y}, {h.x, d.y}, {h.x, h.y}, {d.x, h.y}, {d.x, d.y}});
}

glm::polygon ReliefGenerator::getVectorMeshPolygon(Mesh* mesh, bool transformToCoordinate)
{
    const glm::mat4 inverseCoordinate = fbvh::worldToCoordinate(scene);
    glm::polygon result;
    // Depth-first walk on an explicit stack. A null start mesh is pushed like any other and
    // dropped by the check below, so it gives an empty polygon.
    std::vector<Mesh*> stack{mesh};
    while (!stack.empty()) {
        Mesh* m = stack.back();
        stack.pop_back();
        if (!m)
            continue;
        // A vector with vertices ends its branch: its children are not visited. Each such vector
        // replaces the result, so with several in the tree the last one reached supplies the
        // outline.
        if (m->kind == MeshType::Vector2D && m->geometry && !m->geometry->position.data.empty()) {
            const glm::mat4 t = inverseCoordinate * m->worldMatrix;
            std::vector<glm::dvec2> points;
            for (const glm::vec3& v : m->geometry->position.data) {
                // Without the transform the vertices stay in the mesh's own coordinates, and
                // neither its world matrix nor the active system is applied.
                const glm::vec3 p = transformToCoordinate ? glm::vec3(t * glm::vec4(v, 1.0f)) : v;
                const glm::dvec2 q(p.x, p.y);
                // Segment pairs repeat every inner point.
                if (points.empty() || points.back() != q)
                    points.push_back(q);
            }
            result = glm::polygon(points);
            continue;
        }
        // Pushed in reverse so that children are popped in their listed order, which decides which
        // outline is reached last.
        for (auto child = m->children.rbegin(); child != m->children.rend(); ++child)
            stack.push_back(*child);
    }
    return result;
}

void ReliefGenerator::getSelected3DMeshesBox(std::vector<Mesh*> meshes)
{
    glm::AABB box;
    bool any = false;
    for (Mesh* mesh : meshes)
        if (mesh) {
            box.extend(mesh->getWorldBounds());
            any = true;
        }
    // With no mesh to measure, modelMinZ and modelMaxZ keep the values they had.
    if (!any)
        return;
    const glm::mat4 inverseCoordinate = fbvh::worldToCoordinate(scene);
    float lowest = std::numeric_limits<float>::max();
    float highest = -std::numeric_limits<float>::max();
    // The bits of k pick the corner: k = 5 takes max x, min y and max z. All eight are turned
    // because under a tilted coordinate system any of them may become the lowest or highest.
    for (int k = 0; k < 8; ++k) {
        const glm::vec4 corner(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y,
                               k & 4 ? box.max.z : box.min.z, 1.0f);
        const float z = (inverseCoordinate * corner).z;
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
    }
    modelMinZ = lowest;
    modelMaxZ = highest;
}
