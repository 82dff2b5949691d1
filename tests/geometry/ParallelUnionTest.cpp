// The chunked multi-threaded union and its integer grid.
#include "geometry/ParallelUnion.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "tests/geometry/ClipperTestHelper.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

using namespace geometry_test;
using Clipper2Lib::Paths64;

namespace {

// A deterministic field of overlapping squares, some far from the rest.
Paths64 squareField(size_t count)
{
    Paths64 paths;
    // The fixed seed and the unsigned arithmetic, which wraps by definition, give the same field
    // on every run and platform.
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken. Values run from 0 to 1999999.
        return static_cast<int64_t>(state >> 8) % 2000000;
    };
    for (size_t i = 0; i < count; ++i) {
        // Declarators are initialised from left to right, so the three draws have a fixed order.
        // As arguments of one function call they would not.
        const int64_t x = next(), y = next(), size = 2000 + next() % 30000;
        paths.push_back({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
    }
    return paths;
}

Paths64 serialUnion(const Paths64& paths)
{
    // The reference result, in one pass on one thread. Under the non-zero rule overlaps of these
    // equally oriented squares stay filled.
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(paths);
    Paths64 solution;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, solution);
    return solution;
}

// Same region: the symmetric difference is empty.
bool sameRegion(const Paths64& a, const Paths64& b)
{
    // Comparing the paths directly would be too strict, since one region can be written with other
    // start points or another ring order.
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(a);
    clipper.AddClip(b);
    Paths64 difference;
    clipper.Execute(Clipper2Lib::ClipType::Xor, Clipper2Lib::FillRule::NonZero, difference);
    return difference.empty();
}

} // namespace

TEST(ParallelUnion, ChunkPlan)
{
    struct Case
    {
        size_t paths;
        unsigned threads;
        std::vector<size_t> chunks;
    };
    // A chunk holds at least 1000 paths unless fewer remain: 2500 on 4 threads would be 625 each,
    // so it becomes 1000, 1000 and 500. Above that the paths are shared evenly, as with 9000 / 8 =
    // 1125.
    const Case cases[] = {
        {0, 8, {}},
        {999, 8, {999}},
        {999, 1, {999}},
        {10000, 8, std::vector<size_t>(8, 1250)},
        {9000, 8, std::vector<size_t>(8, 1125)},
        {2500, 4, {1000, 1000, 500}},
        {5000, 0, {5000}}, // no thread count reported counts as one
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::unionChunkSizes(c.paths, c.threads), c.chunks)
            << c.paths << " paths on " << c.threads << " threads";
}

TEST(ParallelUnion, ResultEqualsSerialUnionWhateverTheThreadCount)
{
    const Paths64 paths = squareField(4500); // 5 chunks at 8 threads: an odd merge level
    const Paths64 serial = serialUnion(paths);
    // Two empty results would also count as the same region, so the reference must hold something.
    ASSERT_FALSE(serial.empty());
    for (unsigned threads : {1u, 2u, 8u}) {
        const Paths64 parallel = Utility::unionPaths64InParallel(paths, threads);
        // An empty difference can be demanded because the edges are parallel to the axes with
        // integer ends: crossings fall on grid points and merging in stages adds no rounding.
        EXPECT_TRUE(sameRegion(parallel, serial)) << threads << " threads";
        EXPECT_NEAR(Clipper2Lib::Area(parallel), Clipper2Lib::Area(serial), 1e-6);
    }
    // Exact equality, ring order included: the timing of the threads must not show in the result.
    EXPECT_EQ(Utility::unionPaths64InParallel(paths, 8), Utility::unionPaths64InParallel(paths, 8));
}

TEST(ParallelUnion, GridRoundsHalfAwayFromZero)
{
    // The grid has 10000 steps per unit: 0.00005 is half a step and becomes 1, its negative
    // becomes -1, and 0.00004 drops to 0. Converting back therefore gives 1.2346 for 1.23456.
    const Clipper2Lib::Path64 path = helper.toPath64({{0.00004, 0.00005}, {-0.00005, 1.23456}});
    EXPECT_EQ(path, (Clipper2Lib::Path64{{0, 1}, {-1, 12346}}));
    EXPECT_EQ(helper.fromPath64(path), (Ring{{0, 0.0001}, {-0.0001, 1.2346}}));
    // An empty path still yields an entry, so positions in the list stay aligned.
    EXPECT_EQ(helper.fromPaths64({path, {}}).size(), 2u);
}

TEST(ParallelUnion, HolesAreFilledAndRingsComeBackOpen)
{
    EXPECT_TRUE(helper.unionMeshesFast({}, 0).empty());
    // The reversed inner square would be a hole, yet a single ring with the full outer outline is
    // expected back.
    const RingList result =
        helper.unionMeshesFast({square(0, 0, 10, 10), reversed(square(4, 4, 6, 6))}, 0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_FALSE(isClosedForm(result[0]));
    EXPECT_TRUE(sameRing(result[0], square(0, 0, 10, 10)));
    EXPECT_GT(signedArea(result[0]), 0.0);
}
