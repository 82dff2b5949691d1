#include "simulation/CollisionRegions.h"

#include <algorithm>
#include <cmath>

namespace tridexel {

namespace {

std::vector<Region>::iterator firstAtOrAbove(std::vector<Region>& regions, float z)
{
    return std::lower_bound(regions.begin(), regions.end(), z,
                            [](const Region& r, float value) { return r.z < value; });
}

bool hasBreakpointAt(const std::vector<Region>& regions, float z)
{
    const auto it = std::lower_bound(regions.begin(), regions.end(), z,
                                     [](const Region& r, float value) { return r.z < value; });
    return it != regions.end() && it->z == z;
}

} // namespace

std::uint32_t regionAt(const std::vector<Region>& regions, float z)
{
    const auto above = std::upper_bound(regions.begin(), regions.end(), z,
                                        [](float value, const Region& r) { return value < r.z; });
    return above == regions.begin() ? 0u : std::prev(above)->mask;
}

bool markRegion(std::vector<Region>& regions, float z0, float z1, std::uint32_t mask)
{
    if (!std::isfinite(z0) || !std::isfinite(z1) || !(z0 < z1) || mask == 0) {
        return false;
    }
    std::uint32_t m1 = 0;
    if (regions.empty()) {
        regions.push_back({z0, 0});
    } else {
        const std::uint32_t m0 = regionAt(regions, z0);
        m1 = regionAt(regions, z1);
        bool lacking = false;
        for (const Region& r : regions) {
            if (r.z > z0 && r.z < z1 && (r.mask & mask) != mask) {
                lacking = true;
                break;
            }
        }
        if ((m0 | mask) == m0 && !lacking) {
            return false;
        }
        if (!hasBreakpointAt(regions, z0)) {
            regions.insert(firstAtOrAbove(regions, z0), Region{z0, m0});
        }
    }
    if (!hasBreakpointAt(regions, z1)) {
        regions.insert(firstAtOrAbove(regions, z1), Region{z1, m1});
    }
    bool changed = false;
    for (Region& r : regions) {
        if (r.z >= z0 && r.z < z1 && (r.mask | mask) != r.mask) {
            r.mask |= mask;
            changed = true;
        }
    }
    std::uint32_t previous = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (regions[i].mask != previous) {
            previous = regions[i].mask;
            regions[kept++] = regions[i];
        }
    }
    regions.resize(kept);
    return changed;
}

AssemblyHeights assemblyHeights(const MillingTool& tool)
{
    AssemblyHeights h;
    h.radius = tool.radius;
    h.fluteLength = tool.fluteLength;
    h.shankRadius = tool.shankRadius > 0.0 ? tool.shankRadius : tool.radius;
    h.shoulderTop = std::max(tool.shoulderLength, tool.fluteLength);
    h.shankTop = h.shoulderTop + kShankAboveShoulder;
    return h;
}

} // namespace tridexel
