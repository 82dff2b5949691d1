#include "toolpath/engine/PathGenerator.h"

#include "toolpath/engine/PathSupportPoint.h"

#include "scene/Mesh.h"

PathGenerator::PathGenerator(Scene* scene)
    : scene(scene), clipperHelper(std::make_shared<Utility::ClipperHelper>())
{
}

PathGenerator::~PathGenerator()
{
    for (Mesh* mesh : firstRingMeshes)
        delete mesh;
    for (Mesh* mesh : tempMeshes)
        delete mesh;
}

void PathGenerator::clear()
{
    if (!pathHelper)
        return;
    pathHelper->vertices.clear();
    pathHelper->gcodeLines.clear();
    pathHelper->supports.clear();
}

void PathGenerator::addSupport(const glm::vec3& position, float radius)
{
    // The tab is kept for the next run even before any run made a result
    // holder, as the strategies' own tabs are.
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    pathHelper->supports.push_back(
        std::make_unique<PathSupportPoint>(glm::dvec3(position), static_cast<double>(radius)));
}
