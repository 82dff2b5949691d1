#pragma once
// Where the non-cutting parts of the tool assembly met material: per Z
// dexel a step function of height whose value is a mask of the parts
// (1 shoulder and shank, 2 collar, 4 holder), kept as its breakpoints.

#include "simulation/ParsedProgram.h"

#include <cstdint>
#include <vector>

namespace tridexel {

struct Region
{
    float z = 0.0f;
    std::uint32_t mask = 0;
};

constexpr std::uint32_t kShankBit = 1;
constexpr std::uint32_t kCollarBit = 2;
constexpr std::uint32_t kHolderBit = 4;

// The mask of the last region at or below z; 0 below the first region.
std::uint32_t regionAt(const std::vector<Region>& regions, float z);

// ORs mask into the step function on [z0, z1). The list stays sorted with
// no region repeating its predecessor's mask (the first compared with 0).
// Returns whether any mask changed; bounds that are not finite, an empty
// range or mask 0 change nothing.
bool markRegion(std::vector<Region>& regions, float z0, float z1, std::uint32_t mask);

// The heights of the assembly above the tip, from a tool's values. The
// fixed parts: 7 of shank above the shoulder, a collar of radius 5 and
// height 4, a holder of 20 (neck of radius 6 and 8 high, a cone to radius 14
// over 6, a top of 2).
struct AssemblyHeights
{
    double radius = 0.0;      // R, the cutter
    double fluteLength = 0.0; // L
    double shankRadius = 0.0; // H: the tool's shank radius, else R
    double shoulderTop = 0.0; // J0 = max(shoulder length, L)
    double shankTop = 0.0;    // J = J0 + 7
};

constexpr double kShankAboveShoulder = 7.0;
constexpr double kCollarRadius = 5.0;
constexpr double kCollarHeight = 4.0;
constexpr double kHolderNeckRadius = 6.0;
constexpr double kHolderNeckHeight = 8.0;
constexpr double kHolderConeHeight = 6.0;
constexpr double kHolderTopRadius = 14.0;
constexpr double kHolderHeight = 20.0;
// The cone's slope (8 / 6) makes a dilation grow its radius by (1 + 8/6)
// delta; the holder's box uses that growth before its own delta is added.
constexpr double kHolderConeSlopeDilation = 2.6666667;

AssemblyHeights assemblyHeights(const MillingTool& tool);

} // namespace tridexel
