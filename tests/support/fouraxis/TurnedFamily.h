#pragma once
// The seeded family of turned parts the bar's verdict is held against: a
// sphere end of the part's radius, then a neck and two square grooves, one
// narrower and one wider than the job's finest cutter (both of the roads'
// cutters are 4 across), in an order and at depths the seed draws; the
// neck narrow or wide. The verdict's tests and its benchmark carve the
// same parts.

#include "tests/support/fouraxis/TurnedPart.h"

#include <cstdint>
#include <random>
#include <vector>

namespace brenwick::test::turned {

struct Feature
{
    double x0 = 0.0, x1 = 0.0; // in the part's frame
    bool wide = false;
};

struct FamilyPart
{
    TurnedPart part;
    Feature neck;
    std::vector<Feature> grooves;
};

inline FamilyPart familyPart(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto uniform = [&random](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    FamilyPart f;
    TurnedPart& p = f.part;
    const double radius = uniform(9.0, 13.0);
    startWithSphereEnd(p, radius);
    double x = p.profile.back().x + 4.0;
    f.neck.wide = random() % 2 == 0;
    const double neckWidth = f.neck.wide ? uniform(9.0, 12.0) : 3.0;
    const double neckDepth = uniform(2.5, 4.0);
    f.neck.x0 = x;
    f.neck.x1 = x + neckWidth;
    p.profile.insert(p.profile.end(), {{x, radius},
                                       {x + 1.0, radius - neckDepth},
                                       {x + neckWidth - 1.0, radius - neckDepth},
                                       {x + neckWidth, radius}});
    x += neckWidth + 4.0;
    const bool wideFirst = random() % 2 == 0;
    for (int g = 0; g < 2; ++g) {
        const bool wide = (g == 0) == wideFirst;
        const double width = wide ? uniform(6.0, 8.0) : 2.5;
        p.grooves.push_back({x, x + width, uniform(1.5, 2.5)});
        f.grooves.push_back({x, x + width, wide});
        x += width + 4.0;
    }
    p.profile.emplace_back(x + uniform(8.0, 12.0), radius);
    p.shift = uniform(-10.0, 10.0);
    return f;
}

} // namespace brenwick::test::turned
