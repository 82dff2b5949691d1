#pragma once
// What both narrowest-gap kernels share: the device's view of the probe
// and segment records, and the order-preserving key in which the smallest
// counted value of every work-item meets in one word (atomic_min on an
// unsigned key orders as the floats do, -0 below +0, +inf last).

#include "recommend/detect/DetectOpenCL.h"
#include "recommend/detect/NarrowGapSearch.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace detect {

// OpenCL C: the records' typedefs, the key and its inverse.
inline const char* const kGapDeviceRecordsSource = R"CLC(
#pragma OPENCL FP_CONTRACT OFF
typedef struct { float x; float y; float z; int line_index; } Point_LineIndex_CL;
typedef struct { Point_LineIndex_CL a; Point_LineIndex_CL b; int line_index; } LineData_CL;

uint orderKey(float value)
{
    uint bits = as_uint(value);
    return (bits & 0x80000000u) != 0u ? ~bits : (bits | 0x80000000u);
}

float fromOrderKey(uint key)
{
    return as_float((key & 0x80000000u) != 0u ? (key & 0x7FFFFFFFu) : ~key);
}
)CLC";

inline std::uint32_t gapOrderKey(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) != 0u ? ~bits : (bits | 0x80000000u);
}

inline float gapFromOrderKey(std::uint32_t key)
{
    const std::uint32_t bits = (key & 0x80000000u) != 0u ? (key & 0x7FFFFFFFu) : ~key;
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads the key a run reduced to into `result`; false with the run's
// error when any step of the run failed.
inline bool readGapResult(ClKernelRun& run, int bestBuffer, GapSearchResult& result)
{
    std::uint32_t key = gapOrderKey(std::numeric_limits<float>::infinity());
    if (run.ok())
        run.read(bestBuffer, &key, sizeof(key));
    if (!run.ok()) {
        result.deviceError = run.error();
        return false;
    }
    result.onDevice = true;
    result.smallestSquared = gapFromOrderKey(key);
    return true;
}

} // namespace detect
