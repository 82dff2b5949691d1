#include "recommend/detect/NarrowGapProcessor.h"

#include "recommend/detect/NarrowGapSearch.h"

#include <glm/common.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <limits>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace detect {

namespace {

constexpr float kNoValue = std::numeric_limits<float>::infinity();

// Past this size a squared distance could overflow, and the rounding
// margin of the pruning would be wider than any gap.
constexpr float kLargestPrunedCoordinate = 1e15f;

// Whether every probe of a group with this box lies in the cube of
// half-width `extent` around a box. Float rounding is monotonic, so the
// group's extreme probes decide as each probe's own test would.
bool groupInCube(const ProbeGroup& g, const glm::vec3& min, const glm::vec3& max, float extent)
{
    return g.min.x + extent >= min.x && g.max.x - extent <= max.x && g.min.y + extent >= min.y &&
           g.max.y - extent <= max.y && g.min.z + extent >= min.z && g.max.z - extent <= max.z;
}

// At most the squared distance any probe of the group gets to any segment
// inside the box: the distance between the boxes less `slack` (the
// rounding of the float distance, in length), squared, a little less.
double lowerSquared(const ProbeGroup& g, const glm::vec3& min, const glm::vec3& max, double slack)
{
    double sum = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double gap =
            std::max({0.0, double(min[a]) - double(g.max[a]), double(g.min[a]) - double(max[a])});
        sum += gap * gap;
    }
    const double d = std::sqrt(sum) - slack;
    return d > 0.0 ? d * d * (1.0 - 1e-6) : 0.0;
}

// The threads the pruned search is worth. A probe costs it some tens of
// nanoseconds, so a drawing of 50 000 probes is done in about a
// millisecond on one core; a team joins only when its slowest member
// does, and on a busy processor a woken thread can wait a whole time
// slice for a core. So each thread gets at least a few milliseconds of
// probes, and small searches stay on the calling thread.
int searchThreads(size_t probeCount)
{
    constexpr size_t kProbesPerThread = 200000;
    const size_t wanted = probeCount / kProbesPerThread;
#ifdef _OPENMP
    const size_t available = static_cast<size_t>(std::max(1, omp_get_max_threads()));
#else
    const size_t available = 1;
#endif
    return static_cast<int>(std::clamp<size_t>(wanted, 1, available));
}

void offer(std::atomic<float>& best, float value)
{
    float current = best.load(std::memory_order_relaxed);
    while (value < current &&
           !best.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
    }
}

} // namespace

std::vector<ProbeGroup> probeGroups(const std::vector<Point_LineIndex_CL>& probes)
{
    std::vector<ProbeGroup> groups;
    for (size_t i = 0; i < probes.size(); ++i) {
        const Point_LineIndex_CL& p = probes[i];
        const glm::vec3 at(p.x, p.y, p.z);
        if (groups.empty() || p.line_index != groups.back().index) {
            ProbeGroup g;
            g.first = i;
            g.index = p.line_index;
            g.min = g.max = at;
            groups.push_back(g);
        }
        ProbeGroup& g = groups.back();
        g.last = i + 1;
        g.min = glm::min(g.min, at);
        g.max = glm::max(g.max, at);
    }
    return groups;
}

bool prunableGapInput(const std::vector<Point_LineIndex_CL>& probes,
                      const std::vector<LineData_CL>& segments, float extent, float threshold,
                      float& magnitude)
{
    if (std::isnan(extent) || !(threshold >= -1.0f))
        return false;
    magnitude = 0.0f;
    auto take = [&magnitude](const Point_LineIndex_CL& p) {
        const float m = std::max(std::max(std::fabs(p.x), std::fabs(p.y)), std::fabs(p.z));
        if (!(m <= kLargestPrunedCoordinate))
            return false;
        magnitude = std::max(magnitude, m);
        return true;
    };
    for (const Point_LineIndex_CL& p : probes)
        if (!take(p))
            return false;
    for (const LineData_CL& s : segments)
        if (!take(s.a) || !take(s.b))
            return false;
    return true;
}

std::vector<geometry::MedianBox> segmentBoxes(const std::vector<LineData_CL>& segments)
{
    std::vector<geometry::MedianBox> boxes(segments.size());
    for (size_t k = 0; k < segments.size(); ++k) {
        const LineData_CL& s = segments[k];
        boxes[k].min =
            glm::vec3(std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z));
        boxes[k].max =
            glm::vec3(std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z));
    }
    return boxes;
}

float everyPairGapSearch(const std::vector<Point_LineIndex_CL>& probes,
                         const std::vector<LineData_CL>& segments, float extent, float threshold)
{
    // Group starts: runs of equal line index.
    std::vector<size_t> starts;
    for (size_t i = 0; i < probes.size(); ++i)
        if (i == 0 || probes[i].line_index != probes[i - 1].line_index)
            starts.push_back(i);
    starts.push_back(probes.size());
    const long groups = static_cast<long>(starts.size()) - 1;
    float best = kNoValue;
    // The smallest of exact values: the same on any schedule.
#pragma omp parallel for schedule(dynamic, 4) reduction(min : best)
    for (long g = 0; g < groups; ++g) {
        const size_t first = starts[static_cast<size_t>(g)];
        const size_t last = starts[static_cast<size_t>(g) + 1];
        for (const LineData_CL& s : segments) {
            float m = kNoValue;
            for (size_t i = first; i < last && m >= 0.0f; ++i)
                m = std::min(m, probeSegmentValue(probes[i], s, extent));
            if (m > threshold && m < best)
                best = m;
        }
    }
    return best;
}

float prunedGapSearch(const std::vector<Point_LineIndex_CL>& probes,
                      const std::vector<LineData_CL>& segments, float extent, float threshold)
{
    float magnitude = 0.0f;
    if (!prunableGapInput(probes, segments, extent, threshold, magnitude))
        return everyPairGapSearch(probes, segments, extent, threshold);
    const std::vector<ProbeGroup> groups = probeGroups(probes);
    std::vector<SegmentTerms> terms(segments.size());
    for (size_t k = 0; k < segments.size(); ++k)
        terms[k] = segmentTerms(segments[k]);
    const std::vector<geometry::MedianBox> boxes = segmentBoxes(segments);
    const geometry::MedianBoxTree tree(boxes, {});
    const std::vector<std::uint64_t>& order = tree.order();
    // Each float difference of the distance errs by at most a few units of
    // the last place of the largest coordinate; this is ample.
    const double slack = 4e-6 * double(magnitude);
    std::atomic<float> best{kNoValue};
    const long groupCount = static_cast<long>(groups.size());
    // Any pair that could hold the smallest counted value is never skipped
    // (its bound is at most its value, and `best` never falls below it), so
    // the result is the same whichever thread finds what first.
    const int threads = searchThreads(probes.size());
#pragma omp parallel for schedule(dynamic, 16) num_threads(threads) if (threads > 1)
    for (long gi = 0; gi < groupCount; ++gi) {
        const ProbeGroup& g = groups[static_cast<size_t>(gi)];
        auto distance = [&](const geometry::MedianBoxTreeNode& node) {
            if (!groupInCube(g, node.boxMin, node.boxMax, extent))
                return std::numeric_limits<double>::infinity();
            return lowerSquared(g, node.boxMin, node.boxMax, slack);
        };
        auto bound = [&best] { return double(best.load(std::memory_order_relaxed)); };
        auto leaf = [&](const geometry::MedianBoxTreeNode& node) {
            for (std::uint64_t slot = node.first; slot < node.end; ++slot) {
                const size_t k = static_cast<size_t>(order[static_cast<size_t>(slot)]);
                const geometry::MedianBox& box = boxes[k];
                if (segments[k].line_index == g.index ||
                    !groupInCube(g, box.min, box.max, extent) ||
                    lowerSquared(g, box.min, box.max, slack) > bound())
                    continue;
                // The values of this pair are all numbers: once the
                // smallest is at or below the threshold it cannot count.
                float m = kNoValue;
                const bool facingOnly = sameContour(probes[g.first], segments[k]);
                for (size_t i = g.first; i < g.last && m > threshold; ++i)
                    m = std::min(m, squaredDistance(probes[i], terms[k], facingOnly));
                if (m > threshold)
                    offer(best, m);
            }
        };
        tree.visitNearestFirst(distance, bound, leaf);
    }
    return best.load();
}

} // namespace detect
