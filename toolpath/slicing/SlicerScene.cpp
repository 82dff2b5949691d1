#include "toolpath/slicing/SlicerScene.h"

#include "toolpath/engine/ActiveCoordinate.h"

#include "render/core/GCodeMaterial.h"
#include "render/core/Geometry.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <cstdio>
#include <iostream>
#include <locale>
#include <sstream>

namespace SlicerScene {

Scene* mainScene()
{
    SceneView* view = SceneView::current();
    return view ? view->mainScene : nullptr;
}

glm::mat4 activeFrame()
{
    Scene* scene = mainScene();
    return scene ? OffsetEngine::activeCoordinateMatrix(*scene) : glm::mat4(1.0f);
}

std::vector<glm::vec3> meshTriangles(const Mesh* mesh, const glm::mat4& matrix)
{
    std::vector<glm::vec3> out;
    if (!mesh || !mesh->geometry)
        return out;
    const glm::mat4 m = matrix * mesh->worldMatrix;
    out = mesh->geometry->getTriangleList();
    for (glm::vec3& v : out)
        v = glm::vec3(m * glm::vec4(v, 1.0f));
    return out;
}

std::vector<glm::vec3> meshesTriangles(const std::vector<Mesh*>& meshes, const glm::mat4& matrix,
                                       glm::AABB* box)
{
    std::vector<glm::vec3> out;
    for (const Mesh* mesh : meshes) {
        const std::vector<glm::vec3> part = meshTriangles(mesh, matrix);
        if (box)
            for (const glm::vec3& v : part)
                box->extend(v);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

glm::AABB boundsOf(const std::vector<glm::vec3>& points)
{
    glm::AABB box;
    for (const glm::vec3& p : points)
        box.extend(p);
    return box;
}

void printPlanes(const std::vector<float>& planes)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (float h : planes)
        out << "Plane:" << h << '\n';
    std::cout << out.str() << std::flush;
}

void printPolygonSize(std::size_t planes)
{
    std::printf("polygon size:%d\n", static_cast<int>(planes));
    std::fflush(stdout);
}

void appendClosedSegments(const std::vector<Contour>& plane, glm::vec3 colour,
                          std::vector<glm::vec3>& positions, std::vector<glm::vec3>& colours)
{
    for (const Contour& c : plane) {
        const std::size_t m = c.points.size();
        for (std::size_t i = 0; i < m; ++i) {
            positions.push_back(c.points[i]);
            positions.push_back(c.points[(i + 1) % m]);
            colours.push_back(colour);
            colours.push_back(colour);
        }
    }
}

std::vector<glm::vec3> openSegments(const std::vector<Contour>& plane)
{
    std::vector<glm::vec3> out;
    for (const Contour& c : plane)
        for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
            out.push_back(c.points[i]);
            out.push_back(c.points[i + 1]);
        }
    return out;
}

void addPreview(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& colours)
{
    Scene* scene = mainScene();
    if (!scene)
        return;
    // An empty polyline is still a mesh (the run drew nothing).
    auto* geometry =
        positions.empty() ? new GCodeGeometry() : new GCodeGeometry(positions, colours);
    geometry->updateVBO();
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Model);
    mesh->kind = MeshType::Toolpath;
    mesh->name = "gcode_polyline";
    scene->add(mesh);
}

} // namespace SlicerScene
