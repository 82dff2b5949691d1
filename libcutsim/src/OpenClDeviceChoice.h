#pragma once
// Which OpenCL device builds tool maps: a pure function of what the
// platforms report, so every case can be tested without the hardware.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cutsim {

struct ClDeviceRecord
{
    std::string name;
    std::string vendor;
};

// The first GPU and the first CPU device of one platform, where it has them.
struct ClPlatformRecord
{
    std::optional<ClDeviceRecord> firstGpu;
    std::optional<ClDeviceRecord> firstCpu;
};

enum class ClDeviceVerdict { NoDevice, Use, DeclineIntelGpu };

struct ClDeviceChoice
{
    ClDeviceVerdict verdict = ClDeviceVerdict::NoDevice;
    std::size_t platform = 0;
    bool gpu = false;
    ClDeviceRecord device;
};

// The first GPU of any platform, else the first CPU device; a GPU whose
// vendor and name mention Intel is declined (a CPU device never is).
ClDeviceChoice chooseToolMapDevice(const std::vector<ClPlatformRecord>& platforms);

// Trailing NUL, line-feed and carriage-return characters off a device name;
// trailing NULs off a vendor.
std::string cleanClDeviceName(std::string raw);
std::string cleanClVendor(std::string raw);

} // namespace cutsim
