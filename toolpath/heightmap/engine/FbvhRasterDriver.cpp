// One relief stage over the model height map: the map filtered into cutter
// tip heights, scanned into zigzag raster lines that keep only where the
// height changes, then a finishing raster or roughing layers.
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PassAppend.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fbvh {
namespace {

// Heights within this of the last recorded change add no sample.
constexpr float kRasterFlatStep = 0.01f;

struct RasterScan
{
    std::vector<glm::vec3> samples;
    std::vector<float> lineCoords;
    glm::AABB box;
};

// The filtered map: the device's, or the processor twin's whenever the
// device gives none, so no stage ever scans an unfiltered (zero) map.
HeightMap<glm::vec3> filteredMap(const FBVH& engine)
{
    HeightMap<glm::vec3> out(engine.heightMap->width, engine.heightMap->height);
    if (engine.heightMap->data.empty())
        return out; // nothing to filter: no device call
    if (maxHeightFilterFastest(*engine.heightMap, *engine.knifeHeightMap, out,
                               engine.knifeHeight) != 0)
        qInfo("Raster stage: the height filter ran on the processor.");
    return out;
}

// One raster line in travel order. The first sample is kept; a change of
// more than kRasterFlatStep against the last recorded height keeps the
// sample before it and the sample itself (at the second sample the one
// before it is the first, already kept); the last sample is always kept.
void scanLine(const std::vector<glm::vec3>& cells, bool columnLine, RasterScan& scan)
{
    if (cells.empty())
        return; // a line without cells adds nothing
    scan.samples.push_back(cells[0]);
    float reference = cells[0].z;
    for (std::size_t j = 1; j < cells.size(); ++j) {
        const float z = cells[j].z;
        if (std::fabs(reference - z) > kRasterFlatStep) {
            if (j > 1)
                scan.samples.push_back(cells[j - 1]);
            scan.samples.push_back(cells[j]);
            reference = z;
        } else if (j + 1 == cells.size()) {
            scan.samples.push_back(cells[j]);
        }
    }
    scan.lineCoords.push_back(columnLine ? scan.samples.back().x : scan.samples.back().y);
}

RasterScan scanMap(const FBVH& engine, const HeightMap<glm::vec3>& map, int direction)
{
    RasterScan scan;
    const bool columnLine = direction != 0;
    const int lineCount = columnLine ? map.width : map.height;
    const int cellCount = columnLine ? map.height : map.width;
    std::vector<glm::vec3> cells(std::size_t(std::max(cellCount, 0)));
    bool forward = true;
    for (int l : rasterLineIndices(engine.stepOver, engine.cellSize, lineCount)) {
        for (int k = 0; k < cellCount; ++k) {
            const int along = forward ? k : cellCount - 1 - k;
            const int column = columnLine ? l : along;
            const int row = columnLine ? along : l;
            cells[std::size_t(k)] =
                map.data[std::size_t(row) * std::size_t(map.width) + std::size_t(column)];
        }
        scanLine(cells, columnLine, scan);
        forward = !forward;
    }
    for (const glm::vec3& p : scan.samples)
        scan.box.extend(p);
    return scan;
}

} // namespace

void FBVH::genToScene(glm::AABB box, int direction, bool finishing, int)
{
    if (!heightMap || !knifeHeightMap)
        throw std::invalid_argument("The raster stage needs a height map and a cutter footprint.");
    HeightMap<glm::vec3> filtered = filteredMap(*this);
    const RasterScan scan = scanMap(*this, filtered, direction);

    pathVertex.clear();
    rayPathVertex.clear();
    pathFlags.clear();
    pathZFlags.clear();

    if (finishing) {
        if (boundType == 1) {
            std::vector<glm::vec4> raster;
            raster.reserve(scan.samples.size());
            for (const glm::vec3& p : scan.samples)
                raster.emplace_back(p, 0.0f);
            if (useRamping) {
                pathVertex = addRampEntry(raster, true, rampingDistance, rampingAngle,
                                          rampingAngle2, rampingZ, stepDown, scan.box.min.z);
            }
            pathVertex.insert(pathVertex.end(), raster.begin(), raster.end());
        } else {
            pathVertex = getLowContourPath(filtered, boundary, direction, true);
        }
        return;
    }

    if (scan.samples.empty())
        return; // nothing was reached: no layers and the material box stays
    if (box.max.z > scan.box.max.z) {
        const std::vector<glm::vec4> clearing =
            getTopClearingPath(scan.lineCoords, scan.box, box, boundary, direction);
        pathVertex.insert(pathVertex.end(), clearing.begin(), clearing.end());
    }
    const std::vector<glm::vec4> layers =
        boundType == 1 ? getLayeredRasterPath(scan.samples)
                       : getLowContourPath(filtered, boundary, direction, false);
    pathVertex.insert(pathVertex.end(), layers.begin(), layers.end());
    remainBox = scan.box;
}

} // namespace fbvh
