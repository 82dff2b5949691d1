#include "recommend/detect/NarrowGapSearch.h"

#include "geometry/gpu/ComputeDeviceChoice.h"

#include <algorithm>
#include <cmath>

namespace detect {

float probeSegmentValue(const Point_LineIndex_CL& p, const LineData_CL& s, float extent)
{
    if (p.line_index == s.line_index)
        return -1.0f;
    const float minX = std::min(s.a.x, s.b.x), maxX = std::max(s.a.x, s.b.x);
    const float minY = std::min(s.a.y, s.b.y), maxY = std::max(s.a.y, s.b.y);
    const float minZ = std::min(s.a.z, s.b.z), maxZ = std::max(s.a.z, s.b.z);
    if (!(p.x + extent >= minX && p.x - extent <= maxX && p.y + extent >= minY &&
          p.y - extent <= maxY && p.z + extent >= minZ && p.z - extent <= maxZ))
        return -1.0f;
    // Written as the kernel writes it, product by product, so both paths
    // round alike.
    const float abx = s.b.x - s.a.x, aby = s.b.y - s.a.y, abz = s.b.z - s.a.z;
    const float apx = p.x - s.a.x, apy = p.y - s.a.y, apz = p.z - s.a.z;
    const float length2 = abx * abx + aby * aby + abz * abz;
    float t = length2 > 0.0f ? (apx * abx + apy * aby + apz * abz) / length2 : 0.0f;
    t = std::min(std::max(t, 0.0f), 1.0f);
    const float dx = apx - t * abx, dy = apy - t * aby, dz = apz - t * abz;
    return dx * dx + dy * dy + dz * dz;
}

GapTableFold::GapTableFold(size_t segmentCount, float threshold_)
    : groupMin(segmentCount, std::numeric_limits<float>::infinity()), threshold(threshold_)
{
}

void GapTableFold::closeGroup()
{
    for (float& v : groupMin) {
        if (v > threshold && v < best)
            best = v;
        v = std::numeric_limits<float>::infinity();
    }
}

void GapTableFold::addRow(int32_t probeIndex, const float* values)
{
    if (open && probeIndex != currentIndex)
        closeGroup();
    open = true;
    currentIndex = probeIndex;
    for (size_t k = 0; k < groupMin.size(); ++k)
        groupMin[k] = std::min(groupMin[k], values[k]);
}

float GapTableFold::finish()
{
    if (open)
        closeGroup();
    open = false;
    return best;
}

namespace {

float processorSearch(const std::vector<Point_LineIndex_CL>& probes,
                      const std::vector<LineData_CL>& segments, float extent, float threshold)
{
    // Group starts: runs of equal line index.
    std::vector<size_t> starts;
    for (size_t i = 0; i < probes.size(); ++i)
        if (i == 0 || probes[i].line_index != probes[i - 1].line_index)
            starts.push_back(i);
    starts.push_back(probes.size());
    const long groups = static_cast<long>(starts.size()) - 1;
    float best = std::numeric_limits<float>::infinity();
    // The smallest of exact values: the same on any schedule.
#pragma omp parallel for schedule(dynamic, 4) reduction(min : best)
    for (long g = 0; g < groups; ++g) {
        const size_t first = starts[static_cast<size_t>(g)];
        const size_t last = starts[static_cast<size_t>(g) + 1];
        for (const LineData_CL& s : segments) {
            float m = std::numeric_limits<float>::infinity();
            for (size_t i = first; i < last && m >= 0.0f; ++i)
                m = std::min(m, probeSegmentValue(probes[i], s, extent));
            if (m > threshold && m < best)
                best = m;
        }
    }
    return best;
}

} // namespace

GapSearchResult smallestCountedDistance(const std::vector<Point_LineIndex_CL>& probes,
                                        const std::vector<LineData_CL>& segments, float extent,
                                        float threshold, GapDevice device)
{
    GapSearchResult result;
    if (probes.empty() || segments.empty())
        return result;
    const bool tryDevice = device == GapDevice::Automatic ||
                           (device == GapDevice::Fastest && !computeDeviceIsProcessor());
    if (tryDevice && smallestCountedDistanceOpenCL(probes, segments, extent, threshold, result))
        return result;
    result.onDevice = false;
    result.smallestSquared = processorSearch(probes, segments, extent, threshold);
    return result;
}

} // namespace detect
