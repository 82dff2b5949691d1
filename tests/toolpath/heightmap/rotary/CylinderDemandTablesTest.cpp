// The envelope's walk weighs material through tables worked out once an
// envelope (AngleDemand); each answer must be cylinderDemand's own, bit
// for bit, or the envelope would differ from every ray weighed.

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/rotary/AngleDemand.h"
#include "toolpath/heightmap/rotary/CylinderEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Over seeded cutters of every kind (sizes, allowances, tips, tapers),
// map widths and row pitches, at every angle out to a quarter turn and
// every row offset within reach: material out to radii drawn round the
// places where the answer changes form (the reach's edge across the
// cutter, where the ray passes a ball tangent), and far beyond them.
TEST(CylinderDemandTables, AnswerAsCylinderDemandToTheBit)
{
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const int kind = int(seed % 4);
        const auto size = float(0.5 + 6.0 * unit(random));
        const auto lift = float(seed % 3 == 0 ? 0.0 : 0.3 * unit(random));
        const auto tip = float(kind == 1 || kind == 3 ? 0.05 + 0.2 * unit(random) : 0.0);
        const float angle = kind == 1 ? 30.0f : kind == 3 ? 8.0f : 0.0f;
        fbvh::FBVH engine;
        engine.cellSize = 0.05f;
        engine.genKnifeHeightMap(kind, size, size, angle, lift, tip,
                                 4.0f + 6.0f * float(unit(random)));
        const fbvh::KnifeProfile& knife = engine.knifeProfile;
        ASSERT_TRUE(knife.known()) << "seed " << seed;

        const int width = 180 + int(seed) * 97;
        const double pitch = 0.03 + 0.1 * unit(random);
        const double step = 2.0 * M_PI / width;
        const int quarter = std::min(width / 2, int(std::ceil(M_PI / 2.0 / step)));
        std::vector<double> cosines, sines;
        for (int m = 0; m <= quarter; ++m) {
            cosines.push_back(std::cos(m * step));
            sines.push_back(std::fabs(std::sin(m * step)));
        }
        const int window = int(std::floor(knife.reach / pitch));
        const fbvh::AngleDemand demand(knife, cosines, sines, window, pitch);

        int compared = 0, different = 0;
        for (int m = 1; m <= quarter; ++m) {
            const double c = cosines[std::size_t(m)], s = sines[std::size_t(m)];
            if (c <= 0.0 || s <= 0.0)
                break;
            for (int d = -window; d <= window; ++d) {
                const double u = double(d) * pitch;
                if (std::fabs(u) >= knife.reach)
                    continue;
                const double w = std::sqrt(knife.reach * knife.reach - u * u);
                const double places[] = {w / s, w * c / s, 20.0 * knife.reach};
                for (const double place : places)
                    for (const double scale : {0.5, 0.999999, 1.0, 1.000001, 1.0 + unit(random)}) {
                        const double S = place * scale;
                        ++compared;
                        if (!sameBits(demand(S, m, d), fbvh::cylinderDemand(knife, S, c, s, u)))
                            ++different;
                    }
            }
        }
        EXPECT_GT(compared, 0) << "seed " << seed;
        EXPECT_EQ(different, 0) << "seed " << seed << ", kind " << kind << ": " << different
                                << " of " << compared << " answers differ";
    }
}

} // namespace
