#pragma once
// What the two footprint filters (the max-height filter over the plane
// map, the cylinder filter round the A axis) share on the device and on
// the processor: the cell-by-cell kernel's call, the call of the kernels
// that read a flat footprint's runs from levels of row extremes, the
// processor's walk of those runs, and the choice between device and
// processor. Each filter keeps its own kernels, padding and arithmetic.

#include "toolpath/heightmap/engine/ClCall.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/FootprintRuns.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace fbvh {

// The kernel `max_height_filter` of `source` over the map as x, y, z
// floats and the footprint, with `last` as its eighth argument; the
// output map as the kernel writes it. 0, -1 without a platform, 1 after a
// failed step (its line printed); `out` changes only on success.
int runFootprintCellsKernel(const char* source, const HeightMap<glm::vec3>& map,
                            const HeightMap<float>& footprint, float last,
                            HeightMap<glm::vec3>& out);

// A flat footprint's kernels, on a call opened with their source:
// `levelKernel`(levels, planeWidth, height, level) makes the levels of row
// extremes from `plane` (level 0: planeWidth x the map's height floats);
// `runsKernel`(levels, runs, output, width, height, shape[0], shape[1],
// run count, top level, value, last) writes one float a cell. The runs
// go as (row, first, length) triples followed by `trailing`.
struct FootprintRunsCall
{
    const char* levelKernel = nullptr;
    const char* runsKernel = nullptr;
    std::vector<float> plane;
    int planeWidth = 0;
    std::vector<int> trailing;
    int shape[2] = {0, 0};
    float last = 0.0f;
};

// x and y of the map kept, z the kernel's float. 0, or 1 after a failed
// step (its line printed); `out` changes only on success.
int runFootprintRunsKernel(clcall::CallObjects& call, const FootprintRunsCall& kernels,
                           const HeightMap<glm::vec3>& map, const FlatFootprint& flat,
                           HeightMap<glm::vec3>& out);

// filterTeam of a filter over the flat footprint's runs.
int footprintRunsTeam(const HeightMap<glm::vec3>& map, const FlatFootprint& flat);

using WidenRow = void (*)(const float* row, int count, int length, float* out,
                          std::vector<float>& prefix, std::vector<float>& suffix);

using ProcessorFootprintFilter = void (*)(const HeightMap<glm::vec3>&, const HeightMap<float>&,
                                          HeightMap<glm::vec3>&, float);
using DeviceFootprintFilter = int (*)(const HeightMap<glm::vec3>*, const HeightMap<float>*,
                                      HeightMap<glm::vec3>&, float);

// On a device that is itself a processor the processor's form alone
// (faster there, the same bytes), else the device's, and the processor's
// whenever the device gives none. 0 unless the device was asked and
// failed: then its code.
int filterOnFastest(DeviceFootprintFilter device, ProcessorFootprintFilter processor,
                    const HeightMap<glm::vec3>& map, const HeightMap<float>& footprint,
                    HeightMap<glm::vec3>& out, float last);

// The device calls' answer to a missing map or footprint: its line
// printed, 1.
int reportMissingFilterInput();

// The processor's form over a flat footprint's runs: `padded` holds each
// map row with `pad` columns on either side; each cell's extreme under
// the runs (`widen` from `none`) becomes its height through `finish`.
template <typename Finish>
void filterByFootprintRuns(const HeightMap<glm::vec3>& map, const HeightMap<float>& footprint,
                           const FlatFootprint& flat, const std::vector<float>& padded, int pad,
                           WidenRow widen, float none, Finish finish, HeightMap<glm::vec3>& out)
{
    const int width = map.width;
    const int height = map.height;
    const int offsetX = -(footprint.width / 2);
    const int offsetY = -(footprint.height / 2);
    const std::size_t stride = std::size_t(width) + 2 * std::size_t(pad);
    const int team = footprintRunsTeam(map, flat);
    std::vector<glm::vec3> cells(map.data.size());
#pragma omp parallel for schedule(static) num_threads(team) if (team > 1)
    for (int y = 0; y < height; ++y) {
        std::vector<float> best(std::size_t(width), none);
        std::vector<float> prefix, suffix;
        for (const FootprintRun& run : flat.runs) {
            const int yy = y + offsetY + run.row;
            if (yy < 0 || yy >= height)
                continue;
            const float* row =
                padded.data() + std::size_t(yy) * stride + std::size_t(pad + offsetX + run.first);
            widen(row, width, run.length, best.data(), prefix, suffix);
        }
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            cells[at] = glm::vec3(map.data[at].x, map.data[at].y, finish(best[std::size_t(x)]));
        }
    }
    out.width = width;
    out.height = height;
    out.data = std::move(cells);
}

} // namespace fbvh
