// The pruned narrowest-gap search against every pair: the same bits on a
// table of inputs, on one thread and on eight, including the inputs it
// hands to the plain form.
#include "recommend/detect/NarrowGapProcessor.h"
#include "recommend/detect/NarrowGapSearch.h"
#include "recommend/detect/NarrowestDetector.h"

#include "tests/recommend/NarrowGapPrunedCases.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>

using namespace brenwick::test::gaps;

namespace {

float onThreads(int threads, const PrunedCase& c)
{
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    const float value = detect::prunedGapSearch(c.in.probes, c.in.segments, c.extent, c.threshold);
    omp_set_num_threads(saved);
    return value;
}

} // namespace

TEST(NarrowGapPruned, SameBitsAsEveryPairOnOneAndEightThreads)
{
    for (const PrunedCase& c : prunedCases()) {
        const float reference =
            detect::everyPairGapSearch(c.in.probes, c.in.segments, c.extent, c.threshold);
        if (c.counts >= 0) {
            EXPECT_EQ(std::isfinite(reference), c.counts == 1) << c.name << ": " << reference;
        }
        EXPECT_EQ(bitsOf(onThreads(1, c)), bitsOf(reference)) << c.name;
        EXPECT_EQ(bitsOf(onThreads(8, c)), bitsOf(reference)) << c.name;
    }
}

TEST(NarrowGapPruned, TheProcessorPathTakesThePrunedForm)
{
    const PrunedCase c = prunedCases().front();
    const detect::GapSearchResult found = detect::smallestCountedDistance(
        c.in.probes, c.in.segments, c.extent, c.threshold, detect::GapDevice::Processor);
    EXPECT_FALSE(found.onDevice);
    EXPECT_EQ(
        bitsOf(found.smallestSquared),
        bitsOf(detect::everyPairGapSearch(c.in.probes, c.in.segments, c.extent, c.threshold)));
}

// Large enough that the search hands its groups to a team of threads.
TEST(NarrowGapPruned, ATeamOfThreadsGivesTheOneThreadsBits)
{
    const PrunedCase c{"long sawtooth strip", fromPaths({sawtooth(6000, 0.0)}), 100.0f, 0.5f, 1};
    ASSERT_GT(c.in.probes.size(), 400000u);
    const float alone = onThreads(1, c);
    EXPECT_TRUE(std::isfinite(alone));
    EXPECT_EQ(bitsOf(onThreads(8, c)), bitsOf(alone));
}
