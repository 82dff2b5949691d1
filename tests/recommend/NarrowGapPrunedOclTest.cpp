// The device's pruned narrowest-gap search gives the bits of the
// processor's on the table of inputs the pruned forms are checked on,
// and on a strip long enough that its work-items meet the smallest value
// found by others while they walk the tree.
#include "recommend/detect/NarrowGapProcessor.h"
#include "recommend/detect/NarrowGapSearch.h"

#include "tests/recommend/NarrowGapPrunedCases.h"

#include <gtest/gtest.h>

using namespace brenwick::test::gaps;

TEST(NarrowGapPrunedOnDevice, SameBitsAsTheProcessor)
{
    std::vector<PrunedCase> cases = prunedCases();
    cases.push_back({"long sawtooth strip", fromPaths({sawtooth(3000, 0.0)}), 100.0f, 0.5f, 1});
    for (const PrunedCase& c : cases) {
        if (c.in.probes.empty() || c.in.segments.empty())
            continue; // answered before any device is asked
        const detect::GapSearchResult device = detect::smallestCountedDistance(
            c.in.probes, c.in.segments, c.extent, c.threshold, detect::GapDevice::Device);
        ASSERT_TRUE(device.onDevice) << c.name << ": " << device.deviceError;
        EXPECT_EQ(
            bitsOf(device.smallestSquared),
            bitsOf(detect::prunedGapSearch(c.in.probes, c.in.segments, c.extent, c.threshold)))
            << c.name;
    }
}
