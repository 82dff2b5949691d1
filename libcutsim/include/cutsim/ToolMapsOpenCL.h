#pragma once
// Tool dexel maps built through OpenCL, a batch of angles in one call. The
// batch declines (returns false with an empty output and the reason in the
// stats) when the environment asks for the processor
// (TOVRIN_DEXEL_FORCE_CPU_TOOL_CACHE=1), when there is no usable device,
// when the device is an Intel GPU, or when anything fails; the caller then
// builds those maps on the processor. Backend decisions are logged as
// single lines on std::clog beginning "[DexelPreview][tool-map] ".
#include "cutsim/CompressVolume.h"
#include "cutsim/Export.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace cutsim {

struct OpenCLBatchStats
{
    bool deviceFound = false;
    bool completed = false;
    std::int32_t mapsBuilt = 0;
    std::uint64_t lastNx = 0;
    std::uint64_t lastNy = 0;
    // Wall-clock time of the angle loop, and the kernels' own times from
    // the queue's profiling timestamps, in milliseconds.
    double totalMs = 0.0;
    double kernelMsTotal = 0.0;
    double kernelMsMin = 0.0;
    double kernelMsMax = 0.0;
    std::string deviceName;
    // "ok" after a completed batch, otherwise why it declined or failed.
    std::string message;
};

// One map per angle (degrees, in order) of the profile revolved about the
// tool axis (0, sin a, cos a), or (0, cos a, -sin a) with axisFromY. Throws
// std::invalid_argument for a bad profile or radialSegments below 3; every
// OpenCL failure is a false result instead. `cancel` may be null.
CUTSIM_EXPORT bool BuildDexelMapsOpenCL(const std::vector<float>& xs, const std::vector<float>& ys,
                                        int radialSegments, float cellSize,
                                        const std::vector<float>& angles,
                                        std::vector<DexelMap>& maps, OpenCLBatchStats& stats,
                                        bool axisFromY, const std::atomic<bool>* cancel);

// The batch for angleCount evenly spaced angles around the full turn
// (k * (360 / angleCount)); angleCount <= 0 asks for none.
CUTSIM_EXPORT bool BuildDexelMaps360OpenCL(const std::vector<float>& xs,
                                           const std::vector<float>& ys, int radialSegments,
                                           float cellSize, std::vector<DexelMap>& maps,
                                           OpenCLBatchStats& stats, int angleCount, bool axisFromY);

} // namespace cutsim
