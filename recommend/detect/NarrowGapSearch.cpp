/*
 * Decides whether a search goes to the device or the processor, and holds the plain value of one
 * pair together with a fold that reduces rows of such values. smallestCountedDistance settles
 * empty input first, tries the device if the choice allows it, and otherwise runs prunedGapSearch.
 * GapTableFold keeps one running minimum a segment, so its rows must arrive group by group, with
 * finish called last.
 */
#include "recommend/detect/NarrowGapSearch.h"

#include "recommend/detect/NarrowGapProcessor.h"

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
    // Written as a negated test, so a NaN probe coordinate or extent gives -1 as well.
    if (!(p.x + extent >= minX && p.x - extent <= maxX && p.y + extent >= minY &&
          p.y - extent <= maxY && p.z + extent >= minZ && p.z - extent <= maxZ))
        return -1.0f;
    return squaredDistance(p, segmentTerms(s), sameContour(p, s));
}

GapTableFold::GapTableFold(size_t segmentCount, float threshold_)
    : groupMin(segmentCount, std::numeric_limits<float>::infinity()), threshold(threshold_)
{
}

void GapTableFold::closeGroup()
{
    for (float& v : groupMin) {
        // A single -1 in a group's rows pulls that segment's minimum down to -1, which fails any
        // threshold from -1 up: at 0.5, the values 4, -1 and 9 count for nothing.
        if (v > threshold && v < best)
            best = v;
        v = std::numeric_limits<float>::infinity();
    }
}

void GapTableFold::addRow(int32_t probeIndex, const float* values)
{
    // An index that comes back after another one opens a new group with fresh minima.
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

bool automaticTriesDevice(ComputeDeviceKind kind, size_t segments)
{
    switch (kind) {
    case ComputeDeviceKind::None:
        return true; // the try says why no device runs
    case ComputeDeviceKind::Processor:
        return false;
    case ComputeDeviceKind::Graphics:
        return segments >= kDeviceGapSegments;
    }
    return true;
}

bool automaticTriesDevice(size_t segments)
{
    return automaticTriesDevice(computeDeviceKind(), segments);
}

GapSearchResult smallestCountedDistance(const std::vector<Point_LineIndex_CL>& probes,
                                        const std::vector<LineData_CL>& segments, float extent,
                                        float threshold, GapDevice device)
{
    GapSearchResult result;
    if (probes.empty() || segments.empty())
        return result;
    const bool tryDevice = device == GapDevice::Device || (device == GapDevice::Automatic &&
                                                           automaticTriesDevice(segments.size()));
    if (tryDevice && smallestCountedDistanceOpenCL(probes, segments, extent, threshold, result))
        return result;
    // After a failed try both value fields are set anew, while deviceError stays for the caller.
    result.onDevice = false;
    result.smallestSquared = prunedGapSearch(probes, segments, extent, threshold);
    return result;
}

} // namespace detect
