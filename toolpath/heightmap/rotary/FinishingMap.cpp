// The first cylinder map: the finishing stages' map of a part turned on the
// rotary (A) axis. One ray a cell from a sampling circle round the axis
// inward onto the model; the cutter footprint then decides how deep the tip
// may go along every ray, and the passes (lines along the axis or rings
// round it) and their finishing stage are laid into the result lists.
#include "geometry/MathConstants.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include "toolpath/heightmap/rotary/CylinderEnvelope.h"
#include "toolpath/heightmap/rotary/CylinderRays.h"
#include "toolpath/heightmap/rotary/FinishingPasses.h"
#include "toolpath/heightmap/rotary/RayCastMemo.h"

#include "geometry/ElapseTime.h"
#include "scene/Mesh.h"
#include "toolpath/heightmap/engine/SceneFrame.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fbvh {

namespace {

// Angles and axial rows are each capped here.
constexpr int kFinishingMaxSteps = 20000;
constexpr float kFinishingNoSurface = 100000.0f;
// How far outside the part's farthest corner the rays start at least.
constexpr double kFinishingClearOfModel = 0.5;

void requireFinishingCellSize(float cellSize)
{
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize))
        throw std::invalid_argument("The cylinder map's cell size must be a positive number.");
}

int cappedSteps(float count)
{
    if (!(count >= 1.0f))
        return 0;
    return int(std::min(count, float(kFinishingMaxSteps)));
}

glm::AABB finishingMeshBounds(const std::vector<Mesh*>& meshes)
{
    glm::AABB box;
    for (Mesh* mesh : meshes)
        if (mesh)
            box.extend(mesh->getWorldBounds());
    return box;
}

// The sampling diameter: the stock's cross-section diagonal for a square
// stock, else twice its farthest reach from the axis in y and z.
double samplingDiameter(bool squareStock, const glm::vec3& extent, const glm::AABB& stock)
{
    if (squareStock)
        return std::sqrt(double(extent.y) * double(extent.y) + double(extent.z) * double(extent.z));
    if (stock.isEmpty())
        return 0.0;
    const double y = std::max(std::fabs(double(stock.min.y)), std::fabs(double(stock.max.y)));
    const double z = std::max(std::fabs(double(stock.min.z)), std::fabs(double(stock.max.z)));
    return 2.0 * std::sqrt(y * y + z * z);
}

// The rays are laid out from `layout` alone (their count round the axis
// and along it, the circle's radius, the first row, the pitch and the
// origin across the axis), so the same layout over the same triangles
// casts the same rays.
std::vector<float> castRaysOnce(const std::vector<bvh::Triangle<float>>& triangles,
                                const std::vector<glm::ray>& rays,
                                const std::vector<double>& layout)
{
    static RayCastMemo memo;
    std::vector<float> distances;
    if (memo.recall(triangles, layout, distances) && distances.size() == rays.size())
        return distances;
    distances = castCylinderRays(triangles, rays);
    memo.keep(triangles, layout, distances);
    return distances;
}

} // namespace

void FBVH::generateCylinerMap(const std::vector<Mesh*>& meshes, const std::vector<Mesh*>&,
                              int alongAxis, bool)
{
    requireFinishingCellSize(cellSize);
    const glm::AABB stock = stockBox(scene);
    const glm::AABB selection = finishingMeshBounds(meshes);
    glm::AABB all = selection;
    all.extend(stock);
    const glm::vec3 o = coordinateOrigin(scene);
    glm::AABB stockLocal;
    if (!stock.isEmpty())
        stockLocal = glm::AABB(stock.min - o, stock.max - o);
    const glm::vec3 extent = all.getDiagonal();

    // Both diameters about the axis the rays converge on.
    const double diameter =
        clearOfModelDiameter(samplingDiameter(checkStockBox, extent, stock), triangles,
                             glm::vec2(-o.y, -o.z), kFinishingClearOfModel);
    // One column a cell's width round the part's own farthest reach, not
    // round its box's corner (half as far again on a turned part): the
    // cutter's footprint, laid out in cells, then spans the cutter's width
    // round the part instead of two thirds of it.
    const double modelDiameter =
        selection.isEmpty() ? 0.0
                            : clearOfModelDiameter(0.0, triangles, glm::vec2(-o.y, -o.z), 0.0);
    const int columns = cappedSteps(std::trunc(float(modelDiameter) * Math::kPiF / cellSize));
    const int rows = cappedSteps(std::ceil(extent.x / cellSize));
    if (std::size_t(columns) * std::size_t(rows) > kMaxCylinderCells)
        throw std::length_error("Cylinder map exceeds the supported cell count.");

    clearData();
    const auto radius = float(diameter / 2.0);
    float x0 = all.isEmpty() ? 0.0f : all.min.x - o.x;
    if (!stockLocal.isEmpty())
        x0 = std::max(x0, stockLocal.min.x);
    const std::size_t cells = std::size_t(columns) * std::size_t(rows);
    std::vector<glm::vec4> samples(cells);
    std::vector<glm::ray> rays(cells);
    const float angleStep = columns > 0 ? Math::kTwoPiF / float(columns) : 0.0f;
    const float pitch = rows > 0 ? extent.x / float(rows) : 0.0f;
#pragma omp parallel for schedule(static)
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const float theta = float(j) * angleStep;
            const float sy = radius * std::sin(theta);
            const float sz = radius * std::cos(theta);
            const std::size_t at = std::size_t(i) * std::size_t(columns) + std::size_t(j);
            samples[at] = glm::vec4(float(i) * pitch, sy, sz, float(double(j) * 360.0 / columns));
            rays[at].origin = glm::vec3(x0 + float(i) * pitch, sy - o.y, sz - o.z);
            const glm::vec3 towards(0.0f, -sy, -sz);
            rays[at].direction = radius > 0.0f ? glm::normalize(towards) : towards;
        }
    }

    // A sampling circle of no size has no ray to cast: all misses. An empty
    // grid asks the device for nothing.
    const std::vector<float> distances =
        radius > 0.0f && cells > 0
            ? castRaysOnce(triangles, rays,
                           {double(columns), double(rows), double(radius), double(x0),
                            double(pitch), double(o.y), double(o.z)})
            : std::vector<float>(cells, -1.0f);
    auto raw = std::make_unique<HeightMap<glm::vec3>>(columns, rows);
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t k = 0; k < std::ptrdiff_t(cells); ++k) {
        const glm::ray& ray = rays[std::size_t(k)];
        const float t = distances[std::size_t(k)];
        raw->data[std::size_t(k)] =
            t >= -9.99e-16f ? glm::vec3(ray.origin.x, ray.origin.y + t * ray.direction.y, t)
                            : glm::vec3(0.0f, 0.0f, kFinishingNoSurface);
    }

    heightMap = std::move(raw);
    cylinderRays = std::move(samples);
    remainBox = all;
    cylinderBox = all;
    cylinderMeshBox = selection;
    localStockBox = stockLocal;
    cylinderSize = extent;
    cylinderColumns = columns;
    cylinderRows = rows;
    cylinderOrigin = -o;
    cylinderStart = glm::vec3(x0, all.isEmpty() ? -o.y : all.min.y - o.y,
                              all.isEmpty() ? -o.z : all.min.z - o.z);
    cylinderDiameter = diameter;
    degreesPerColumn = columns > 0 ? 360.0 / double(columns) : 0.0;
    cylinderMapVariant1 = true;

    // The tool map lives only for this call. A failed device filter is
    // replaced by the processor's: a zero map would put every pass on the
    // sampling circle, cutting nothing.
    HeightMap<glm::vec3> tool(columns, rows);
    HeightMap<float> point(1, 1);
    const HeightMap<float>& knife = knifeHeightMap ? *knifeHeightMap : point;
    if (cells > 0 && knifeProfile.known())
        cylinderCutterEnvelope(*heightMap, diameter / 2.0, double(pitch), knifeProfile, tool);
    else if (cells > 0)
        cylinderFootprintFilterFastest(*heightMap, knife, tool, knifeHeight);

    const float strideCells = std::trunc(stepOver / cellSize);
    const int stride = strideCells >= 1.0f ? int(std::min(strideCells, 1.0e6f)) : 1;
    int minRow = 0;
    int maxRow = 0;
    getMaxAndMinX(minRow, maxRow);
    if (alongAxis)
        finishing::recordAlongAxis(*this, tool, stride, minRow, maxRow);
    else
        finishing::recordAroundAxis(*this, tool, stride, minRow, maxRow);
    finishing::finishPath(*this, tool, alongAxis != 0);
}

double FBVH::getCylinderHeightZ(HeightMap<glm::vec3>& map, double x, double v, int window, int wrap)
{
    const double column = std::trunc((x - double(localStockBox.min.x)) / double(cellSize));
    const double row = std::trunc(v / double(cellSize));
    if (!(std::fabs(column) < 1.0e9) || !(std::fabs(row) < 1.0e9))
        return 0.0;
    const float t = safePathGetPixelInt(map, int(column), int(row), window, wrap).z;
    return t > 10000.0f ? 0.0 : double(t);
}

double FBVH::getCylinderHeightZ2(HeightMap<glm::vec3>& map, double a, double v, int window,
                                 int mode, int columns)
{
    if (mode != 0)
        return getCylinderHeightZ(map, a, v, window, mode);
    const double column = columns > 0 ? std::trunc(a / (Math::kTwoPi / columns)) : 0.0;
    const double row = std::trunc(v / double(cellSize));
    if (!(std::fabs(column) < 1.0e9) || !(std::fabs(row) < 1.0e9))
        return 0.0;
    const float t = safePathGetPixelInt(map, int(column), int(row), window, 0).z;
    return t > 10000.0f ? 0.0 : double(t);
}

} // namespace fbvh
