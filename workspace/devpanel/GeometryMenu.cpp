/*
 * Three actions read the selected meshes in world coordinates, compute a new shape from them and
 * add it to the scene as the new selection. Each one follows the same path: collect, stop with a
 * message if there is too little input, compute inside a try block, stop again on an empty result,
 * then add. Because the result becomes the selection, running a second action works on the output
 * of the first. The silhouette differs in that it may add two line meshes instead of one triangle
 * mesh.
 */
#include "workspace/devpanel/GeometryMenu.h"

#include "geometry/GeometryHelper.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Line3DGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/services/SceneTriangleMesh.h"
#include "workspace/Application.h"

#include <glm/geometric.hpp>

#include <exception>
#include <iostream>

namespace {

using Utility::GeometryHelper::TriangleMesh;

// Every position of the selected meshes and their descendants, in world
// coordinates, duplicates kept.
std::vector<glm::vec3> selectionPoints(Scene& scene)
{
    // A selected mesh that is also a descendant of another selected one is visited twice, which is
    // harmless for a hull.
    std::vector<glm::vec3> points;
    for (Mesh* mesh : scene.selectedMeshes) {
        if (!mesh)
            continue;
        mesh->traverse([&points](Mesh* node) {
            if (!node || !node->geometry)
                return;
            // The fourth component 1 makes the matrix's translation count; with 0 the points would
            // only be rotated and scaled.
            for (const glm::vec3& p : node->geometry->position.data)
                points.push_back(glm::vec3(node->worldMatrix * glm::vec4(p, 1.0f)));
        });
    }
    return points;
}

// Into "Geometry", then the only selected mesh.
void addSelected(Scene& scene, Mesh* mesh)
{
    scene.add("Geometry", mesh);
    scene.selectMesh(mesh, true);
}

// The points are taken as finished world coordinates, hence the identity transform. They must come
// in pairs, one pair per line segment, as appendLoop() writes them.
Mesh* silhouetteMesh(const std::vector<glm::vec3>& points, const glm::vec3& colour,
                     const char* name)
{
    auto* mesh =
        new Mesh(new Line3DGeometry(points), new MeshBasicMaterial(colour, ""), MeshType::Model);
    mesh->name = name;
    mesh->setTransform(glm::mat4(1.0f), true);
    return mesh;
}

// Writes a loop as separate segments, two points each, at Z = 0. The corners A, B, C, D become AB,
// BC, CD and the closing DA, eight points in all. Loops with fewer than two points add nothing.
void appendLoop(std::vector<glm::vec3>& into, const Clipper2Lib::PathD& loop)
{
    if (loop.size() < 2)
        return;
    auto at = [&loop](std::size_t i) {
        return glm::vec3(static_cast<float>(loop[i].x), static_cast<float>(loop[i].y), 0.0f);
    };
    // The bound is written as i + 1 < size, not i < size - 1, so the unsigned arithmetic cannot
    // wrap round.
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
        into.push_back(at(i));
        into.push_back(at(i + 1));
    }
    const double dx = loop.back().x - loop.front().x;
    const double dy = loop.back().y - loop.front().y;
    // Closes the loop only if its ends differ. For A, B, C, D, A the run above has already drawn
    // DA, and another segment would have zero length.
    if (std::sqrt(dx * dx + dy * dy) > 0.000001) {
        into.push_back(at(loop.size() - 1));
        into.push_back(at(0));
    }
}

} // namespace

void addSelectionConvexHull(Application& app)
{
    Scene* scene = app.scene.get();
    const std::vector<glm::vec3> points =
        scene ? selectionPoints(*scene) : std::vector<glm::vec3>();
    // Four points are the fewest that can enclose a volume. Duplicates are counted, so this is
    // only a first gate; a set that passes but yields no hull is caught by the null check or the
    // catch below. A missing scene also stops here, with zero points, which is why `*scene` can be
    // used further down.
    if (points.size() < 4) {
        std::cout << "ConvexHull skipped: select a model with at least 4 points.\n";
        return;
    }
    // Caught here because postProcess() runs the queued actions in one loop, and an exception
    // leaving this one would end that loop before the later actions had run.
    try {
        const TriangleMesh hull = Utility::GeometryHelper::ComputeConvexHull(points);
        Mesh* mesh = Utility::GeometryHelper::CreateTriangleMesh(hull, glm::vec3(0.1f, 0.8f, 0.9f),
                                                                 "convexhull");
        if (!mesh) {
            std::cout << "ConvexHull failed: qhull returned an empty hull.\n";
            return;
        }
        addSelected(*scene, mesh);
    } catch (const std::exception& e) {
        std::cout << "ConvexHull failed: " << e.what() << "\n";
    }
}

void addSelectionSimplified(Application& app)
{
    const TriangleMesh model =
        Utility::GeometryHelper::CollectSelectedWorldTriangleMesh(app.scene.get());
    if (model.triangles.empty()) {
        std::cout << "Simplify skipped: select a triangle mesh.\n";
        return;
    }
    try {
        const TriangleMesh simplified =
            Utility::GeometryHelper::SimplifyMesh(model.vertices, model.triangles, 0.2f);
        Mesh* mesh = Utility::GeometryHelper::CreateTriangleMesh(
            simplified, glm::vec3(0.9f, 0.55f, 0.15f), "simplify_20");
        if (!mesh) {
            std::cout << "Simplify failed: simplifier returned an empty mesh.\n";
            return;
        }
        addSelected(*app.scene, mesh);
    } catch (const std::exception& e) {
        std::cout << "Simplify failed: " << e.what() << "\n";
    }
}

void addSelectionSilhouette(Application& app)
{
    Scene* scene = app.scene.get();
    const TriangleMesh model = Utility::GeometryHelper::CollectSelectedWorldTriangleMesh(scene);
    if (model.triangles.empty()) {
        std::cout << "Project2XYPlane skipped: select a triangle mesh.\n";
        return;
    }
    try {
        std::vector<int> depths;
        const Clipper2Lib::PathsD loops = Utility::GeometryHelper::GetMeshProjectedSilhouette(
            model, glm::vec3(0.0f, 0.0f, 1.0f), &depths);
        // No loops at all is a different case from loops that are too short to draw, which is
        // tested after the sorting below.
        if (loops.empty()) {
            std::cout << "Project2XYPlane failed: projected silhouette is empty.\n";
            return;
        }
        std::vector<glm::vec3> outer, inner;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            // Even depths are outlines and odd ones holes: depth 0 is an outer edge, 1 a hole in
            // it, 2 an island inside that hole, drawn as an outline again. A loop without a
            // recorded depth counts as an outline.
            const bool hole = i < depths.size() && depths[i] % 2 != 0;
            appendLoop(hole ? inner : outer, loops[i]);
        }
        // Reached when every loop had fewer than two points, so that appendLoop() wrote nothing.
        if (outer.empty() && inner.empty()) {
            std::cout << "Project2XYPlane failed: no drawable line segments generated.\n";
            return;
        }
        // Collects one or two meshes, so that both can be selected in a single call at the end;
        // selecting them one at a time through addSelected() would leave just the last one
        // selected.
        std::vector<Mesh*> added;
        if (!outer.empty()) {
            added.push_back(
                silhouetteMesh(outer, glm::vec3(1.0f, 0.0f, 0.0f), "project_xy_silhouette_outer"));
            scene->add("Geometry", added.back());
        }
        if (!inner.empty()) {
            added.push_back(
                silhouetteMesh(inner, glm::vec3(0.0f, 1.0f, 0.0f), "project_xy_silhouette_inner"));
            scene->add("Geometry", added.back());
        }
        scene->selectMeshes(added, true);
    } catch (const std::exception& e) {
        std::cout << "Project2XYPlane failed: " << e.what() << "\n";
    }
}

DevMenu geometryMenu()
{
    return {"Geometry",
            {{"convexhull", "", DevMenuItem::Kind::Queued, addSelectionConvexHull},
             {"simplify 20%", "", DevMenuItem::Kind::Queued, addSelectionSimplified},
             {"Project2XYPlane", "", DevMenuItem::Kind::Queued, addSelectionSilhouette}}};
}
