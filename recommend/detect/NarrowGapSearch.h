#pragma once
// The pairwise part of the narrowest-gap measure: for every probe group
// (consecutive probes sharing a line index) and every segment, the
// smallest squared distance from the group's probes to the segment; an
// entry counts only when no probe of the group has the segment's index or
// misses the cube of half-width `extent` around it, and when its value is
// above `threshold`. The result is the smallest counted value.
//
// The table is reduced while it is filled, so memory stays linear in the
// segment count. On the device the kernel "calcNarrowDistPruned" runs one
// work-item a probe group over a box tree of the segments, as the
// processor's pruned form does; for inputs that form does not take,
// "calcNarrowDist" runs one work-item a segment over batches of whole
// probe groups. Both reduce on the device to one value; without a
// platform or device, or on any OpenCL failure, the processor computes
// the same value.

#include "recommend/detect/NarrowGapRecords.h"

#include "geometry/gpu/ComputeDeviceChoice.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace detect {

enum class GapDevice {
    // The faster path for the work: the processor alone when the OpenCL
    // device is itself a processor (PoCL), and for fewer segments than
    // kDeviceGapSegments on a graphics device, where a launch and its
    // transfers cost more than the whole search on the processor. Without
    // any device the device is still tried, and the result says why it did
    // not run.
    Automatic,
    Processor,
    // OpenCL whenever it runs, else the processor: the kernels' own checks.
    Device,
};

// The fewest segments for which Automatic hands the search to a graphics
// device: the processor's pruned search takes about 0.3 ms for 100
// segments and 1.6 ms for 1 000, a device launch with its two transfers
// and the read-back about 1 ms whatever the size.
//
// A processor device has no such size. On PoCL over 15 cores, timed in
// turns with the processor's pruned search (one thread) on the sawtooth
// strips of the detectors' benchmark, the device took 10.3 times the
// processor's time at 100 segments, 2.3 at 1 000, 1.4 at 3 000, 1.2 at
// 10 000 and 30 000 and 1.7 at 100 000: it does the same work on the same
// cores, with its set-up and transfers on top.
constexpr size_t kDeviceGapSegments = 1000;

// Whether Automatic tries a device of that kind for a search over
// `segments`; the second form asks for the machine's device.
bool automaticTriesDevice(ComputeDeviceKind kind, size_t segments);
bool automaticTriesDevice(size_t segments);

struct GapSearchResult
{
    float smallestSquared = std::numeric_limits<float>::infinity(); // +inf: none counted
    bool onDevice = false;
    std::string deviceError; // why the device was not used, when it was tried
};

// Probe groups must be contiguous (as setPointLineIndex and sampleLine
// make them).
GapSearchResult smallestCountedDistance(const std::vector<Point_LineIndex_CL>& probes,
                                        const std::vector<LineData_CL>& segments, float extent,
                                        float threshold, GapDevice device);

// The kernel's value for one pair: -1 for the same index or outside the
// extent cube, else the squared distance to the segment.
float probeSegmentValue(const Point_LineIndex_CL& p, const LineData_CL& s, float extent);

// The device path alone; false (with the error) when it cannot run.
bool smallestCountedDistanceOpenCL(const std::vector<Point_LineIndex_CL>& probes,
                                   const std::vector<LineData_CL>& segments, float extent,
                                   float threshold, GapSearchResult& result);

// The device's pruned search (as prunedGapSearch) for inputs the pruned
// forms take; `magnitude` as prunableGapInput gives it.
bool prunedGapSearchOpenCL(const std::vector<Point_LineIndex_CL>& probes,
                           const std::vector<LineData_CL>& segments, float extent, float threshold,
                           float magnitude, GapSearchResult& result);

// Folds rows of kernel values (one row per probe, one value per segment),
// probe by probe in order, into the smallest counted value.
class GapTableFold
{
public:
    GapTableFold(size_t segmentCount, float threshold);
    void addRow(int32_t probeIndex, const float* values);
    // Closes the last group; the smallest counted value or +inf.
    float finish();

private:
    void closeGroup();

    std::vector<float> groupMin;
    float threshold;
    float best = std::numeric_limits<float>::infinity();
    int32_t currentIndex = 0;
    bool open = false;
};

} // namespace detect
