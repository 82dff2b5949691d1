/*
 * Turns meshes or ready outlines into cutter-centre polylines, layer by layer. The two
 * generateSlicePath overloads correct the outlines for the cutter radius, put the nearby triangles
 * into an XY grid and let KnifeSearchBackEnd place the points. generateSingleSlicePath instead
 * samples a height map of all the meshes and passes each layer to testGenerateSlicePath, which
 * bisects along the outline normals on the host. The outline overload reads `sliceTriangles`, so
 * setSliceTriangles or generateSingleSlicePath has to fill that member first. Slicer results are
 * reversed before use, so index 0 is the highest plane.
 */
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "toolpath/special/slicepath/HeightMapBisection.h"
#include "toolpath/special/slicepath/KnifeSearchOcl.h"
#include "toolpath/special/slicepath/KnifeSearchTwin.h"
#include "toolpath/special/slicepath/SliceContourCorrection.h"
#include "toolpath/special/slicepath/SliceContourSampling.h"
#include "toolpath/special/slicepath/SliceTriangleSets.h"
#include "toolpath/special/slicepath/XyAabbGrid.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/slicing/MeshSlicer.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kSampleBatch = 200;
constexpr int kTriangleSlots = 500;
// One spacing serves the height map, the cutter footprint and the collision check, so their
// indices line up. Halving it makes about four times as many map points.
constexpr float kMapCell = 0.05f;

// The knife search of one driver call: on the OpenCL device while it
// works, else (one line on standard error says why) on the processor
// twins, which give the same points. Unlike the height map's, this choice
// needs no size: on PoCL over 15 cores, timed in turns with the twin on the
// 50 000-triangle relief of the slice benchmark, the device took 0.65-0.89
// of the twin's time for one contour of 4 to 200 mm, and an open device
// with 1 to 16 contours of 80 mm 0.79-0.99, once the process had built its
// program (about 150 ms, once).
class KnifeSearchBackEnd
{
public:
    explicit KnifeSearchBackEnd(float radius)
    {
        // `device_` is set after open has succeeded, so a non-null pointer means a usable device.
        // Exceptions other than std::runtime_error pass on to the caller.
        try {
            auto opened = std::make_unique<KnifeSearchOcl>();
            opened->open(kSampleBatch, kTriangleSlots, radius * radius);
            device_ = std::move(opened);
        } catch (const std::runtime_error& error) {
            report(error);
        }
    }

    std::vector<glm::vec3> search(const struct Contour& contour, const XyGridHost& grid,
                                  const std::vector<Triangle_CL>& triangles,
                                  const ContourParam& param)
    {
        // A failure here drops the device for the rest of the driver call. The contour that failed
        // is searched again from its start by the twin, so no half-finished result is returned.
        if (device_) {
            try {
                return device_->search(contour, grid, triangles, param, capacity_);
            } catch (const std::runtime_error& error) {
                report(error);
                device_.reset();
            }
        }
        return findNonOverCutPositionXyGridTwin(contour, kSampleBatch, capacity_, grid, triangles,
                                                param);
    }

private:
    static void report(const std::runtime_error& error)
    {
        std::cerr << "Knife search on the processor: " << error.what() << std::endl;
    }

    std::unique_ptr<KnifeSearchOcl> device_;
    // Shared by both back ends: a twin that takes over starts with the capacity the device search
    // last had.
    int capacity_ = kTriangleSlots;
};

// Looks at the mesh itself and not at its children, so a mesh that merely groups others counts as
// having no geometry.
bool hasGeometry(const Mesh* mesh)
{
    return mesh != nullptr && mesh->geometry != nullptr;
}

// Triangles of the mesh and its children, in world coordinates, raised by `shift`.
void appendWorldTriangles(const Mesh* mesh, float shift, std::vector<Triangle_CL>& out)
{
    if (mesh == nullptr)
        return;
    if (hasGeometry(mesh)) {
        const std::vector<uint32_t>& indices = mesh->geometry->indices.data;
        const std::vector<glm::vec3>& positions = mesh->geometry->position.data;
        // Written as i + 2 < size because size() - 2 would wrap round for a list shorter than two.
        // Left-over indices are ignored: 7 indices give the triangles at 0 and 3.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            Point_CL corners[3];
            bool valid = true;
            for (int k = 0; k < 3; ++k) {
                const uint32_t index = indices[i + static_cast<std::size_t>(k)];
                if (index >= positions.size()) {
                    valid = false; // an index past the positions: skipped
                    break;
                }
                // The shift is added after the world transform, so it raises world z whatever the
                // mesh's rotation or scale.
                const glm::vec4 w = mesh->worldMatrix * glm::vec4(positions[index], 1.0f);
                corners[k] = {w.x, w.y, w.z + shift};
            }
            if (valid)
                out.push_back({corners[0], corners[1], corners[2]});
        }
    }
    // Children are visited even when this mesh has no geometry. No matrix is handed down, since
    // each child's own `worldMatrix` is applied.
    for (const Mesh* child : mesh->children)
        appendWorldTriangles(child, shift, out);
}

void addUpwardFaces(const Mesh* mesh, std::map<double, double, bool (*)(double, double)>& weights)
{
    if (mesh == nullptr)
        return;
    if (hasGeometry(mesh)) {
        const std::vector<glm::vec3>& positions = mesh->geometry->position.data;
        // The two attributes should be as long as each other; the shorter
        // one bounds the walk.
        const std::size_t count = std::min(positions.size(), mesh->geometry->normal.data.size());
        for (std::size_t i = 0; i + 2 < count; i += 3) {
            const glm::vec3 a = positions[i], b = positions[i + 1], c = positions[i + 2];
            // The cross product is as long as twice the triangle's area, and its z is positive
            // when the corners run counter-clockwise seen from above.
            const glm::vec3 n = glm::cross(b - a, c - a);
            if (static_cast<double>(n.z) > 0.999)
                weights[static_cast<double>(a.z)] += static_cast<double>(glm::length(n));
        }
    }
    for (const Mesh* child : mesh->children)
        addUpwardFaces(child, weights);
}

// Heights less than 0.001 apart count as the same map key, and the first one inserted stays as the
// key: 10.0005 after 10.0 adds its weight to 10.0.
bool fuzzyHeightLess(double a, double b)
{
    return a < b - 0.001;
}

// Takes the list by value, so a temporary is moved in, and the caller's own list keeps its order.
template <typename T> std::vector<T> reversed(std::vector<T> list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

} // namespace

void SlicePathGenerator::setSliceTriangles(const std::vector<std::vector<Triangle>>& layers)
{
    if (&layers != &sliceTriangles)
        sliceTriangles = layers;
}

std::vector<Triangle> SlicePathGenerator::selectActiveTriangles(float zLow, float zHigh) const
{
    SliceTriangleSet set;
    // Ranges that merely touch count as meeting. For zLow 5 and zHigh 6.5, a triangle from 3 to 5
    // is kept and one from 6.6 to 8 is not.
    for (const std::vector<Triangle>& layer : sliceTriangles)
        for (const Triangle& t : layer)
            if (!(t.zMin > zHigh) && !(zLow > t.zMax))
                set.insert(t);
    return {set.begin(), set.end()};
}

std::vector<float> SlicePathGenerator::getHorPlanePositions(const std::vector<Mesh*>& meshes) const
{
    // The comparator is a function pointer and has to be given to the constructor; a default-built
    // map of this type would call a null one.
    std::map<double, double, bool (*)(double, double)> weights(fuzzyHeightLess);
    for (const Mesh* mesh : meshes)
        addUpwardFaces(mesh, weights);
    std::vector<float> heights;
    // Weights are doubled areas, so 2.0 stands for one square unit. Two faces of 0.75 at one
    // height sum to 3.0 and pass. The map's order makes the result ascending.
    for (const auto& [z, weight] : weights)
        if (weight > 2.0)
            heights.push_back(static_cast<float>(z));
    return heights;
}

SlicePathGenerator::LayerMap SlicePathGenerator::generateSlicePath(const std::vector<Mesh*>& meshes,
                                                                   const ContourParam& param)
{
    LayerMap layers;
    if (std::none_of(meshes.begin(), meshes.end(), hasGeometry))
        return layers;
    const float r = param.toolRadius;
    MeshSlicer shellBuilder;
    // The shell is made for this slicing only and is ours to free.
    const std::unique_ptr<Mesh> shell(shellBuilder.processOriMeshs(meshes));
    if (!shell)
        return layers;
    MeshSlicer slicer;
    // The slicer gets a plain pointer. `shell` is declared before it and so is destroyed after it.
    slicer.setMesh(shell.get());
    slicer.process(glm::vec3(0.0f, 0.0f, 1.0f), 0.5f, false);
    std::vector<std::vector<struct Contour>> contours = reversed(slicer.getSliceContours());
    // One back end serves all layers, so the device is opened once and a fallback lasts for the
    // remaining layers.
    KnifeSearchBackEnd knife(r);
    const std::vector<std::vector<Triangle>> triangles = reversed(slicer.getSliceTriangles());
    for (std::size_t f = 0; f < contours.size(); ++f) {
        // Indexing the map creates the entry before the test for an empty layer, which is how a
        // plane without outlines still appears in the result.
        std::vector<std::vector<glm::vec3>>& paths = layers[static_cast<int>(f)];
        paths.clear();
        if (contours[f].empty())
            continue;
        SliceTriangleSet set;
        // Smaller indices are higher layers: f = 5 collects 5, 4, 3 and 2, while f = 1 collects 1
        // and 0. The test against f keeps the unsigned subtraction from wrapping. The set stores a
        // triangle that spans several layers once.
        for (std::size_t above = 0; above <= 3 && above <= f; ++above)
            if (f - above < triangles.size())
                set.insert(triangles[f - above].begin(), triangles[f - above].end());
        const std::vector<Triangle_CL> records = toTriangleRecords(set);
        const XyGridHost grid = buildXyAabbGrid(records, 2.0f);
        correctContourPaths(contours[f], r);
        for (const struct Contour& contour : contours[f])
            paths.push_back(knife.search(contour, grid, records, param));
    }
    return layers;
}

std::vector<struct Contour>
SlicePathGenerator::generateSlicePath(const std::vector<struct Contour>& contours,
                                      const ContourParam& param)
{
    std::vector<struct Contour> result;
    if (contours.empty() || contours.front().points.empty())
        return result;
    const float r = param.toolRadius;
    // The first point's height stands for the whole slice, so all the contours passed in should
    // lie in one plane.
    const float z = contours.front().points.front().z;
    KnifeSearchBackEnd knife(r);
    const std::vector<Triangle_CL> records = toTriangleRecords(selectActiveTriangles(z, z + 1.5f));
    const XyGridHost grid = buildXyAabbGrid(records, 2.0f);
    // The correction works in place, so it gets a copy and the caller's outlines stay as they
    // were.
    std::vector<struct Contour> corrected = contours;
    correctContourPaths(corrected, r);
    for (const struct Contour& contour : corrected) {
        struct Contour found;
        found.external = contour.external;
        found.clockwise = contour.clockwise;
        found.points = knife.search(contour, grid, records, param);
        result.push_back(std::move(found));
    }
    return result;
}

SlicePathGenerator::LayerMap
SlicePathGenerator::generateSingleSlicePath(const std::vector<Mesh*>& meshes,
                                            const ContourParam& param, int /*unused*/)
{
    LayerMap layers;
    // Heights are shifted by the lowest point of all meshes, since every
    // mesh goes into the height map: a lower neighbour's surface would
    // otherwise fall below 0 and vanish from it.
    float lowest = 0.0f;
    for (Mesh* mesh : meshes)
        if (hasGeometry(mesh))
            lowest = std::min(lowest, mesh->getWorldBounds().min.z);
    // The extra 1 keeps the lowest surface strictly above 0, where the height map can see it. A
    // lowest z of -3.2 gives a shift of 4.2 and puts that point at 1.0; models at or above 0 are
    // not moved.
    const float shift = lowest < 0.0f ? std::fabs(lowest) + 1.0f : 0.0f;
    std::vector<Triangle_CL> model;
    for (const Mesh* mesh : meshes)
        appendWorldTriangles(mesh, shift, model);
    const float r = param.toolRadius;
    const std::vector<glm::vec3> footprint = generateKniefHeightMap(param, kMapCell);
    // Points along one side of the footprint, both ends included: a radius of 3 gives 6 / 0.05 =
    // 120 steps and 121 points. It has to agree with the grid generateKniefHeightMap built,
    // because the two are passed on together.
    const int N = static_cast<int>(2.0f * r / kMapCell) + 1;

    for (Mesh* mesh : meshes) {
        if (!hasGeometry(mesh))
            continue;
        const glm::AABB bounds = mesh->getWorldBounds();
        const int nx = static_cast<int>((bounds.max.x - bounds.min.x) / kMapCell);
        const int ny = static_cast<int>((bounds.max.y - bounds.min.y) / kMapCell);
        std::vector<float> heightMap;
        // nx and ny count steps, so the map has one more column and row: a box 10 wide gives 200
        // steps and 201 columns. A negative count leaves the map empty.
        if (nx >= 0 && ny >= 0) {
            std::vector<Point_CL> points;
            points.reserve(static_cast<std::size_t>(nx + 1) * static_cast<std::size_t>(ny + 1));
            // Row by row along y, x running fastest. The width nx + 1, the height ny + 1 and the
            // origin `bounds.min` passed below describe this same layout.
            for (int row = 0; row <= ny; ++row)
                for (int col = 0; col <= nx; ++col)
                    points.push_back({bounds.min.x + kMapCell * static_cast<float>(col),
                                      bounds.min.y + kMapCell * static_cast<float>(row), 0.0f});
            heightMap = generateHeightMap(points, model, shift);
        }
        MeshSlicer slicer;
        slicer.setMesh(mesh);
        slicer.process(glm::vec3(0.0f, 0.0f, 1.0f), 1.0f, false);
        const std::vector<std::vector<struct Contour>> contours =
            reversed(slicer.getSliceContours());
        // This replaces what setSliceTriangles stored. After the call the member holds the
        // triangles of the last mesh sliced.
        sliceTriangles = reversed(slicer.getSliceTriangles());
        for (std::size_t layer = 0; layer < contours.size(); ++layer) {
            std::vector<std::vector<glm::vec3>> paths;
            for (const struct Contour& c :
                 testGenerateSlicePath(contours[layer], param, bounds.min, kMapCell, heightMap,
                                       nx + 1, ny + 1, footprint, N))
                paths.push_back(c.points);
            layers[static_cast<int>(layer)] = std::move(paths);
        }
    }
    return layers;
}

std::vector<struct Contour> SlicePathGenerator::testGenerateSlicePath(
    const std::vector<struct Contour>& contours, const ContourParam& param, const glm::vec3& origin,
    float cell, const std::vector<float>& heightMap, int width, int height,
    const std::vector<glm::vec3>& footprint, int N)
{
    std::vector<struct Contour> result;
    if (contours.empty() || contours.front().points.empty())
        return result;
    const float z = contours.front().points.front().z;
    const float r = param.toolRadius;
    std::vector<struct Contour> corrected = contours;
    correctContourPaths(corrected, r);
    for (const struct Contour& contour : corrected) {
        glm::polygon outline;
        for (const glm::vec3& p : contour.points)
            outline.points.emplace_back(p.x, p.y);
        struct Contour found;
        found.external = contour.external;
        found.clockwise = contour.clockwise;
        for (const SliceSample& sample : samplePolygonWithNormal(outline, 0.05, r)) {
            const glm::vec2 p = sample.first, n = sample.second;
            // The +n end is taken as free and the -n end as blocked; neither is checked. The first
            // position tested is the sample itself.
            glm::vec2 free = p + r * n, blocked = p - r * n, h = p;
            // Each check halves the bracket, from 2r to 2r / 1024 after ten, about 0.006 for a
            // radius of 3. If the sample collides, the next try is p + 1.5n; if it is free, p -
            // 1.5n. The point returned is the middle of the last bracket.
            for (int step = 0; step < 10; ++step) {
                if (checkPointCollision(glm::vec3(h, z), heightMap, width, height, origin,
                                        footprint, r, N, cell, z))
                    blocked = h;
                else
                    free = h;
                h = (free + blocked) * 0.5f;
            }
            // A move of less than one cell on both axes is finer than the map's spacing, so the
            // sample itself is kept. With a cell of 0.05, an offset of (0.03, 0.02) returns p and
            // (0.06, 0) stays.
            const glm::vec2 point =
                std::fabs(h.x - p.x) < cell && std::fabs(h.y - p.y) < cell ? p : h;
            found.points.emplace_back(point.x, point.y, z);
        }
        result.push_back(std::move(found));
    }
    return result;
}
