// The model meshes of the scene, boxes of meshes in the active frame and
// the height levels at which a pocket could be cut.
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/PocketFrame.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/slicing/MeshSlicer.h"

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>

// Without a scene the list is empty; otherwise each node of the coordinate layer is traversed, so
// nested meshes are found too.
std::vector<Mesh*> Pocket3DGenerator::getAll3DMeshesFromScene()
{
    std::vector<Mesh*> all;
    if (scene == nullptr)
        return all;
    for (Mesh* node : scene->layers[scene->coordinateLayerName]) {
        if (node == nullptr)
            continue;
        node->traverse([&all](Mesh* mesh) {
            if (PocketFrame::carriesTriangles(mesh))
                all.push_back(mesh);
        });
    }
    return all;
}

// Grows the box vertex by vertex over the mesh and its descendants. With toCoordinateFrame false
// the positions go in as stored, with no world matrix applied; a null mesh gives the untouched
// box.
glm::AABB Pocket3DGenerator::getMeshWorldBoundBox(Mesh* mesh, bool toCoordinateFrame)
{
    glm::AABB box;
    if (mesh == nullptr)
        return box;
    const glm::mat4 inverse = PocketFrame::worldToFrame(scene);
    std::function<void(Mesh*)> visit = [&](Mesh* m) {
        if (PocketFrame::carriesTriangles(m)) {
            const Geometry& g = *m->geometry;
            // Applied right to left: the mesh's own coordinates to world, then world to the active
            // frame.
            const glm::mat4 toFrame = inverse * m->worldMatrix;
            const PocketFrame::TriangleFilter filter(m);
            const std::vector<glm::vec3>& positions = g.position.data;
            // Walking the indices rather than the positions leaves out vertices that no triangle
            // uses.
            for (uint32_t index : g.indices.data) {
                if (index >= positions.size())
                    continue;
                // The filter takes three corners; repeating one index asks it about that vertex
                // alone.
                if (filter.filters() && !filter.keeps(index, index, index))
                    continue;
                const glm::vec3& p = positions[index];
                box.extend(toCoordinateFrame ? glm::vec3(toFrame * glm::vec4(p, 1.0f)) : p);
            }
        }
        for (Mesh* child : m->children)
            if (child != nullptr)
                visit(child);
    };
    visit(mesh);
    return box;
}

// Lists the heights from high to low, none below bottom. The negated comparison in the guard
// refuses a NaN step as well.
std::vector<float> Pocket3DGenerator::getAll3DMeshesHeightList(std::vector<Mesh*> meshes,
                                                               ContourParam param, float bottom)
{
    // Each step must lower the level, or the stepping never ends.
    if (!(param.stepDown > 0.0f) || !std::isfinite(param.stepDown))
        throw std::invalid_argument("The step-down of a 3D pocket must be a positive number.");
    std::set<float> heights;
    const glm::mat4 inverse = PocketFrame::worldToFrame(scene);
    for (Mesh* mesh : meshes) {
        if (mesh == nullptr)
            continue;
        mesh->updateBoundingBox();
        const glm::AABB world = mesh->getWorldBounds();
        heights.insert((inverse * glm::vec4(world.min, 1.0f)).z);
        heights.insert((inverse * glm::vec4(world.max, 1.0f)).z);
    }
    // With startDepth 1, stepDown 2 and bottom -6 this adds -3 and -5; -7 ends the loop, and
    // bottom itself is added after it.
    for (float z = -param.startDepth - param.stepDown; z > bottom; z -= param.stepDown)
        heights.insert(z);
    heights.insert(bottom);
    std::vector<float> out;
    // The set sorts upwards, so it is read backwards. Mesh bounds may lie under bottom and are
    // dropped here: with bottom -6, a bound at -10 is left out.
    for (auto it = heights.rbegin(); it != heights.rend(); ++it)
        if (!(*it < bottom))
            out.push_back(*it);
    return out;
}

std::map<float, std::vector<glm::vec3>> Pocket3DGenerator::getSlicerMeshesPolygon(double)
{
    MeshSlicer slicer;
    slicer.setMeshes(getAll3DMeshesFromScene());
    return {};
}

// One mesh list feeds both the slicer and the heights, and an invalid step-down throws through
// this call too.
std::map<float, std::vector<glm::vec3>>
Pocket3DGenerator::getSlicerMeshesPolygon(ContourParam param, float bottom)
{
    const std::vector<Mesh*> models = getAll3DMeshesFromScene();
    MeshSlicer slicer;
    slicer.setMeshes(models);
    return slicer.processMeshes(getAll3DMeshesHeightList(models, param, bottom),
                                glm::vec3(0.0f, 0.0f, 1.0f));
}
