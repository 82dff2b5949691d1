// Putting a finished path past the holding tabs.
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "tests/toolpath/engine/FakeTabs.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/PathSupportPoint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using enginetest::FixedTab;
using enginetest::PlacedTab;
using enginetest::vertex;

// Vertices (i, 0) for i = 0 ... n-1, a rapid start then cuts.
std::vector<PathVertex> numberedPath(int n)
{
    std::vector<PathVertex> path;
    for (int i = 0; i < n; ++i)
        path.push_back(vertex(i, 0, -1, i == 0 ? PathVertex::kRapid : PathVertex::kCut));
    return path;
}

// A closed ring of n distinct vertices plus the first one again.
std::vector<PathVertex> closedRing(int n)
{
    std::vector<PathVertex> ring = numberedPath(n);
    for (int i = 0; i < n; ++i)
        ring[static_cast<size_t>(i)].y = i % 2; // no three in a row on one line
    ring.push_back(ring.front());
    ring.back().moveKind = PathVertex::kCut;
    return ring;
}

// A detour of `n` vertices marked by their y = 100 + tag.
std::vector<PathVertex> detour(int n, double tag)
{
    std::vector<PathVertex> run;
    for (int i = 0; i < n; ++i)
        run.push_back(vertex(50 + i, 100 + tag, 0, i == 0 ? PathVertex::kRapid : PathVertex::kCut));
    return run;
}

std::vector<double> xs(const std::vector<PathVertex>& path)
{
    std::vector<double> values;
    for (const PathVertex& v : path)
        values.push_back(v.x);
    return values;
}

bool samePath(const std::vector<PathVertex>& a, const std::vector<PathVertex>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z ||
            a[i].moveKind != b[i].moveKind)
            return false;
    return true;
}

TEST(TabSplice, NoTabsOrPointTabsLeaveThePathAsItIs)
{
    PathHelper helper;
    const std::vector<PathVertex> path = numberedPath(6);
    EXPECT_TRUE(samePath(helper.applySupportsToPath(path, -1, 0), path));
    helper.supports.push_back(std::make_unique<PathSupportPoint>(glm::dvec3(2, 0, -1), 5.0));
    helper.supports.push_back(nullptr);
    EXPECT_TRUE(samePath(helper.applySupportsToPath(path, -1, 0), path));
    EXPECT_TRUE(samePath(helper.applySupportsToPath(path, 0, 0), path));
    EXPECT_TRUE(helper.applySupportsToPath({}, -1, 0).empty());
}

TEST(TabSplice, RunsReplaceTheirStretchesInStretchOrder)
{
    PathHelper helper;
    auto* only = new FixedTab(3, 3, 7, detour(4, 1));
    helper.supports.emplace_back(only);
    const std::vector<PathVertex> one = helper.applySupportsToPath(numberedPath(10), -1, 0);
    EXPECT_EQ(xs(one), (std::vector<double>{0, 1, 2, 3, 50, 51, 52, 53, 7, 8, 9}));
    EXPECT_EQ(only->askedWithoutPass, 1);
    EXPECT_EQ(only->askedWithPass, 0);

    // Pass index 0 or more asks through the pass-aware form.
    helper.applySupportsToPath(numberedPath(10), 2, 0);
    EXPECT_EQ(only->askedWithPass, 1);
    EXPECT_EQ(only->lastPassIndex, 2);

    // A later stretch listed first is still spliced after the earlier one.
    PathHelper two;
    two.supports.push_back(std::make_unique<FixedTab>(6, 6, 8, detour(2, 2)));
    two.supports.push_back(std::make_unique<FixedTab>(2, 2, 4, detour(1, 3)));
    const std::vector<PathVertex> both = two.applySupportsToPath(numberedPath(10), -1, 0);
    EXPECT_EQ(xs(both), (std::vector<double>{0, 1, 2, 50, 4, 5, 6, 50, 51, 8, 9}));
    EXPECT_EQ(both[3].y, 103.0);
    EXPECT_EQ(both[7].y, 102.0);

    // A key one past the end is ignored.
    PathHelper outside;
    outside.supports.push_back(std::make_unique<FixedTab>(10, 3, 7, detour(4, 1)));
    EXPECT_TRUE(samePath(outside.applySupportsToPath(numberedPath(10), -1, 0), numberedPath(10)));
}

TEST(TabSplice, TwoRunsOfOneKeyAreJoinedOnTheNearerSide)
{
    // The second run starts nearer the first run's start: in front of it.
    PathHelper front;
    front.supports.push_back(std::make_unique<FixedTab>(3, 3, 5, detour(3, 1)));
    std::vector<PathVertex> near = detour(1, 2);
    near[0].x = 50; // at the first run's first vertex
    front.supports.push_back(std::make_unique<FixedTab>(3, 2, 7, near));
    const std::vector<PathVertex> joined = front.applySupportsToPath(numberedPath(10), -1, 0);
    // Stretch (smallest, largest) of 3, 5, 2, 7: vertices 0..2, runs, 7..9.
    ASSERT_EQ(joined.size(), 3u + 4u + 3u);
    EXPECT_EQ(joined[3].y, 102.0);
    EXPECT_EQ(joined[4].y, 101.0);
    EXPECT_EQ(joined[7].x, 7.0);

    // Nearer the first run's end: after it.
    PathHelper back;
    back.supports.push_back(std::make_unique<FixedTab>(3, 3, 5, detour(3, 1)));
    std::vector<PathVertex> far = detour(1, 2);
    far[0].x = 52;
    back.supports.push_back(std::make_unique<FixedTab>(3, 3, 5, far));
    const std::vector<PathVertex> after = back.applySupportsToPath(numberedPath(10), -1, 0);
    ASSERT_EQ(after.size(), 4u + 4u + 5u);
    EXPECT_EQ(after[4].y, 101.0);
    EXPECT_EQ(after[7].y, 102.0);
}

TEST(TabSplice, StretchesAcrossTheStartRotateTheRing)
{
    const std::vector<PathVertex> ring = closedRing(10); // 11 vertices, last = first
    PathHelper helper;
    auto* tab = new PlacedTab({8, 0}, {2, 0}, detour(2, 1));
    helper.supports.emplace_back(tab);
    const std::vector<PathVertex> result = helper.applySupportsToPath(ring, -1, 0);

    ASSERT_EQ(tab->shown.size(), 2u);
    const std::vector<PathVertex>& rotated = tab->shown[1];
    EXPECT_EQ(xs(rotated), (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}));
    for (size_t k = 0; k < ring.size(); ++k)
        EXPECT_EQ(rotated[k].moveKind, ring[k].moveKind) << k; // kinds stay at their positions
    EXPECT_EQ(xs(result), (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 50, 51, 2}));

    // A stretch ending on vertex 0 rotates the ring to start at vertex 1
    // (a ring without its closing vertex keeps its length).
    std::vector<PathVertex> open = ring;
    open.pop_back();
    PathHelper toStart;
    auto* zero = new PlacedTab({7, 1}, {0, 0}, detour(1, 1));
    toStart.supports.emplace_back(zero);
    const std::vector<PathVertex> fromOne = toStart.applySupportsToPath(open, -1, 0);
    ASSERT_EQ(zero->shown.size(), 2u);
    EXPECT_EQ(xs(zero->shown[1]), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(xs(fromOne), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 50, 0}));
}

TEST(TabSplice, APassThatCannotTakeItsTabsIsRefused)
{
    // A stretch that wraps in every rotation would leave the part loose.
    PathHelper always;
    always.supports.push_back(std::make_unique<FixedTab>(5, 8, 2, detour(2, 1)));
    try {
        always.applySupportsToPath(closedRing(10), -1, 0);
        ADD_FAILURE() << "a pass without its tabs was returned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Holding tabs could not be applied to a closed pass");
    }
    // The rotation point lies outside the ring.
    PathHelper beyond;
    beyond.supports.push_back(std::make_unique<FixedTab>(5, 40, 30, detour(2, 1)));
    EXPECT_THROW(beyond.applySupportsToPath(closedRing(10), -1, 0), std::runtime_error);
    // ... or on the closing vertex, which is no place to start the ring.
    PathHelper atEnd;
    atEnd.supports.push_back(std::make_unique<FixedTab>(5, 12, 10, detour(2, 1)));
    EXPECT_THROW(atEnd.applySupportsToPath(closedRing(10), -1, 0), std::runtime_error);
}

} // namespace
