// The relief finishing cutters by fixed rules: the tip search, the ball
// nose and engraving alternatives, metal stock's two passes and the
// library read for the project's material.
#include "recommend/strategies/ReliefFinishingToolStrategy.h"
#include "tests/recommend/strategies/StrategyLibrary.h"

#include <gtest/gtest.h>

using namespace strategytest;

namespace {

// Diameter and shank are the same for each engraving cutter, so only the tip can tell them apart
// in a search.
Tool engraving(const QString& id, double tip, const QList<ToolProperties>& data)
{
    Tool t = cutter(id, 3, 3.175, 3.175, data);
    t.setTipDiameter(tip);
    return t;
}

QStringList reliefIds(const QList<Tool>& tools)
{
    QStringList ids;
    for (const Tool& tool : tools)
        ids << tool.getId();
    return ids;
}

// The strategy reads stock material and metal duty from the shared project, so the fixture changes
// that project and puts it back afterwards.
class DeterministicStrategiesRelief : public ::testing::Test
{
protected:
    // Members are built in declaration order: library has already set its collets when the project
    // is copied into saved, and the material is changed only after the copy.
    DeterministicStrategiesRelief() : saved(info())
    {
        info().stStockInfo.materialobj.materialId = "alu";
        info().stStockInfo.material.metalDuty = 0;
        // Ten of the eleven cutters get this data; "wood" has data for oak alone.
        const ToolProperties alu = cuttingData("p", "alu", 1000);
        // Library order puts engraving cutters first, to show the
        // alternatives' own order.
        library.official(
            {group("g", "Relief", "",
                   {engraving("e32", 0.32, {alu}), engraving("e305", 0.305, {alu}),
                    engraving("e50", 0.5, {alu}), engraving("e45", 0.45, {alu}),
                    cutter("b2", 0, 2.0, 3.175, {alu}), cutter("b12", 0, 1.2, 3.175, {alu}),
                    cutter("b1005", 0, 1.005, 3.175, {alu}), cutter("b15", 0, 1.5, 3.175, {alu}),
                    cutter("b3", 0, 3.0, 3.175, {alu}), cutter("f3", 1, 3.175, 3.175, {alu}),
                    engraving("wood", 0.3, {cuttingData("q", "oak", 900)})})});
    }
    // This body runs before the members are destroyed, so ArrangedLibrary clears the collets last.
    // The other way round, the restored copy would bring them back.
    ~DeterministicStrategiesRelief() override { info() = saved; }

    // Returns a reference, so assignments through it change the project the strategy reads.
    static ProjectInfo& info() { return ProjectManager::getInstance().getProjectInfo(); }

    ArrangedLibrary library;
    ReliefFinishingToolStrategy strategy;
    const QList<double> shanks = {3.175};

private:
    ProjectInfo saved;
};

TEST_F(DeterministicStrategiesRelief, TipSearchAndFilters)
{
    const QList<Tool> tools = strategy.getInitialToolList(shanks, "alu");
    EXPECT_EQ(tools.size(), 10) << "the oak-only cutter has no data for aluminium";
    EXPECT_EQ(strategy.findToolByTipDiameter(tools, 0.3).getId(), "e305")
        << "0.32 lies 0.02 off, 0.305 within 0.01";
    // A failed search returns a Tool without a name. Test the name rather than the id, because a
    // default-made Tool already has an id.
    EXPECT_TRUE(strategy.findToolByTipDiameter(tools, 0.7).getToolName().isEmpty());
    // The limit is inclusive for ball noses: 1.5 stays, 2.0 and 3.0 go.
    EXPECT_EQ(reliefIds(strategy.filterBallEndTools(tools, 1.5)),
              (QStringList{"b12", "b1005", "b15"}));
    // Engraving cutters are compared by tip, and the limit is exclusive: 0.45 itself is left out.
    // The type 1 cutter f3 is not returned.
    EXPECT_EQ(reliefIds(strategy.filterFlatEndTools(tools, 0.45)), (QStringList{"e32", "e305"}));
    // A limit of 0 means no limit, rather than tips below 0.
    EXPECT_EQ(strategy.filterFlatEndTools(tools, 0).size(), 4);
    // Only the shanks given are read; chuck codes are not turned into them.
    EXPECT_TRUE(strategy.getInitialToolList({}, "alu").isEmpty());
    // No arranged cutter has a 6 mm shank, although 6 is among the project's collets.
    EXPECT_TRUE(strategy.getInitialToolList({6.0}, "alu").isEmpty());
}

TEST_F(DeterministicStrategiesRelief, OneRecommendationForNonMetalStock)
{
    // Zero and negative duties both take the single-pass path.
    for (int duty : {0, -1}) {
        info().stStockInfo.material.metalDuty = duty;
        const QList<RecommendedToolResult> got = strategy.getRecommendations(shanks, "ignored");
        ASSERT_EQ(got.size(), 1) << duty;
        EXPECT_EQ(got[0].tool.getId(), "e305");
        // Every ball nose before every engraving cutter, the tool among them.
        EXPECT_EQ(reliefIds(got[0].alternatives),
                  (QStringList{"b2", "b12", "b1005", "b15", "b3", "e32", "e305", "e50", "e45"}));
        EXPECT_TRUE(got[0].role.isEmpty());
        EXPECT_TRUE(got[0].operation.isEmpty());
    }
}

TEST_F(DeterministicStrategiesRelief, TwoPassesForMetalStock)
{
    info().stStockInfo.material.metalDuty = 1;
    QList<RecommendedToolResult> got = strategy.getRecommendations(shanks, "ignored");
    ASSERT_EQ(got.size(), 2);
    // The first pass looks for a tip of 0.5. Its ball noses go up to and including 2.0, so b2
    // stays and b3 goes.
    EXPECT_EQ(got[0].tool.getId(), "e50");
    EXPECT_EQ(reliefIds(got[0].alternatives), (QStringList{"b2", "b12", "b1005", "b15"}));
    EXPECT_EQ(got[1].tool.getId(), "e305");
    // Engraving tips below 0.5, then the 1.5 and 1.0 balls (1.005 within
    // 0.01 of 1.0; 1.2 neither).
    EXPECT_EQ(reliefIds(got[1].alternatives), (QStringList{"e32", "e305", "e45", "b1005", "b15"}));

    // The project's material decides which cutters are read.
    info().stStockInfo.materialobj.materialId = "oak";
    // "alu" is passed but the oak cutter comes back: the material argument has no say.
    got = strategy.getRecommendations(shanks, "alu");
    EXPECT_EQ(got[1].tool.getId(), "wood");

    // Both passes are still returned when nothing matches, so a caller has to look at the tool's
    // name and not at the size of the list.
    library.official({});
    got = strategy.getRecommendations(shanks, "alu");
    ASSERT_EQ(got.size(), 2);
    for (const RecommendedToolResult& pass : got) {
        EXPECT_TRUE(pass.tool.getToolName().isEmpty());
        EXPECT_TRUE(pass.alternatives.isEmpty());
    }
}

} // namespace
