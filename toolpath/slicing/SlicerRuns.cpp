// The slicing runs of MeshSlicer: vertices into the slicing frame, planes
// at a step or at given heights, the core, and what each run keeps, returns
// and draws.

#include "toolpath/slicing/MeshSlicer.h"

#include "toolpath/slicing/SlicerScene.h"

#include "geometry/MathHelper.h"
#include "toolpath/engine/ContourParam.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

struct SliceRun
{
    std::vector<float> planes;
    float spacing = 0.0f;
    std::vector<std::vector<Contour>> contours;
    std::vector<std::vector<Triangle>> triangles;
};

std::vector<glm::vec3> toFrame(const std::vector<glm::vec3>& points, glm::vec3 direction)
{
    return Utility::MathHelper::transformPointsToBasis(points, direction);
}

std::vector<glm::vec3> fromFrame(const std::vector<glm::vec3>& points, glm::vec3 direction)
{
    return Utility::MathHelper::transformPointsBasisBack(points, direction);
}

// Uniform planes over the frame points (compute_planes prints its lines).
SliceRun uniformPlanes(const std::vector<glm::vec3>& frame, float thickness)
{
    SliceRun run;
    run.planes =
        compute_planes(SlicerScene::boundsOf(frame), thickness, "false", 0.004, &run.spacing);
    return run;
}

void slice(const std::vector<glm::vec3>& frame, SliceRun& run, bool print)
{
    if (print)
        SlicerScene::printPlanes(run.planes);
    run.contours.assign(run.planes.size(), {});
    run.triangles =
        IncrementalSlicing(frame, run.planes, run.spacing, false, run.contours, true, true);
    if (print)
        SlicerScene::printPolygonSize(run.contours.size());
}

// Finite heights only, in the order the core needs (ascending).
std::vector<float> ascendingHeights(std::vector<float> heights)
{
    heights.erase(
        std::remove_if(heights.begin(), heights.end(), [](float h) { return !std::isfinite(h); }),
        heights.end());
    std::sort(heights.begin(), heights.end());
    return heights;
}

// Each plane's open segments back in the space the points were sliced
// from, keyed by the height of their first point; a later plane with an
// equal key replaces an earlier one.
std::map<float, std::vector<glm::vec3>> layerMap(const std::vector<std::vector<Contour>>& planes,
                                                 glm::vec3 direction)
{
    std::map<float, std::vector<glm::vec3>> layers;
    for (const std::vector<Contour>& plane : planes) {
        const std::vector<glm::vec3> segments =
            fromFrame(SlicerScene::openSegments(plane), direction);
        if (!segments.empty())
            layers[segments.front().z] = segments;
    }
    return layers;
}

// Box centres of the planes that hold points, in plane order.
std::vector<glm::vec3> planeCentres(const std::vector<std::vector<Contour>>& planes)
{
    std::vector<glm::vec3> centres;
    for (const std::vector<Contour>& plane : planes) {
        glm::AABB box;
        for (const Contour& c : plane)
            for (const glm::vec3& p : c.points)
                box.extend(p);
        if (box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z)
            centres.push_back(box.min + (box.max - box.min) * 0.5f);
    }
    return centres;
}

} // namespace

void MeshSlicer::setMesh(Mesh* newMesh)
{
    mesh = newMesh;
}

void MeshSlicer::setMeshes(std::vector<Mesh*> newMeshes)
{
    meshes = std::move(newMeshes);
    box = glm::AABB();
    SlicerScene::meshesTriangles(meshes, glm::inverse(SlicerScene::activeFrame()), &box);
}

void MeshSlicer::process(glm::vec3 dir, float step, bool preview)
{
    if (!mesh)
        return;
    direction = dir;
    const std::vector<glm::vec3> frame =
        toFrame(SlicerScene::meshTriangles(mesh, glm::mat4(1.0f)), dir);
    SliceRun run = uniformPlanes(frame, step);
    slice(frame, run, true);
    sliceTriangles = std::move(run.triangles);
    sliceContours = std::move(run.contours);
    if (!preview)
        return;
    std::vector<glm::vec3> positions, colours;
    for (const std::vector<Contour>& plane : sliceContours)
        SlicerScene::appendClosedSegments(plane, glm::vec3(1, 0, 0), positions, colours);
    SlicerScene::addPreview(positions, colours);
    extractHeightContour();
}

void MeshSlicer::processMesh(std::vector<float> heights, glm::vec3 dir)
{
    if (!mesh)
        return;
    direction = dir;
    const std::vector<glm::vec3> frame =
        toFrame(SlicerScene::meshTriangles(mesh, glm::mat4(1.0f)), dir);
    SliceRun run;
    run.planes = ascendingHeights(std::move(heights));
    slice(frame, run, true);
    sliceTriangles = std::move(run.triangles);
    sliceContours = std::move(run.contours);
}

void MeshSlicer::extractHeightContour()
{
    std::vector<glm::vec3> positions, colours;
    const float scale = 1.0f / 2147483648.0f;
    for (const std::vector<Contour>& plane : sliceContours)
        for (const Contour& c : plane) {
            const float r = static_cast<float>(std::rand()) * scale;
            const float g = static_cast<float>(std::rand()) * scale;
            const float b = static_cast<float>(std::rand()) * scale;
            for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
                positions.push_back(c.points[i]);
                positions.push_back(c.points[i + 1]);
                colours.insert(colours.end(), 2, glm::vec3(r, g, b));
            }
        }
    positions = fromFrame(positions, direction);
    if (!positions.empty())
        SlicerScene::addPreview(positions, colours);
}

std::map<float, std::vector<glm::vec3>> MeshSlicer::processMeshes(double step, glm::vec3 dir)
{
    if (meshes.empty())
        return {};
    direction = dir;
    box = glm::AABB();
    const std::vector<glm::vec3> frame = toFrame(
        SlicerScene::meshesTriangles(meshes, glm::inverse(SlicerScene::activeFrame()), &box), dir);
    SliceRun run = uniformPlanes(frame, static_cast<float>(step));
    slice(frame, run, true);
    sliceTriangles = std::move(run.triangles);
    sliceContours = run.contours;
    auto layers = layerMap(run.contours, dir);
    std::vector<glm::vec3> positions, colours;
    for (const std::vector<Contour>& plane : run.contours)
        SlicerScene::appendClosedSegments(plane, glm::vec3(1, 1, 1), positions, colours);
    SlicerScene::addPreview(positions, colours);
    return layers;
}

std::map<float, std::vector<glm::vec3>> MeshSlicer::processMeshes(std::vector<float> heights,
                                                                  glm::vec3 dir)
{
    if (meshes.empty())
        return {};
    direction = dir;
    box = glm::AABB();
    const std::vector<glm::vec3> frame = toFrame(
        SlicerScene::meshesTriangles(meshes, glm::inverse(SlicerScene::activeFrame()), &box), dir);
    // The caller lists the heights from the highest down; the list is
    // sorted so here and reversed for the core.
    SliceRun run;
    run.planes = ascendingHeights(std::move(heights));
    slice(frame, run, true);
    sliceTriangles = std::move(run.triangles);
    sliceContours = run.contours;
    return layerMap(run.contours, dir);
}

std::vector<glm::vec3> MeshSlicer::getCenterLine(glm::vec3 dir)
{
    if (meshes.empty())
        return {};
    direction = dir;
    const std::vector<glm::vec3> frame =
        toFrame(SlicerScene::meshesTriangles(meshes, glm::mat4(1.0f), nullptr), dir);
    SliceRun run = uniformPlanes(frame, 1.0f);
    slice(frame, run, false);
    sliceContours = run.contours;
    std::vector<glm::vec3> centres = fromFrame(planeCentres(run.contours), dir);
    const glm::mat4 toWork = glm::inverse(SlicerScene::activeFrame());
    for (glm::vec3& p : centres)
        p = glm::vec3(toWork * glm::vec4(p, 1.0f));
    return centres;
}

void MeshSlicer::processMeshesTest(std::vector<float>, glm::vec3 dir)
{
    if (meshes.empty())
        return;
    direction = dir;
    const std::vector<glm::vec3> frame =
        toFrame(SlicerScene::meshesTriangles(meshes, glm::mat4(1.0f), nullptr), dir);
    SliceRun run = uniformPlanes(frame, 1.0f);
    slice(frame, run, true);
    sliceContours = run.contours;
    std::vector<glm::vec3> positions, colours;
    for (const std::vector<Contour>& plane : run.contours)
        SlicerScene::appendClosedSegments(plane, glm::vec3(1, 1, 0), positions, colours);
    // Each centre joined to the next, the last one left unjoined.
    const std::vector<glm::vec3> centres = planeCentres(run.contours);
    for (std::size_t i = 0; i + 2 < centres.size(); ++i) {
        positions.push_back(centres[i]);
        positions.push_back(centres[i + 1]);
        colours.insert(colours.end(), 2, glm::vec3(1, 0, 1));
    }
    SlicerScene::addPreview(fromFrame(positions, dir), colours);
}

void MeshSlicer::getMeshesSize(double& top, double& bottom)
{
    if (meshes.empty())
        return;
    box = glm::AABB();
    const std::vector<glm::vec3> world =
        SlicerScene::meshesTriangles(meshes, glm::mat4(1.0f), &box);
    if (world.empty())
        return; // no vertex: no height to report
    const float z0 = SlicerScene::activeFrame()[3].z;
    const glm::AABB bounds = SlicerScene::boundsOf(toFrame(world, glm::vec3(0, 0, 1)));
    top = static_cast<double>(bounds.max.z - z0);
    bottom = static_cast<double>(bounds.min.z - z0);
}

std::vector<glm::polygon>
MeshSlicer::processMeshesNew3(double, std::vector<float> heights, glm::vec3 dir,
                              std::vector<std::string>&, std::vector<ContourParam>&, ContourParam,
                              double, PathGenerator&,
                              std::vector<std::vector<Contour>>& allContours,
                              std::vector<std::vector<Contour>>& contoursByHeight)
{
    if (meshes.empty())
        return {};
    direction = dir;
    const float z0 = SlicerScene::activeFrame()[3].z;
    box = glm::AABB();
    const std::vector<glm::vec3> frame =
        toFrame(SlicerScene::meshesTriangles(meshes, glm::mat4(1.0f), &box), dir);
    SliceRun run = uniformPlanes(frame, 0.5f);
    SlicerScene::printPlanes(run.planes);
    run.contours.assign(run.planes.size(), {});
    run.triangles =
        IncrementalSlicing(frame, run.planes, run.spacing, false, run.contours, true, true);
    allContours = run.contours;
    SlicerScene::printPolygonSize(run.contours.size());
    for (float h : heights) {
        std::vector<std::vector<Contour>> one(1);
        IncrementalSlicing(frame, {h + z0}, run.spacing, false, one, true, true);
        contoursByHeight.push_back(std::move(one.front()));
    }
    sliceTriangles = std::move(run.triangles);
    sliceContours = std::move(run.contours);
    return {};
}
