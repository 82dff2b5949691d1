/*
 * Turns a footprint of one repeated value into runs along its rows, widens map rows under such
 * runs by a maximum or minimum, and sizes the thread team for this work. The two widen functions
 * share one template and merge into the output they are given, so calling them for one run after
 * another gathers the extreme over the whole footprint. No state is kept here between calls: the
 * scratch vectors belong to the caller.
 */
#include "toolpath/heightmap/engine/FootprintRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <omp.h>

namespace fbvh {

namespace {

// Compares by representation, so 0.0 and -0.0 differ although == calls them equal. A footprint
// that mixes them is not flat.
std::uint32_t bitsOf(float v)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// On a tie, or when either value is NaN, the comparison is false and the first argument stays.
struct TakeMax
{
    static float pick(float a, float b) { return b > a ? b : a; }
};

struct TakeMin
{
    static float pick(float a, float b) { return b < a ? b : a; }
};

// Blocks of `length` cells from row[0]: prefix holds each cell's extreme
// from its block's start, suffix from it to its block's end; the window
// at x is then suffix[x] with prefix[x + length - 1].
template <typename Take>
void widenRow(const float* row, int count, int length, float* out, std::vector<float>& prefix,
              std::vector<float>& suffix)
{
    if (count <= 0 || length <= 0)
        return;
    if (length <= 3) { // short windows: direct compares are cheaper
        for (int x = 0; x < count; ++x) {
            float e = row[x];
            for (int k = 1; k < length; ++k)
                e = Take::pick(e, row[x + k]);
            // Merges with what out already holds, so the caller must fill it with a neutral start
            // value before the first run.
            out[x] = Take::pick(out[x], e);
        }
        return;
    }
    // The last window starts at count - 1 and ends here: 10 cells with length 4 read 13 values.
    // The last block may be shorter than the others.
    const int size = count + length - 1;
    prefix.resize(std::size_t(size));
    suffix.resize(std::size_t(size));
    for (int start = 0; start < size; start += length) {
        const int end = std::min(size, start + length);
        float e = row[start];
        prefix[std::size_t(start)] = e;
        for (int x = start + 1; x < end; ++x) {
            e = Take::pick(e, row[x]);
            prefix[std::size_t(x)] = e;
        }
        e = row[end - 1];
        suffix[std::size_t(end - 1)] = e;
        for (int x = end - 2; x >= start; --x) {
            e = Take::pick(e, row[x]);
            suffix[std::size_t(x)] = e;
        }
    }
    // With length 4 the window at x = 5 covers cells 5 to 8. suffix[5] holds the extreme of 5 to
    // 7, up to its block's end, and prefix[8] that of cell 8 in the next block.
    const float* p = prefix.data() + (length - 1);
    const float* s = suffix.data();
#pragma omp simd
    for (int x = 0; x < count; ++x)
        out[x] = Take::pick(out[x], Take::pick(s[x], p[x]));
}

} // namespace

std::optional<FlatFootprint> flatFootprint(const HeightMap<float>& footprint)
{
    FlatFootprint flat;
    bool seen = false;
    std::uint32_t bits = 0;
    for (int r = 0; r < footprint.height; ++r) {
        const float* row = footprint.data.data() + std::size_t(r) * std::size_t(footprint.width);
        int c = 0;
        while (c < footprint.width) {
            // Written as a negated comparison so that NaN is skipped along with negative values.
            if (!(row[c] >= 0.0f)) {
                ++c;
                continue;
            }
            const int first = c;
            for (; c < footprint.width && row[c] >= 0.0f; ++c) {
                // Infinity passes the test for 0 or more, so it has to be refused separately.
                if (!std::isfinite(row[c]))
                    return std::nullopt;
                if (!seen) {
                    seen = true;
                    bits = bitsOf(row[c]);
                    flat.value = row[c];
                } else if (bitsOf(row[c]) != bits)
                    return std::nullopt;
            }
            // The inner loop stops one past the run. A row of -1, 2, 2, -1, 2 gives first 1 with
            // length 2, then first 4 with length 1.
            flat.runs.push_back({r, first, c - first});
        }
    }
    return flat;
}

void widenRowMax(const float* row, int count, int length, float* out, std::vector<float>& prefix,
                 std::vector<float>& suffix)
{
    widenRow<TakeMax>(row, count, length, out, prefix, suffix);
}

void widenRowMin(const float* row, int count, int length, float* out, std::vector<float>& prefix,
                 std::vector<float>& suffix)
{
    widenRow<TakeMin>(row, count, length, out, prefix, suffix);
}

int filterTeam(std::size_t work, int threads, int cores, double load)
{
    if (work < kParallelFilterWork || threads <= 1)
        return 1;
    // Whole shares only: a second thread comes at twice kFilterWorkPerThread, and smaller work
    // that would divide to 0 is raised to 1.
    const std::size_t byWork = std::max<std::size_t>(work / kFilterWorkPerThread, 1);
    // The cores the rest of the machine leaves: at least one, the caller's.
    const double idle = std::isfinite(load) && load > 0.0 ? double(cores) - load : double(cores);
    // Rounds to the nearest core. For a work of 40,000,000 with 16 threads, 12 cores and load 9.3,
    // the shares allow 19 and the idle 2.7 cores round to 3, so the team is 3. A load above the
    // core count still leaves 1.
    const int free = std::max(1, int(std::floor(idle + 0.5)));
    return int(std::min<std::size_t>({byWork, std::size_t(threads), std::size_t(free)}));
}

int filterTeam(std::size_t work)
{
    // Tested here as well, so that small filters skip the system queries below.
    if (work < kParallelFilterWork)
        return 1;
    double load[1] = {0.0};
    // getloadavg returns the number of samples it gave. On failure the load counts as 0, which
    // treats all cores as free.
    const double lastMinute = ::getloadavg(load, 1) == 1 ? load[0] : 0.0;
    return filterTeam(work, omp_get_max_threads(), omp_get_num_procs(), lastMinute);
}

} // namespace fbvh
