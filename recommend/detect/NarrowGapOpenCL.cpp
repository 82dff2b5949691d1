// The narrowest-gap table on an OpenCL device, batch by batch.
#include "recommend/detect/DetectOpenCL.h"
#include "recommend/detect/NarrowGapDeviceKeys.h"
#include "recommend/detect/NarrowGapProcessor.h"
#include "recommend/detect/NarrowGapSearch.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace detect {

namespace {

// Contraction off (in the records' source): the processor path rounds
// every product on its own. For the inputs the pruned kernel does not
// take, the table of every pair: one work-item per segment walks the
// batch's probe groups: the group's smallest value for its segment
// (std::min's order, so a -1 of any probe keeps it out), counted when
// above the threshold; the smallest counted value of all work-items meets
// in one word, as an order-preserving key, so no table of every pair is
// written or read back.
const char* const kNarrowDistSource = R"CLC(
float probeValue(Point_LineIndex_CL pt, LineData_CL ln, float extent)
{
    float value = -1.0f;
    if (pt.line_index != ln.line_index) {
        float minX = fmin(ln.a.x, ln.b.x), maxX = fmax(ln.a.x, ln.b.x);
        float minY = fmin(ln.a.y, ln.b.y), maxY = fmax(ln.a.y, ln.b.y);
        float minZ = fmin(ln.a.z, ln.b.z), maxZ = fmax(ln.a.z, ln.b.z);
        if (pt.x + extent >= minX && pt.x - extent <= maxX && pt.y + extent >= minY &&
            pt.y - extent <= maxY && pt.z + extent >= minZ && pt.z - extent <= maxZ) {
            float abx = ln.b.x - ln.a.x, aby = ln.b.y - ln.a.y, abz = ln.b.z - ln.a.z;
            float apx = pt.x - ln.a.x, apy = pt.y - ln.a.y, apz = pt.z - ln.a.z;
            float length2 = abx * abx + aby * aby + abz * abz;
            float s = length2 > 0.0f ? (apx * abx + apy * aby + apz * abz) / length2 : 0.0f;
            bool sameContour = pt.line_index >= ln.a.line_index && pt.line_index <= ln.b.line_index;
            if (sameContour && (s < 0.0f || s > 1.0f)) {
                value = INFINITY;
            } else {
                s = fmin(fmax(s, 0.0f), 1.0f);
                float dx = apx - s * abx, dy = apy - s * aby, dz = apz - s * abz;
                value = dx * dx + dy * dy + dz * dz;
            }
        }
    }
    return value;
}

__kernel void calcNarrowDist(__global const Point_LineIndex_CL* points,
                             __global const int* groupStarts, int groupCount,
                             __global const LineData_CL* lines, int lineCount, float extent,
                             float threshold, volatile __global uint* bestKey)
{
    int t = get_global_id(0);
    if (t >= lineCount)
        return;
    LineData_CL ln = lines[t];
    float best = INFINITY;
    for (int g = 0; g < groupCount; ++g) {
        float groupMin = INFINITY;
        for (int p = groupStarts[g]; p < groupStarts[g + 1]; ++p) {
            float value = probeValue(points[p], ln, extent);
            groupMin = value < groupMin ? value : groupMin;
        }
        if (groupMin > threshold && groupMin < best)
            best = groupMin;
    }
    if (best < INFINITY)
        atomic_min(bestKey, orderKey(best));
}
)CLC";

// Probes a launch walks at most (a larger group has a launch of its own).
constexpr size_t kBatchProbes = 2048;

// Where each group of consecutive probes sharing a line index starts, and
// the end of the last.
std::vector<size_t> groupStartsOf(const std::vector<Point_LineIndex_CL>& probes)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < probes.size(); ++i)
        if (i == 0 || probes[i].line_index != probes[i - 1].line_index)
            starts.push_back(i);
    starts.push_back(probes.size());
    return starts;
}

} // namespace

bool smallestCountedDistanceOpenCL(const std::vector<Point_LineIndex_CL>& probes,
                                   const std::vector<LineData_CL>& segments, float extent,
                                   float threshold, GapSearchResult& result)
{
    float magnitude = 0.0f;
    if (prunableGapInput(probes, segments, extent, threshold, magnitude))
        return prunedGapSearchOpenCL(probes, segments, extent, threshold, magnitude, result);
    ClKernelRun run;
    const size_t count = segments.size();
    const std::vector<size_t> groups = groupStartsOf(probes);
    size_t widest = 0;
    for (size_t g = 0; g + 1 < groups.size(); ++g)
        widest = std::max(widest, groups[g + 1] - groups[g]);
    const size_t batchProbes = std::max(kBatchProbes, widest);
    const int points = run.open({kGapDeviceRecordsSource, kNarrowDistSource}, "calcNarrowDist")
                           ? run.buffer(batchProbes * sizeof(Point_LineIndex_CL), false)
                           : -1;
    const int starts = run.buffer((batchProbes + 1) * sizeof(std::int32_t), false);
    const int lines = run.buffer(count * sizeof(LineData_CL), false);
    const int best = run.buffer(sizeof(std::uint32_t), false);
    const int lineCount = static_cast<int>(count);
    const std::uint32_t none = gapOrderKey(std::numeric_limits<float>::infinity());
    run.argBuffer(0, points);
    run.argBuffer(1, starts);
    run.argBuffer(3, lines);
    run.arg(4, &lineCount, sizeof(lineCount));
    run.arg(5, &extent, sizeof(extent));
    run.arg(6, &threshold, sizeof(threshold));
    run.argBuffer(7, best);
    run.write(lines, segments.data(), count * sizeof(LineData_CL));
    run.write(best, &none, sizeof(none));
    std::vector<std::int32_t> batchStarts;
    // Whole groups a batch, as many as fit in its probes.
    for (size_t g = 0; g + 1 < groups.size() && run.ok();) {
        size_t last = g + 1;
        while (last + 1 < groups.size() && groups[last + 1] - groups[g] <= batchProbes)
            ++last;
        batchStarts.clear();
        for (size_t k = g; k <= last; ++k)
            batchStarts.push_back(static_cast<std::int32_t>(groups[k] - groups[g]));
        const int groupCount = static_cast<int>(last - g);
        const size_t global[1] = {count};
        if (!run.write(points, probes.data() + groups[g],
                       (groups[last] - groups[g]) * sizeof(Point_LineIndex_CL)) ||
            !run.write(starts, batchStarts.data(), batchStarts.size() * sizeof(std::int32_t)) ||
            !run.arg(2, &groupCount, sizeof(groupCount)) || !run.run(1, global))
            break;
        g = last;
    }
    return readGapResult(run, best, result);
}

} // namespace detect
