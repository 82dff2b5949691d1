// The initial tool list and its cache (keys, and a store that changed
// under it), and the list operations the strategies build on.
#include "recommend/strategies/ToolFilter.h"
#include "tests/recommend/strategies/StrategyLibrary.h"

#include <gtest/gtest.h>

using namespace strategytest;

namespace {

// Keeps list order, so one comparison against a QStringList checks membership, order and count
// together.
QStringList idList(const QList<Tool>& tools)
{
    QStringList ids;
    for (const Tool& t : tools)
        ids << t.getId();
    return ids;
}

class InitialToolFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cache is static and outlives a test, and the two calls below write the lists without
        // the store noticing. Without this, a result cached earlier under the same key would be
        // returned.
        ToolFilter::invalidateInitialToolsCache();
        library.official({group("g", "Flat", "",
                                {cutter("a", 1, 6, 6, {alu}), cutter("b", 1, 3.175, 3.175, {alu}),
                                 cutter("c", 1, 4, 4, {alu}), cutter("w", 1, 6, 6, {wood})})});
        // Diameter 2 on a 3.175 shank: finding u1 under 3.175 shows that the shank is matched, not
        // the cutting diameter.
        library.user({group("u", "Mine", "", {cutter("u1", 1, 2, 3.175, {alu})})});
    }
    // Runs before the library member is destroyed, so no result built from these cutters stays
    // cached for a later test.
    void TearDown() override { ToolFilter::invalidateInitialToolsCache(); }

    const ToolProperties alu = cuttingData("p-alu", "alu", 1000);
    const ToolProperties wood = cuttingData("p-wood", "wood", 2000);
    ArrangedLibrary library;
};

TEST_F(InitialToolFilter, EmptyInputsNeitherReadNorFillTheCache)
{
    EXPECT_TRUE(ToolFilter::initialTools("", {6.0}).isEmpty());
    EXPECT_TRUE(ToolFilter::initialTools("alu", {}).isEmpty());
    // Nothing was cached: a direct edit of the lists shows on the first real call.
    EXPECT_EQ(idList(ToolFilter::initialTools("alu", {6.0})), QStringList({"a"}));
}

TEST_F(InitialToolFilter, CacheKeys)
{
    // The key is the material followed by each diameter with four decimals, so 6 is written as
    // 6.0000.
    EXPECT_EQ(ToolFilter::initialToolsKey("m", {3.175, 6}), "m|3.1750|6.0000");
    EXPECT_EQ(ToolFilter::initialToolsKey("m", {3.17500001}), "m|3.1750");
    // Diameters are not sorted for the key, so the same two in another order make a separate
    // entry.
    EXPECT_NE(ToolFilter::initialToolsKey("m", {6, 3.175}),
              ToolFilter::initialToolsKey("m", {3.175, 6}));

    // Fills the entry "alu|3.1750|6.0000". c drops out by its shank of 4 and w because it has wood
    // data only. The result follows the library, official before user, not the order of the
    // diameters: a (6) precedes b (3.175).
    const QList<Tool> first = ToolFilter::initialTools("alu", {3.175, 6});
    EXPECT_EQ(idList(first), QStringList({"a", "b", "u1"}));
    EXPECT_EQ(first[0].getFeedrate(), 1000); // the stock material's data applied
    // A change the store does not know of (no revision) is not seen while cached...
    CutterLibraryStore::tool_list.setTool_list({});
    EXPECT_EQ(idList(ToolFilter::initialTools("alu", {3.175, 6})), QStringList({"a", "b", "u1"}));
    // ...nor under a key that writes the same...
    EXPECT_EQ(ToolFilter::initialTools("alu", {3.17500001, 6.0}).size(), 3);
    // ...but another key reads the store again.
    EXPECT_EQ(idList(ToolFilter::initialTools("alu", {6.0, 3.175})), QStringList({"u1"}));
    // The first key still holds three cutters here; only dropping it lets the next call see the
    // emptied official list.
    ToolFilter::invalidateInitialToolsCache();
    EXPECT_EQ(idList(ToolFilter::initialTools("alu", {3.175, 6})), QStringList({"u1"}));
}

TEST_F(InitialToolFilter, ChangesThroughTheLibraryDropTheCache)
{
    // This call has to come first: it caches the key that the later calls repeat, so they can only
    // pass if the store's change drops the entry.
    EXPECT_EQ(idList(ToolFilter::initialTools("alu", {3.175})), QStringList({"b", "u1"}));
    // A cutter added through the library appears without an invalidation...
    CutterLibraryStore::instance().setUserGroups({group(
        "u", "Mine", "", {cutter("u1", 1, 2, 3.175, {alu}), cutter("u2", 1, 1, 3.175, {alu})})});
    EXPECT_EQ(idList(ToolFilter::initialTools("alu", {3.175})), QStringList({"b", "u1", "u2"}));
    // ...and a deleted one is no longer recommended.
    CutterLibraryStore::instance().setUserGroups({group("u", "Mine", "", {})});
    EXPECT_EQ(idList(ToolFilter::initialTools("alu", {3.175})), QStringList({"b"}));
}

TEST_F(InitialToolFilter, ListOperations)
{
    // A blank id is dropped by dedupeById() even though it occurs once, but the type filters keep
    // such a cutter.
    Tool noId = cutter("", 1, 1, 1);
    const QList<Tool> mixed{
        cutter("a", 1, 6, 6), cutter("b", 5, 3, 3),     cutter("a", 2, 1, 1), noId,
        cutter("t", 6, 4, 4), cutter("e", 3, 0, 3.175), cutter("v", 2, 6, 6)};
    // The second "a" goes and the first position is kept.
    EXPECT_EQ(idList(ToolFilter::dedupeById(mixed)), QStringList({"a", "b", "t", "e", "v"}));
    EXPECT_EQ(idList(ToolFilter::filterDrillTools(mixed)), QStringList({"b"}));
    EXPECT_EQ(idList(ToolFilter::filterThreadTools(mixed)), QStringList({"t"}));
    // Type 2 finds the second "a", since the filters do not remove duplicate ids themselves.
    EXPECT_EQ(idList(ToolFilter::filterChamferTools(mixed)), QStringList({"a", "v"}));
    EXPECT_EQ(idList(ToolFilter::filterEngravingTools(mixed)), QStringList({"e"}));
    // The two are "a" and the cutter without an id.
    EXPECT_EQ(ToolFilter::filterFlatEndTools(mixed).size(), 2);
    EXPECT_TRUE(ToolFilter::filterByType({}, ToolType::FlatEnd).isEmpty());
    EXPECT_TRUE(ToolFilter::containsToolId(mixed, "t"));
    EXPECT_FALSE(ToolFilter::containsToolId(mixed, "zz"));
    EXPECT_FALSE(ToolFilter::containsToolId({}, ""));

    // A zero diameter sorts by its shank.
    const QList<Tool> sizes{cutter("shank6", 1, 0, 6), cutter("d3175", 1, 3.175, 3.175),
                            cutter("d4", 1, 4, 4)};
    EXPECT_EQ(idList(ToolFilter::sortByDiameter(sizes, true)),
              QStringList({"d3175", "d4", "shank6"}));
    EXPECT_EQ(idList(ToolFilter::sortByDiameter(sizes, false)),
              QStringList({"shank6", "d4", "d3175"}));

    // The depth is the distance between the two ends, |-2 - (-10)| = 8, whichever is given first.
    EXPECT_DOUBLE_EQ(ToolFilter::machiningDepthFromRange(-2, -10), 8.0);
    EXPECT_DOUBLE_EQ(ToolFilter::machiningDepthFromRange(-10, -2), 8.0);
}

TEST_F(InitialToolFilter, DiameterAndFluteFilters)
{
    const QList<Tool> tools{cutter("3.2", 1, 3.2, 4),     cutter("3.1", 1, 3.1, 4),
                            cutter("3.175", 1, 3.175, 4), cutter("3.25", 1, 3.25, 4),
                            cutter("3.15", 1, 3.15, 4),   cutter("zero", 1, 0, 3.2)};
    // Both sides are rounded to one decimal before comparing: 3.175 becomes 3.2, as do 3.15 and
    // 3.2, while 3.1 stays and 3.25 becomes 3.3. The matches come back in ascending diameter, not
    // in input order. A zero diameter does not fall back to its shank of 3.2 here, unlike in
    // sortByDiameter().
    EXPECT_EQ(idList(ToolFilter::filterByDiameterMatch(tools, 3.175)),
              QStringList({"3.15", "3.175", "3.2"}));
    // 0.04 rounds to 0, and a target of 0 matches nothing, not even the cutter whose diameter is
    // 0.
    EXPECT_TRUE(ToolFilter::filterByDiameterMatch(tools, 0.04).isEmpty());
    EXPECT_DOUBLE_EQ(ToolFilter::roundToOneDecimal(0.04), 0.0);
    EXPECT_DOUBLE_EQ(ToolFilter::roundToOneDecimal(0.05), 0.1);
    EXPECT_DOUBLE_EQ(ToolFilter::roundToOneDecimal(-3), 0.0);

    const QList<Tool> flutes{cutter("f12", 1, 6, 6, {}, 12), cutter("f13", 1, 6, 6, {}, 13),
                             cutter("f8", 1, 6, 6, {}, 8)};
    // The limit is exclusive: a flute of exactly 12 does not pass 12.
    EXPECT_EQ(idList(ToolFilter::filterByFluteLengthGreaterThan(flutes, 12)), QStringList({"f13"}));
    EXPECT_EQ(idList(ToolFilter::filterByFluteLengthGreaterThan(flutes, 8)),
              QStringList({"f12", "f13"}));
    EXPECT_EQ(ToolFilter::filterByFluteLengthGreaterThan(flutes, 0).size(), 3);
    EXPECT_EQ(ToolFilter::filterByFluteLengthGreaterThan(flutes, -1).size(), 3);
}

} // namespace
