// Chamfer and drill cutters chosen by fixed rules from the project's
// initial tool list: filters, order, alternatives and the failure texts.
#include "Chamfer2DToolStrategy.h"
#include "Drill2DToolStrategy.h"
#include "StrategyLibrary.h"
#include "ToolFilter.h"

#include <gtest/gtest.h>

using namespace strategytest;

namespace {

QStringList fixedRuleIds(const QList<Tool>& tools)
{
    QStringList ids;
    for (const Tool& tool : tools)
        ids << tool.getId();
    return ids;
}

class DeterministicStrategies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ToolFilter::invalidateInitialToolsCache();
        const ToolProperties alu = cuttingData("p", "alu", 1000);
        library.official(
            {group("g", "All", "",
                   {cutter("v6", 2, 6, 6, {alu}, 2), cutter("v3", 2, 3, 6, {alu}, 4),
                    cutter("v10", 2, 10, 6, {alu}, 1), cutter("d594", 5, 5.94, 6, {alu}, 20),
                    cutter("d602", 5, 6.02, 6, {alu}, 20), cutter("d596", 5, 5.96, 6, {alu}, 20),
                    cutter("d600", 5, 6.0, 6, {alu}, 20), cutter("d606", 5, 6.06, 6, {alu}, 20),
                    cutter("f6", 1, 6, 6, {alu}, 10), cutter("f4", 1, 4, 6, {alu}, 10),
                    cutter("f5", 1, 5, 6, {alu}, 10), cutter("f55", 1, 5.5, 6, {alu}, 3)})});
    }
    void TearDown() override { ToolFilter::invalidateInitialToolsCache(); }

    static Chamfer2DRecommendParams chamfer(double depth)
    {
        Chamfer2DRecommendParams p;
        p.materialId = "alu";
        p.chuckDiameters = {6.0};
        p.machiningDepth = depth;
        return p;
    }
    static Drill2DRecommendParams drill(int model, double hole, double depth = 0)
    {
        Drill2DRecommendParams p;
        p.materialId = "alu";
        p.chuckDiameters = {6.0};
        p.machiningModel = model;
        p.minHoleDiameter = hole;
        p.machiningDepth = depth;
        return p;
    }

    static constexpr int kLibrary = 12;
    ArrangedLibrary library;
};

TEST_F(DeterministicStrategies, ChamferTakesTheSmallestLongEnoughVBit)
{
    struct Case
    {
        double depth;
        QString chosen;
        QStringList alternatives;
    };
    for (const Case& c : {Case{0.0, "v3", {"v6", "v10"}}, Case{1.5, "v3", {"v6"}}}) {
        const ToolRecommendationResponse r = Chamfer2DToolStrategy::recommend(chamfer(c.depth));
        ASSERT_EQ(r.status, ToolRecommendationStatus::Success) << c.depth;
        ASSERT_EQ(r.results.size(), 1);
        EXPECT_EQ(r.results[0].tool.getId(), c.chosen);
        EXPECT_EQ(fixedRuleIds(r.results[0].alternatives), c.alternatives);
        EXPECT_TRUE(r.results[0].role.isEmpty());
    }
    const ToolRecommendationResponse shortFlutes = Chamfer2DToolStrategy::recommend(chamfer(4.0));
    EXPECT_EQ(shortFlutes.status, ToolRecommendationStatus::NoMatchingTool);
    EXPECT_EQ(shortFlutes.failure.libraryCount, kLibrary);
    EXPECT_EQ(shortFlutes.failure.toolpathName, "2D Chamfer");
    EXPECT_EQ(shortFlutes.failure.message,
              "No chamfer tool has flute length greater than machining depth.");

    Chamfer2DRecommendParams noChuck = chamfer(0);
    noChuck.chuckDiameters.clear();
    EXPECT_EQ(Chamfer2DToolStrategy::recommend(noChuck).status,
              ToolRecommendationStatus::InvalidInput);
}

TEST_F(DeterministicStrategies, DrillSizesToTheTenthAndMillingFallsBelow)
{
    ToolRecommendationResponse r = Drill2DToolStrategy::recommend(drill(0, 6.04));
    ASSERT_EQ(r.status, ToolRecommendationStatus::Success);
    EXPECT_EQ(r.results[0].tool.getId(), "d596"); // 5.94 and 6.06 round elsewhere
    EXPECT_EQ(fixedRuleIds(r.results[0].alternatives), QStringList({"d600", "d602"}));

    // Milling a 6 mm hole: the largest flat end below it with a long flute.
    r = Drill2DToolStrategy::recommend(drill(1, 6.0, 5.0));
    ASSERT_EQ(r.status, ToolRecommendationStatus::Success);
    EXPECT_EQ(r.results[0].tool.getId(), "f5");
    EXPECT_EQ(fixedRuleIds(r.results[0].alternatives), QStringList({"f4"}));

    struct Case
    {
        Drill2DRecommendParams params;
        ToolRecommendationStatus status;
        int library;
        QString message;
    };
    const Case cases[] = {
        {drill(2, 6.0), ToolRecommendationStatus::InvalidInput, kLibrary,
         "Unknown machining model."},
        {drill(0, 7.0), ToolRecommendationStatus::NoMatchingTool, kLibrary,
         "No tool matches the minimum hole diameter at 0.1mm precision."},
        {drill(1, 4.0), ToolRecommendationStatus::NoMatchingTool, kLibrary,
         "No tool diameter is less than the minimum hole diameter."},
        {drill(0, 6.0, 20.0), ToolRecommendationStatus::NoMatchingTool, kLibrary,
         "No tool has flute length greater than machining depth."},
    };
    for (const Case& c : cases) {
        r = Drill2DToolStrategy::recommend(c.params);
        EXPECT_EQ(r.status, c.status) << c.message.toStdString();
        EXPECT_EQ(r.failure.libraryCount, c.library);
        EXPECT_EQ(r.failure.message, c.message);
        EXPECT_EQ(r.failure.reasons, QStringList{c.message});
        EXPECT_EQ(r.failure.toolpathName, "2D Drill");
    }
}

TEST_F(DeterministicStrategies, DrillChecksTheHoleBeforeTheLibrary)
{
    library.official({});
    ToolFilter::invalidateInitialToolsCache();
    Drill2DRecommendParams noHole = drill(0, 0.0);
    noHole.toolpathName.clear(); // still labelled
    ToolRecommendationResponse r = Drill2DToolStrategy::recommend(noHole);
    EXPECT_EQ(r.status, ToolRecommendationStatus::InvalidInput);
    EXPECT_EQ(r.failure.toolpathName, "2D Drill");
    EXPECT_EQ(r.failure.libraryCount, 0);
    EXPECT_TRUE(r.failure.message.startsWith("No hole object selected"));
    r = Drill2DToolStrategy::recommend(drill(0, 6.0));
    EXPECT_EQ(r.status, ToolRecommendationStatus::EmptyLibrary);
}

} // namespace
