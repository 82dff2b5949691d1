/*
 * Picks one device from the platform records in a fixed order and gives a verdict on it; with no
 * device at all, the default NoDevice choice is returned.
 */
#include "libcutsim/src/OpenClDeviceChoice.h"

#include "libcutsim/src/NumberText.h"

namespace cutsim {

ClDeviceChoice chooseToolMapDevice(const std::vector<ClPlatformRecord>& platforms)
{
    ClDeviceChoice choice;
    // Every platform is searched for a GPU before any CPU is considered.
    for (bool gpu : {true, false}) {
        for (std::size_t p = 0; p < platforms.size(); ++p) {
            const auto& device = gpu ? platforms[p].firstGpu : platforms[p].firstCpu;
            if (!device)
                continue;
            choice.platform = p;
            choice.gpu = gpu;
            choice.device = *device;
            const std::string joined = lowerAscii(device->vendor + " " + device->name);
            // A declined GPU still ends the search: an Intel GPU on platform 0 hides a different
            // GPU on platform 1.
            choice.verdict = gpu && joined.find("intel") != std::string::npos
                                 ? ClDeviceVerdict::DeclineIntelGpu
                                 : ClDeviceVerdict::Use;
            return choice;
        }
    }
    return choice;
}

std::string cleanClDeviceName(std::string raw)
{
    while (!raw.empty() && (raw.back() == '\0' || raw.back() == '\n' || raw.back() == '\r'))
        raw.pop_back();
    return raw;
}

std::string cleanClVendor(std::string raw)
{
    while (!raw.empty() && raw.back() == '\0')
        raw.pop_back();
    return raw;
}

} // namespace cutsim
