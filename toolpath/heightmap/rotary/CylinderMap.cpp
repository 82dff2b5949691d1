// The cylinder map of a part turned on the rotary (A) axis: a cylinder
// round the axis is sampled by angle and axial position, and from every
// sample one ray goes radially inward onto the model. A cell keeps where
// the ray ended and how far below the cylinder the part begins.
#include "geometry/MathConstants.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include "geometry/FileHelper.h"
#include "geometry/Primitives.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/engine/SceneFrame.h"
#include "toolpath/heightmap/rotary/CylinderRays.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fbvh {

namespace {

const char* const kCylinderTooLarge = "Cylinder map exceeds the supported cell count.";
// Angles and axial intervals are each capped here.
constexpr int kMaxCylinderSteps = 20000;
constexpr float kNoSurface = 100000.0f;
// How far outside the part's farthest corner the rays start at least.
constexpr double kClearOfModel = 0.5;

void requireCellSize(float cellSize)
{
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize))
        throw std::invalid_argument("The cylinder map's cell size must be a positive number.");
}

// Axial intervals over an extent: ceil(extent / cell), at most the cap.
int axialIntervals(float extent, float cellSize)
{
    const float j = std::ceil(extent / cellSize);
    if (!(j > 0.0f))
        return 0;
    return int(std::min(j, float(kMaxCylinderSteps)));
}

// Angles round a cylinder of diameter D: the circumference in cells,
// truncated, at most the cap.
int angleCount(double diameter, float cellSize)
{
    const float q = std::trunc(Math::kPiF * float(diameter) / cellSize);
    if (!(q >= 1.0f))
        return 0;
    return int(std::min(q, float(kMaxCylinderSteps)));
}

void requireCellCount(int columns, int rows)
{
    if (std::size_t(columns) * std::size_t(rows) > kMaxCylinderCells)
        throw std::length_error(kCylinderTooLarge);
}

struct AngleEntry
{
    float sine = 0.0f;
    float cosine = 0.0f;
    float degrees = 0.0f;
};

// Angle 0 points along +z and angles grow towards +y.
std::vector<AngleEntry> angleTable(int columns)
{
    std::vector<AngleEntry> table(std::size_t(std::max(columns, 0)));
    if (columns <= 0)
        return table;
    const float step = Math::kTwoPiF / float(columns);
    for (int i = 0; i < columns; ++i) {
        const float theta = float(i) * step;
        table[std::size_t(i)] = {std::sin(theta), std::cos(theta),
                                 float(double(i) * 360.0 / double(columns))};
    }
    return table;
}

// Axial position of row k: k extent / J; one row at the start when there
// is no extent to divide.
float axialOffset(int k, float extent, int intervals)
{
    return intervals > 0 ? float(k) * (extent / float(intervals)) : 0.0f;
}

glm::AABB worldBoundsOf(const std::vector<Mesh*>& meshes)
{
    glm::AABB box;
    for (Mesh* mesh : meshes)
        if (mesh)
            box.extend(mesh->getWorldBounds());
    return box;
}

} // namespace

void FBVH::generateCylinerMap2(const std::vector<Mesh*>& meshes, const std::vector<Mesh*>&, int,
                               bool)
{
    requireCellSize(cellSize);
    const glm::AABB grid = stockBox(scene);
    const glm::AABB selection = worldBoundsOf(meshes);
    glm::AABB combined = selection;
    combined.extend(grid);
    const glm::vec3 w = coordinateOrigin(scene);
    glm::AABB stockLocal;
    if (!grid.isEmpty())
        stockLocal = glm::AABB(grid.min - w, grid.max - w);
    const glm::vec3 d = combined.getDiagonal();

    double diameter = 0.0;
    if (checkStockBox) {
        diameter = std::sqrt(double(d.y) * double(d.y) + double(d.z) * double(d.z));
    } else if (!grid.isEmpty()) {
        // Measured about the rotary axis, the world X axis.
        const double a = std::max(std::fabs(double(grid.min.y)), std::fabs(double(grid.max.y)));
        const double b = std::max(std::fabs(double(grid.min.z)), std::fabs(double(grid.max.z)));
        diameter = 2.0 * std::sqrt(a * a + b * b);
    }
    diameter = clearOfModelDiameter(diameter, triangles, glm::vec2(-w.y, -w.z), kClearOfModel);
    const float radius = float(diameter / 2.0);
    const int intervals = axialIntervals(d.x, cellSize);
    const int columns = angleCount(diameter, cellSize);
    const int rows = intervals + 1;
    requireCellCount(columns, rows);

    const std::vector<AngleEntry> angles = angleTable(columns);
    const std::size_t cells = std::size_t(columns) * std::size_t(rows);
    std::vector<glm::vec4> samples(cells);
    std::vector<glm::ray> rays(cells);
#pragma omp parallel for schedule(static)
    for (int k = 0; k < (columns > 0 ? rows : 0); ++k) {
        const float x = axialOffset(k, d.x, intervals);
        for (int i = 0; i < columns; ++i) {
            const AngleEntry& a = angles[std::size_t(i)];
            const std::size_t at = std::size_t(k) * std::size_t(columns) + std::size_t(i);
            samples[at] = glm::vec4(x, radius * a.sine, radius * a.cosine, a.degrees);
            rays[at].origin =
                glm::vec3(combined.min.x + x - w.x, radius * a.sine - w.y, radius * a.cosine - w.z);
            rays[at].direction = glm::normalize(glm::vec3(0.0f, -a.sine, -a.cosine));
        }
    }

    const std::vector<float> distances = castCylinderRays(triangles, rays);

    auto map = std::make_unique<HeightMap<glm::vec3>>(columns, rows);
    const float cap = heightCapMargin + radius;
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t k = 0; k < std::ptrdiff_t(cells); ++k) {
        const glm::ray& ray = rays[std::size_t(k)];
        const glm::vec3& o = ray.origin;
        const glm::vec3& v = ray.direction;
        const float t = distances[std::size_t(k)];
        glm::vec3& cell = map->data[std::size_t(k)];
        if (!capHeights) {
            cell = t < -0.001f ? glm::vec3(0.0f, 0.0f, kNoSurface)
                               : glm::vec3(o.x + t * v.x, o.y + t * v.y, t);
        } else if (t > -0.001f) {
            const float u = std::min(t, cap);
            cell = glm::vec3(o.x + u * v.x, o.y + u * v.y, u);
        } else {
            cell = heightCapMargin > 0.0f ? glm::vec3(0.0f, 0.0f, kNoSurface)
                                          : glm::vec3(o.x + cap * v.x, o.y + cap * v.y, cap);
        }
    }

    cylinderMeshBox = selection;
    localStockBox = stockLocal;
    heightMap = std::move(map);
    remainBox = combined;
    cylinderBox = combined;
    cylinderRays = std::move(samples);
    cylinderSize = d;
    cylinderColumns = columns;
    cylinderRows = intervals;
    cylinderOrigin = -w;
    cylinderStart = combined.isEmpty() ? -w : combined.min - w;
    cylinderDiameter = diameter;
    degreesPerColumn2 = columns > 0 ? 360.0 / double(columns) : 0.0;
    cylinderMapVariant1 = false;
}

void FBVH::genCylinderToScene()
{
    requireCellSize(cellSize);
    const std::vector<Mesh*> meshes = scene ? scene->selectedMeshes : std::vector<Mesh*>();
    const glm::AABB grid = stockBox(scene);
    const glm::AABB selection = worldBoundsOf(meshes);
    glm::AABB combined = selection;
    combined.extend(grid);
    const glm::vec3 w = coordinateOrigin(scene);
    const glm::vec3 d = combined.getDiagonal();

    // The diameter reaches the selection's farthest cross-section corner
    // from the work origin; the rays start on a cylinder about the
    // combined box's centre line.
    double farthest = 0.0;
    if (!selection.isEmpty())
        for (const float y : {selection.min.y, selection.max.y})
            for (const float z : {selection.min.z, selection.max.z})
                farthest = std::max(farthest, std::hypot(double(y - w.y), double(z - w.z)));
    const double diameter = 2.0 * farthest;
    const float rayRadius =
        float(std::sqrt(double(d.y) * double(d.y) + double(d.z) * double(d.z)) / 2.0);
    const int intervals = axialIntervals(d.x, cellSize);
    const int columns = angleCount(diameter, cellSize);
    requireCellCount(columns, intervals);

    const std::vector<AngleEntry> angles = angleTable(columns);
    const glm::vec3 centre = combined.isEmpty() ? glm::vec3(0.0f) : combined.getCenter();
    const std::size_t cells = std::size_t(columns) * std::size_t(intervals);
    std::vector<glm::ray> rays(cells);
    for (int k = 0; k < intervals; ++k) {
        const float x = axialOffset(k, d.x, intervals);
        for (int i = 0; i < columns; ++i) {
            const AngleEntry& a = angles[std::size_t(i)];
            glm::ray& ray = rays[std::size_t(k) * std::size_t(columns) + std::size_t(i)];
            ray.origin = glm::vec3(combined.min.x + x - w.x, centre.y + rayRadius * a.sine - w.y,
                                   centre.z + rayRadius * a.cosine - w.z);
            ray.direction = glm::normalize(glm::vec3(0.0f, -a.sine, -a.cosine));
        }
    }
    const std::vector<float> distances = castCylinderRays(triangles, rays);

    cylinderMeshBox = selection;
    heightMap = std::make_unique<HeightMap<glm::vec3>>(columns, intervals);
    degreesPerColumn = columns > 0 ? 360.0 / double(columns) : 0.0;
    cylinderMapVariant1 = true;
    Utility::FileHelper::WriteFloatRaw("cylindermap.raw", distances, columns, intervals, 1);
}

} // namespace fbvh
