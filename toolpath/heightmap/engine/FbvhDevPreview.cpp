// The developer's roughing preview: a height map of the selected region
// cast with the engine's own triangle tree, filtered, rastered along rows
// with a window over the cutter's width, cut into clearing and roughing
// layers and shown as one polyline mesh in the scene. CPU data only; the
// mesh's GPU buffers are made when it is first drawn.
#include "toolpath/heightmap/engine/DownwardCast.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PassAppend.h"
#include "toolpath/heightmap/engine/SceneFrame.h"

#include "render/core/GCodeMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneMeshRemoval.h"
#include "toolpath/engine/ActiveCoordinate.h"

#include <QtGlobal>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace fbvh {
namespace {

// Grey of a cutting move and, darker, of a link after a pass end.
constexpr float kCutGrey = 220.0f / 255.0f;
constexpr float kLinkGrey = 135.0f / 255.0f;

void removePreviousPreview(Scene& scene, std::vector<std::string>& ids)
{
    // Out of the selection too: a freed preview left selected would dangle.
    for (const std::string& id : ids)
        deleteMeshFromScene(scene, id);
    ids.clear();
}

HeightMap<glm::vec3> castRegion(const FBVH& engine, const glm::AABB& region, float rayTop)
{
    const std::vector<float> ys =
        gridPositions(region.min.y, region.max.y, engine.cellSize, kMaxHeightMapCells);
    const std::vector<float> xs =
        gridPositions(region.min.x, region.max.x, engine.cellSize,
                      ys.empty() ? kMaxHeightMapCells : kMaxHeightMapCells / ys.size());
    return castDownward(engine, xs, ys, rayTop, region.min.z);
}

HeightMap<glm::vec3> previewFilter(const HeightMap<glm::vec3>& map, const HeightMap<float>& knife)
{
    HeightMap<glm::vec3> out(map.width, map.height);
    if (map.data.empty())
        return out;
    if (maxHeightFilterFastest(map, knife, out, 0.0f) != 0)
        qInfo("Developer preview: the height filter ran on the processor.");
    return out;
}

// Rows with every cell, alternating in direction, each cell at the highest
// filtered height of its column over the rows the cutter spans.
std::vector<glm::vec3> windowedRows(const FBVH& engine, const HeightMap<glm::vec3>& map,
                                    std::vector<float>& lineCoords)
{
    std::vector<glm::vec3> points;
    const double r = double(engine.toolDiameter) * 0.5 / double(engine.cellSize);
    const auto cell = [&map](int row, int column) {
        return map.data[std::size_t(row) * std::size_t(map.width) + std::size_t(column)];
    };
    bool forward = true;
    for (int row : rasterLineIndices(engine.stepOver, engine.cellSize, map.height)) {
        if (map.width == 0)
            break;
        for (int k = 0; k < map.width; ++k) {
            const int column = forward ? k : map.width - 1 - k;
            float highest = cell(row, column).z;
            for (int t = 0; double(t) < r && row + t < map.height; ++t)
                highest = std::max(highest, cell(row + t, column).z);
            for (int t = 1; double(t) < r + 1.0 && row - t >= 0; ++t)
                highest = std::max(highest, cell(row - t, column).z);
            const glm::vec3& c = cell(row, column);
            points.emplace_back(c.x, c.y, highest);
        }
        lineCoords.push_back(points.back().y);
        forward = !forward;
    }
    return points;
}

void showPreview(Scene& scene, const std::vector<glm::vec4>& passes, std::vector<std::string>& ids)
{
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> colours;
    if (passes.size() >= 2)
        for (std::size_t i = 0; i + 1 < passes.size(); ++i) {
            const glm::vec3 grey(passes[i].w > 0.5f ? kLinkGrey : kCutGrey);
            points.emplace_back(passes[i]);
            points.emplace_back(passes[i + 1]);
            colours.push_back(grey);
            colours.push_back(grey);
        }
    auto* geometry = points.empty() ? new GCodeGeometry() : new GCodeGeometry(points, colours);
    geometry->updateVBO();
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Model);
    mesh->kind = MeshType::Toolpath;
    mesh->name = "gcode_polyline";
    OffsetEngine::addToActiveCoordinate(scene, mesh);
    ids.push_back(mesh->uuid);
}

} // namespace

std::vector<glm::vec4> FBVH::genToScene(int mode)
{
    if (!knifeHeightMap) {
        std::printf("knife heightmap is not ready\n");
        std::fflush(stdout);
        return {};
    }
    if (!scene)
        throw std::invalid_argument("The developer preview needs the scene to show it in.");
    // The scene's boxes are in the world; the triangles and the polyline
    // in the current coordinate system.
    const glm::vec3 t(worldToCoordinate(scene)[3]);
    glm::AABB content = stockBox(scene);
    glm::AABB selection = scene->getSelectedBox();
    const float half = toolDiameter * 0.5f;
    selection.min -= glm::vec3(half, half, 0.0f);
    selection.max += glm::vec3(half, half, 0.0f);
    glm::AABB region = content.overlappedBox(selection);
    glm::AABB grid = content;
    content.translate(t);
    region.translate(t);
    grid.translate(t);

    removePreviousPreview(*scene, previewMeshIds);

    std::vector<glm::vec4> passes;
    std::vector<glm::vec3> rowPoints;
    std::vector<float> lineCoords;
    if (!region.isEmpty()) {
        heightMap = std::make_unique<HeightMap<glm::vec3>>(
            castRegion(*this, region, grid.max.z + safeHeight));
        const HeightMap<glm::vec3> filtered = previewFilter(*heightMap, *knifeHeightMap);
        rowPoints = windowedRows(*this, filtered, lineCoords);
    } else {
        heightMap = std::make_unique<HeightMap<glm::vec3>>();
    }
    if (mode == 0 && !rowPoints.empty()) {
        glm::AABB box;
        for (const glm::vec3& p : rowPoints)
            box.extend(p);
        if (content.max.z > box.max.z)
            passes = getTopClearingPath(lineCoords, box, content, boundary, 0);
        const std::vector<glm::vec4> layers = getLayeredRasterPath(rowPoints);
        passes.insert(passes.end(), layers.begin(), layers.end());
    }
    showPreview(*scene, passes, previewMeshIds);
    return passes;
}

} // namespace fbvh
