#pragma once
// The seeded blocks of the thread-within-hole family: two blind holes of
// one tap size, a flat floor or a drill's 118-degree point each, the top
// at z 0, written to STEP through OpenCASCADE in a unit of their own.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace threadwithinhole {

// A metric coarse thread and its tap drill.
struct TapSize
{
    double nominal, pitch, drill;
};
inline constexpr TapSize kTaps[] = {
    {6.0, 1.0, 5.0}, {8.0, 1.25, 6.8}, {10.0, 1.5, 8.5}, {12.0, 1.75, 10.2}};

struct BlindHole
{
    double x = 0.0, y = 0.0;
    double wallDepth = 0.0;
    bool pointed = false; // ends in a 118-degree cone below the wall
};

// One member of the family: a block with its top at z 0, two holes of the
// tap size, the drill's point and the thread's end depth offset.
struct Case
{
    unsigned seed = 0;
    double x0 = 0.0; // the block's left side: each seed's block stands apart
    TapSize tap{};
    double height = 0.0;
    BlindHole holes[2];
    double drillPoint = 118.0; // included angle, degrees
    double threadOffset = 0.0; // 0 or negative: the thread ends above the wall's bottom
};

inline Case seeded(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Case c;
    c.seed = seed;
    c.x0 = 100.0 * double(seed);
    c.tap = kTaps[seed % 4];
    c.drillPoint = 60.0 + 80.0 * unit(random);
    double deepest = 0.0;
    for (int k = 0; k < 2; ++k) {
        BlindHole& h = c.holes[k];
        h.x = c.x0 + 15.0 + 30.0 * k + 2.0 * (unit(random) - 0.5);
        h.y = 15.0 + 2.0 * (unit(random) - 0.5);
        h.wallDepth = 10.0 + 12.0 * unit(random);
        h.pointed = unit(random) < 0.5;
        deepest = std::max(deepest, h.wallDepth);
    }
    c.height = deepest + 8.0 + 4.0 * unit(random);
    // From none (the whole wall) to more than any point is long.
    c.threadOffset = unit(random) < 0.3 ? 0.0 : -9.0 * unit(random);
    return c;
}

// Writes the case's block to `path`; false when it could not.
bool writeBlock(const Case& c, const std::string& path);

} // namespace threadwithinhole
