#include "toolpath/fouraxis/finishing/FinishG1Simplification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using G1Samples = std::vector<FourAxisFinishing::FinishG1Sample>;

G1Samples cuttingLine(const std::vector<glm::vec3>& points, glm::vec3 direction = {1, 0, 0})
{
    G1Samples samples;
    for (const glm::vec3& p : points)
        samples.push_back({p, direction, false});
    return samples;
}

TEST(FinishRetractionG1, ChordToleranceOverARange)
{
    // A bulge of 0.003 in the middle of a 2 mm chord.
    const G1Samples samples = cuttingLine({{0, 0, 0}, {1, 0.003f, 0}, {2, 0, 0}, {3, 0, 0}});
    struct Case
    {
        std::uint64_t a, b;
        float tolerance;
        bool within;
    };
    const Case cases[] = {
        {1, 1, 0.0f, true},     // one sample against its own point
        {0, 2, 0.002f, false},  // the bulge is beyond 0.002
        {0, 2, 0.004f, true},   //
        {2, 3, 0.0f, true},     // straight
        {2, 1, 1.0f, false},    // reversed
        {0, 4, 1.0f, false},    // past the end
        {0, 2, -0.001f, false}, // negative tolerance
    };
    for (const Case& c : cases)
        EXPECT_EQ(FourAxisFinishing::G1ChordWithinTolerance(samples, c.a, c.b, c.tolerance),
                  c.within)
            << c.a << ".." << c.b << " at " << c.tolerance;
}

TEST(FinishRetractionG1, FixedDirectionRunsKeepOnlyWhatTheChordNeeds)
{
    struct Case
    {
        const char* name;
        G1Samples samples;
        std::vector<std::uint64_t> kept;
        std::uint64_t cutting;
    };
    G1Samples straight;
    for (int i = 0; i < 10; ++i)
        straight.push_back({{float(i), 0, 0}, {0, 1, 0}, false});
    G1Samples withRapids = straight;
    withRapids[0].rapid = true;
    withRapids[9].rapid = true;
    withRapids[5].rapid = true;
    // The direction turns by 10 degrees at sample 3: two pieces, both ends kept.
    G1Samples turning =
        cuttingLine({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    for (std::size_t i = 3; i < turning.size(); ++i)
        turning[i].direction = {std::cos(0.1745f), std::sin(0.1745f), 0};
    // A closed square loop: split at the far corner, then each half thinned.
    const G1Samples loop = cuttingLine({{0, 0, 0},
                                        {0.5f, 0, 0},
                                        {1, 0, 0},
                                        {1, 0.5f, 0},
                                        {1, 1, 0},
                                        {0.5f, 1, 0},
                                        {0, 1, 0},
                                        {0, 0.5f, 0},
                                        {0, 0, 0}});
    const Case cases[] = {
        {"straight run", straight, {0, 9}, 10},
        {"rapids split the runs", withRapids, {0, 1, 4, 5, 6, 8, 9}, 7},
        {"direction turns", turning, {0, 2, 3, 5}, 6},
        {"closed loop", loop, {0, 2, 4, 6, 8}, 9},
        {"empty", {}, {}, 0},
    };
    for (const Case& c : cases) {
        const FourAxisFinishing::FinishG1Simplification result =
            FourAxisFinishing::SimplifyFixedDirectionCuttingRuns(c.samples, 0.004f, 0.001f);
        EXPECT_EQ(result.kept, c.kept) << c.name;
        EXPECT_EQ(result.cuttingSamples, c.cutting) << c.name;
        std::uint64_t keptCutting = 0;
        for (const std::uint64_t k : result.kept)
            keptCutting += c.samples[k].rapid ? 0 : 1;
        EXPECT_EQ(result.keptCuttingSamples, keptCutting) << c.name;
    }
    // Negative tolerances count as zero: a bulge of any size is kept, and
    // any turn splits.
    const G1Samples bent = cuttingLine({{0, 0, 0}, {1, 1e-5f, 0}, {2, 0, 0}});
    EXPECT_EQ(FourAxisFinishing::SimplifyFixedDirectionCuttingRuns(bent, -1.0f, -1.0f).kept,
              (std::vector<std::uint64_t>{0, 1, 2}));
}

} // namespace
