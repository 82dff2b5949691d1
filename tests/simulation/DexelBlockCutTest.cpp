#include "simulation/DexelBlockCut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using tridexel::Chord;
using tridexel::DexelGrid;
using tridexel::DexelInterval;
using tridexel::DexelIntervalList;

namespace {

// Dexels along X: seven columns (Y) and three rows (Z) of one cell, each
// full from 0 to 10.
DexelGrid blockGrid()
{
    DexelGrid grid;
    grid.axis = 0;
    grid.cell = 1.0;
    grid.min1 = 0.0;
    grid.max1 = 7.0;
    grid.min2 = 0.0;
    grid.max2 = 3.0;
    grid.axisMin = 0.0;
    grid.axisMax = 10.0;
    grid.count1 = 7;
    grid.count2 = 3;
    grid.dexels.assign(21, {{0.0, 10.0}});
    return grid;
}

// One sample's listed chords: the tip's height picks the rows it cuts
// (those at or above the tip), the chords start at column `first`.
struct ListedSample
{
    double tipZ;
    std::uint64_t first;
    std::vector<Chord> chords;
};

} // namespace

// The chords listed for an upright cylinder are held per column and joined
// while they meet; the dexels must end bit for bit as if every chord had
// been taken alone, the refused ones (empty, reversed, non-finite, missed)
// included, for runs of odd and even length at any column, and for
// samples that reach more or fewer rows than the one before.
TEST(DexelBlockCut, HeldChordsEqualTakingEachChordAlone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<ListedSample> samples = {
        {0.0, 0, {{1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}}},
        // Overlapping, touching, and clear of the held cut.
        {0.0, 0, {{2, 4}, {3, 4.5}, {8, 9}, {0.5, 1}, {1.5, 2}, {2.5, 3.5}, {3.25, 3.75}}},
        // Meeting the held cut but refused: non-finite, empty, reversed.
        {0.0, 0, {{-inf, 2}, {2, inf}, {8.5, 8.5}, {1, 0.5}, {nan, nan}, {nan, 2}, {2, nan}}},
        // Runs of one and two columns at odd and even starts.
        {0.0, 3, {{4, 6}}},
        {0.0, 4, {{4, 6}, {9.5, 9.25}}},
        {0.0, 5, {{3.5, 7}, {3.5, 7}}},
        // Fewer rows: every held cut is applied before the new ones.
        {1.0, 0, {{6, 6.5}, {6, 6.5}, {6, 6.5}, {6, 6.5}, {6, 6.5}, {6, 6.5}, {6, 6.5}}},
        {1.0, 1, {{6.25, 7}, {-inf, inf}, {6.5, 8}, {5, 6.1}, {0, 10}}},
        // The whole block again, reaching past both ends of the dexels.
        {0.0, 2, {{-1, 0.25}, {9.75, 11}, {-5, 15}}},
        // More rows with a chord holding the held one, then more rows with
        // one it does not hold, then fewer rows with one the held holds.
        {2.0, 1, {{5, 6}, {5, 6}}},
        {1.0, 1, {{4.5, 6.5}, {5, 6}}},
        {0.0, 1, {{4.75, 6.25}, {5.5, 7}}},
        {1.0, 1, {{5, 6}, {5.75, 6.5}}},
    };
    DexelGrid joined = blockGrid();
    DexelGrid alone = blockGrid();
    tridexel::BlockCutResult result;
    tridexel::DexelBlockCut block(joined, 0, 3, false, &result);
    tridexel::CutSample sample;
    sample.tool.kind = 1;
    sample.tool.radius = 100.0;
    sample.tool.fluteLength = 20.0;
    const tridexel::DilatedCutter cutter = tridexel::dilatedCutter(sample);
    ASSERT_EQ(cutter.count, 1);
    for (const ListedSample& listed : samples) {
        sample.tip = {0.0, 0.0, listed.tipZ};
        const std::uint64_t last = listed.first + listed.chords.size() - 1;
        block.cut(sample, cutter, {{0, 2}, {listed.first, last}}, {0, listed.chords.data()});
        for (std::uint64_t row = 0; row < 3; ++row) {
            if (static_cast<double>(row) + 0.5 < listed.tipZ) {
                continue;
            }
            for (std::uint64_t j = listed.first; j <= last; ++j) {
                const Chord& chord = listed.chords[j - listed.first];
                tridexel::subtractInterval(alone.dexels[j + row * 7], chord.low, chord.high);
            }
        }
    }
    block.finish();
    for (std::size_t k = 0; k < alone.dexels.size(); ++k) {
        const DexelIntervalList& expected = alone.dexels[k];
        const DexelIntervalList& actual = joined.dexels[k];
        ASSERT_EQ(actual.size(), expected.size()) << "dexel " << k;
        for (std::size_t n = 0; n < expected.size(); ++n) {
            EXPECT_EQ(actual[n].begin, expected[n].begin) << "dexel " << k;
            EXPECT_EQ(actual[n].end, expected[n].end) << "dexel " << k;
        }
    }
    // The cuts did reach the dexels: the first kept what the two chords
    // that met left of it.
    ASSERT_EQ(joined.dexels[0].size(), 2u);
    EXPECT_EQ(joined.dexels[0][0].end, 1.0);
    EXPECT_EQ(joined.dexels[0][1].begin, 4.0);
}
