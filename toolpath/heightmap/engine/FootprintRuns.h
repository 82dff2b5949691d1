#pragma once
// A footprint whose cells that take part all hold one value, as runs of
// cells along its rows. Over such a footprint a filter's extreme of
// "map value plus (or minus) footprint value" is the extreme of the map
// values under the runs, offset once: float rounding is monotonic, so the
// offset keeps the order. Each run is then a sliding window along one
// map row, found with the van Herk/Gil-Werman scheme in three compares a
// cell whatever the window's length.

#include "toolpath/heightmap/engine/Fbvh.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace fbvh {

struct FootprintRun
{
    int row = 0;    // footprint row
    int first = 0;  // first footprint column of the run
    int length = 0; // cells in the run, at least 1
};

struct FlatFootprint
{
    float value = 0.0f; // the value every cell that takes part holds
    std::vector<FootprintRun> runs;
};

// Filters whose work (map cells times footprint cells or runs) is below
// this run on the calling thread: starting a team of threads costs more.
constexpr std::size_t kParallelFilterWork = std::size_t(1) << 18;
// Work that keeps one thread of a team busy for a few milliseconds.
constexpr std::size_t kFilterWorkPerThread = std::size_t(1) << 21;

// The threads a filter of `work` (map cells times footprint runs or cells)
// takes: 1 (the calling thread) below kParallelFilterWork, else one for
// each kFilterWorkPerThread, no more than `threads` nor than the cores
// that a machine `load` (runnable threads, the one-minute average) leaves
// free. A team larger than the free cores waits at its loop's end for
// threads that have no core: on a busy machine a team of every core took
// several times as long as one of a few. The rows of a filter do not
// depend on each other, so the bytes do not depend on the team.
int filterTeam(std::size_t work, int threads, int cores, double load);
// The same for this process's OpenMP threads and the machine's cores and
// load now.
int filterTeam(std::size_t work);

// The runs of the cells at or above 0 when they all hold the same finite
// bits; none otherwise (cells below 0 or NaN take no part in either
// filter). A footprint without such cells gives no runs.
std::optional<FlatFootprint> flatFootprint(const HeightMap<float>& footprint);

// out[x] = max(out[x], max of row[x .. x + length - 1]) for x in
// [0, count); `row` must hold count + length - 1 values, none NaN.
// `prefix` and `suffix` are scratch of the same size.
void widenRowMax(const float* row, int count, int length, float* out, std::vector<float>& prefix,
                 std::vector<float>& suffix);
// The same with min.
void widenRowMin(const float* row, int count, int length, float* out, std::vector<float>& prefix,
                 std::vector<float>& suffix);

} // namespace fbvh
