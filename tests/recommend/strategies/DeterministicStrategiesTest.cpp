// Chamfer, drill and thread cutters chosen by fixed rules from the project's
// initial tool list: filters, order, alternatives and the failure texts.
#include "recommend/strategies/Chamfer2DToolStrategy.h"
#include "recommend/strategies/Drill2DToolStrategy.h"
#include "recommend/strategies/Thread2DToolStrategy.h"
#include "recommend/strategies/ToolFilter.h"
#include "tests/recommend/strategies/StrategyLibrary.h"
#include "toolpath/special/ThreadFit.h"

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

// The tool list is cached in ToolFilter beyond a single test, so the cache is dropped before and
// after each one. A test that replaces the library must drop it again, or the strategies could
// still answer from the old list.
class DeterministicStrategies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ToolFilter::invalidateInitialToolsCache();
        const ToolProperties alu = cuttingData("p", "alu", 1000);
        // Type 2 are the chamfer candidates, type 5 the drills and type 1 the flat ends. The
        // V-bits' flutes, the last number, get shorter as the diameter grows (3 mm has 4, 6 has 2,
        // 10 has 1), so depth and diameter pull against each other. The drills lie on both sides
        // of the limits for rounding to 6.0.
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
    // Model 0 drills the hole and 1 mills it; the failure table below uses 2 as an unknown value.
    // A depth of 0 rules out no cutter here, since every flute is longer.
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

    // Failures report the size of the whole library, not of the type a strategy looks at, so this
    // must follow the number of cutters set up above.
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
    // At depth 0 all three V-bits qualify, in order of diameter. At 1.5 the 10 mm one drops out,
    // as its flute is 1; the 6 mm one stays with 2.
    for (const Case& c : {Case{0.0, "v3", {"v6", "v10"}}, Case{1.5, "v3", {"v6"}}}) {
        const ToolRecommendationResponse r = Chamfer2DToolStrategy::recommend(chamfer(c.depth));
        ASSERT_EQ(r.status, ToolRecommendationStatus::Success) << c.depth;
        ASSERT_EQ(r.results.size(), 1);
        EXPECT_EQ(r.results[0].tool.getId(), c.chosen);
        EXPECT_EQ(fixedRuleIds(r.results[0].alternatives), c.alternatives);
        EXPECT_TRUE(r.results[0].role.isEmpty());
    }
    // The longest V-bit flute is exactly 4, so a flute equal to the depth is not enough.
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
    // 6.04 rounds to 6.0, as do 5.96, 6.00 and 6.02. The smallest of these wins, not the one
    // closest to the hole. The other two lead the alternatives, and 5.94 and 6.06, which round to
    // 5.9 and 6.1, follow them.
    ToolRecommendationResponse r = Drill2DToolStrategy::recommend(drill(0, 6.04));
    ASSERT_EQ(r.status, ToolRecommendationStatus::Success);
    EXPECT_EQ(r.results[0].tool.getId(), "d596"); // 5.94 and 6.06 round elsewhere
    // Every other drill the collet holds follows, smallest first.
    EXPECT_EQ(fixedRuleIds(r.results[0].alternatives),
              QStringList({"d600", "d602", "d594", "d606"}));

    // Milling a 6 mm hole: the largest flat end below it with a long flute.
    r = Drill2DToolStrategy::recommend(drill(1, 6.0, 5.0));
    ASSERT_EQ(r.status, ToolRecommendationStatus::Success);
    // f6 is not below the hole size and f55 has a flute of 3 for a depth of 5. Of what is left, f5
    // is the largest, with f4 behind it.
    EXPECT_EQ(r.results[0].tool.getId(), "f5");
    EXPECT_EQ(fixedRuleIds(r.results[0].alternatives), QStringList({"f4"}));

    struct Case
    {
        Drill2DRecommendParams params;
        ToolRecommendationStatus status;
        int library;
        QString message;
    };
    // Each NoMatchingTool row fails one filter: no drill rounds to 7.0, the smallest flat end is 4
    // and not below 4, and the drills' flutes of 20 do not exceed a depth of 20. The unknown model
    // is refused as input, yet still reports the library size.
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
    // With an empty library and no hole both checks would fail; the answer names the hole, so that
    // check comes first. The same library with a valid hole then gives EmptyLibrary.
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

// A thread mill as the library ships them: flutes of a few pitches, and
// `reach` out of its holder.
Tool threadMill(const QString& id, double spec, double pitch, double drill, double reach = 12)
{
    Tool t = cutter(id, 6, spec, 6, {cuttingData("p", "alu", 1000)}, 2.5);
    // Reach is kept as the stickout length and is what a thread's depth is compared with. The
    // flute stays at 2.5 for every mill, well below the depths used in the tests.
    t.setStickoutLength(reach);
    t.setThreadSpecification(spec);
    t.setPitch(pitch);
    t.setDrillDiameter(drill);
    return t;
}

Thread2DRecommendParams threadRequest()
{
    Thread2DRecommendParams p;
    p.materialId = "alu";
    p.chuckDiameters = {6.0};
    return p;
}

const char* const kDifferentSpecs =
    "The selected objects have different specifications, automatic tool recommendation is not "
    "available! Please re-select the object or manually select a tool.";
// The start of the refusal that names the hole and each held mill's thread.
const char* const kNoFittingThread = "No thread mill the project's collets hold fits the ";

TEST_F(DeterministicStrategies, ThreadMillFitsTheHoleWindow)
{
    // An M3 mill; two M4 mills told apart by their pilot drill; one whose
    // drill exceeds its thread size and has no pitch, reaching the least
    // far, which no hole can match. Every flute is shorter than the depths
    // asked: a thread mill cuts one pitch a turn down its helix.
    library.official({group("t", "Threads", "",
                            {threadMill("m4a", 4, 0.7, 3.3), threadMill("m3", 3, 0.5, 2.5),
                             threadMill("m4b", 4, 0.7, 3.2), threadMill("odd", 2, 0, 3, 10)})});
    ToolFilter::invalidateInitialToolsCache();
    struct Case
    {
        const char* name;
        QList<double> holes;
        // Sets both isInternalThread and internalDiameterWindow. The same M3 mill accepts 2.42 and
        // 2.94 inside, while outside 2.50 is already too small and 2.52 fits.
        bool internal;
        bool nonCircular;
        // Compared with the reach, where equality is enough: at depth 10 the mill reaching 10 is
        // still chosen. At 12.5 the other three, which reach 12, fail as well.
        double depth;
        QString chosen; // empty: NoMatchingTool
        // Ordered by thread size, then by pilot drill: with no hole given the list runs from size
        // 2 to 3, then m4b (3.2) before m4a (3.3).
        QStringList alternatives;
        const char* message;
    };
    // Holes that cannot belong to one thread, such as 3.0 with 6.0, are refused as a selection
    // problem. A selection that is not a circle is refused too, with a text that depends on
    // whether there are hole sizes.
    const Case cases[] = {
        {"internal low edge", {2.42}, true, false, 0, "m3", {}, ""},
        {"internal high edge", {2.94}, true, false, 0, "m3", {}, ""},
        {"internal below", {2.40}, true, false, 0, "", {}, kNoFittingThread},
        {"internal above", {2.96}, true, false, 0, "", {}, kNoFittingThread},
        {"external minor edge", {2.52}, false, false, 0, "m3", {}, ""},
        {"external below", {2.50}, false, false, 0, "", {}, kNoFittingThread},
        {"smaller pilot first", {3.5}, true, false, 0, "m4b", {"m4a"}, ""},
        {"two sizes", {3.0, 6.0}, true, false, 0, "", {}, kDifferentSpecs},
        {"unusable mill never fits", {2.0}, true, false, 0, "", {}, kNoFittingThread},
        {"no hole: smallest thread size", {}, true, false, 0, "odd", {"m3", "m4b", "m4a"}, ""},
        {"reach equal to depth reaches", {}, true, false, 10, "odd", {"m3", "m4b", "m4a"}, ""},
        {"flutes shorter than the depth", {2.6}, true, false, 11.5, "m3", {}, ""},
        {"not a circle, holes", {3.0}, true, true, 0, "", {}, kDifferentSpecs},
        {"not a circle, no hole",
         {},
         true,
         true,
         0,
         "",
         {},
         "No hole object selected, automatic tool recommendation is not available! Please "
         "re-select the object or manually select a tool."},
        {"every reach short",
         {3.0},
         true,
         false,
         12.5,
         "",
         {},
         "No thread mill stands out of its holder farther than the thread is deep (12.50 mm): "
         "the farthest, \"name m3\", reaches 12.00 mm. A thread mill cuts one pitch a turn, so "
         "its flute may be short; what must reach the thread's end is the length below its "
         "holder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Thread2DRecommendParams p = threadRequest();
        p.holeDiameters = c.holes;
        p.internalDiameterWindow = c.internal;
        p.isInternalThread = c.internal;
        p.hasNonCircularSelection = c.nonCircular;
        p.machiningDepth = c.depth;
        const ToolRecommendationResponse r = Thread2DToolStrategy::recommendThreadSpec(p);
        if (c.chosen.isEmpty()) {
            EXPECT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool);
            // A prefix match, because kNoFittingThread holds only the opening words of its text.
            EXPECT_TRUE(r.failure.message.startsWith(QString::fromUtf8(c.message)))
                << r.failure.message.toStdString();
            EXPECT_EQ(r.failure.libraryCount, 4);
            EXPECT_EQ(r.failure.toolpathName, "2D Thread");
            continue;
        }
        ASSERT_EQ(r.status, ToolRecommendationStatus::Success) << r.failure.message.toStdString();
        EXPECT_EQ(r.results[0].tool.getId(), c.chosen);
        EXPECT_EQ(fixedRuleIds(r.results[0].alternatives), c.alternatives);
    }

    Thread2DRecommendParams unnamed = threadRequest();
    unnamed.toolpathName.clear();
    // 9.0 fits none of the mills, so the answer is a failure, which carries the default label
    // although the name was cleared.
    unnamed.holeDiameters = {9.0};
    EXPECT_EQ(Thread2DToolStrategy::recommendThreadSpec(unnamed).failure.toolpathName, "2D Thread");
    // The missing material is reported even though the hole would not fit either, so the input is
    // checked before the mills are matched.
    unnamed.materialId.clear();
    EXPECT_EQ(Thread2DToolStrategy::recommendThreadSpec(unnamed).status,
              ToolRecommendationStatus::InvalidInput);
}

// The card offers a mill for a hole exactly where the thread's generation
// takes the hole with that mill's thread, inside and outside, over a sweep
// of sizes across each mill's window: one rule, so a card never offers a
// mill the Generate then refuses.
TEST_F(DeterministicStrategies, ThreadMillOfferedWhereItsGenerationTakesTheHole)
{
    const QList<Tool> mills = {threadMill("m3", 3, 0.5, 2.5), threadMill("m4", 4, 0.7, 3.3),
                               threadMill("m5", 5, 0.8, 4.2), threadMill("m6", 6, 1.0, 5.0)};
    library.official({group("t", "Threads", "", mills)});
    ToolFilter::invalidateInitialToolsCache();
    for (const bool inner : {true, false})
        for (int step = 0; step <= 450; ++step) {
            // Sizes run from 2.00 to 6.50. Each is computed from the step number, so rounding
            // errors do not add up, and the same double goes to both sides of the comparison.
            const double hole = 2.0 + 0.01 * step;
            Thread2DRecommendParams p = threadRequest();
            p.holeDiameters = {hole};
            p.internalDiameterWindow = p.isInternalThread = inner;
            const ToolRecommendationResponse r = Thread2DToolStrategy::recommendThreadSpec(p);
            QStringList offered;
            if (r.status == ToolRecommendationStatus::Success)
                offered << r.results[0].tool.getId() << fixedRuleIds(r.results[0].alternatives);
            // The strategy orders by preference and the other list follows the mills' declaration;
            // sorting leaves membership as the thing compared.
            offered.sort();
            QStringList taken;
            // An empty problem text means the hole is taken. The pilot drill counts for inside
            // threads only, so an outside one passes 0.
            for (const Tool& mill : mills)
                if (SpecialPaths::threadFitProblem(hole, mill.getThreadSpecification(),
                                                   mill.getPitch(),
                                                   inner ? mill.getDrillDiameter() : 0.0, inner,
                                                   SpecialPaths::ThreadHoleKind::ModelWall)
                        .empty())
                    taken << mill.getId();
            taken.sort();
            EXPECT_EQ(offered, taken) << (inner ? "hole " : "boss ") << hole;
        }
}

TEST_F(DeterministicStrategies, PilotHoleDrillAndMillingCutter)
{
    const ToolProperties alu = cuttingData("p", "alu", 1000);
    library.official(
        {group("d", "Drills", "",
               {cutter("d255", 5, 2.55, 6, {alu}, 20), cutter("d25", 5, 2.5, 6, {alu}, 20),
                cutter("d21", 5, 2.1, 6, {alu}, 20)})});
    ToolFilter::invalidateInitialToolsCache();
    const QString inactive = "Opening tool slot is not active for the current thread settings.";
    const QString noPilot = "Pre-drill diameter is unavailable. Select a thread tool first.";
    struct Case
    {
        const char* name;
        bool internal;
        bool milling;
        // Rounded to a tenth like a drilled hole: 2.05 becomes 2.1 and finds d21.
        double pilot;
        QString chosen; // empty: InvalidInput with `message`
        QString message;
    };
    const Case cases[] = {
        {"pilot 2.5", true, false, 2.5, "d25", ""},
        {"pilot 2.05 rounds up", true, false, 2.05, "d21", ""},
        {"external", false, false, 2.5, "", inactive},
        {"milled", true, true, 2.5, "", "Milling opening tool should use ToolRecommendationAPI."},
        {"no pilot", true, false, 0, "", noPilot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Thread2DRecommendParams p = threadRequest();
        p.isInternalThread = c.internal;
        // Set for every row, so the "inactive" answer for the outside thread comes from the thread
        // side alone.
        p.openingPathEnabled = true;
        p.millingOpening = c.milling;
        p.pilotDiameter = c.pilot;
        const ToolRecommendationResponse r = Thread2DToolStrategy::recommendOpeningTool(p);
        if (c.chosen.isEmpty()) {
            EXPECT_EQ(r.status, ToolRecommendationStatus::InvalidInput);
            EXPECT_EQ(r.failure.message, c.message);
            continue;
        }
        ASSERT_EQ(r.status, ToolRecommendationStatus::Success) << r.failure.message.toStdString();
        EXPECT_EQ(r.results[0].tool.getId(), c.chosen);
        EXPECT_TRUE(r.results[0].alternatives.isEmpty());
    }

    // Milling the pilot hole: only cutters smaller than the pilot stay.
    ToolRecommendationResponse milling;
    milling.status = ToolRecommendationStatus::Success;
    RecommendedToolResult answer;
    // The first choice is as wide as the pilot hole, 2.5, and so cannot be used. It is repeated
    // among the alternatives and must be dropped there too; f1 is narrow enough, but its flute of
    // 3 is shorter than the depth of 5. That leaves f2, which moves up to first choice and is not
    // listed again as its own alternative.
    answer.tool = cutter("f25", 1, 2.5, 6);
    answer.alternatives = {answer.tool, cutter("f2", 1, 2, 6), cutter("f1", 1, 1, 6, {}, 3)};
    milling.results = {answer};
    Thread2DRecommendParams p = threadRequest();
    p.millingOpening = true;
    p.pilotDiameter = 2.5;
    p.machiningDepth = 5;
    ToolRecommendationResponse r =
        Thread2DToolStrategy::refineMillingOpeningRecommendation(milling, p);
    ASSERT_EQ(r.status, ToolRecommendationStatus::Success);
    EXPECT_EQ(r.results[0].tool.getId(), "f2");
    EXPECT_TRUE(r.results[0].alternatives.isEmpty());

    ToolRecommendationResponse failed;
    failed.status = ToolRecommendationStatus::NoMatchingTool;
    failed.failure.message = "kept";
    // A failed answer passes through with its status and message untouched.
    r = Thread2DToolStrategy::refineMillingOpeningRecommendation(failed, p);
    EXPECT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool);
    EXPECT_EQ(r.failure.message, "kept");

    // Now even f1, exactly 1 mm wide, is not smaller than the pilot, so a successful input turns
    // into NoMatchingTool.
    p.pilotDiameter = 1.0;
    r = Thread2DToolStrategy::refineMillingOpeningRecommendation(milling, p);
    EXPECT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool);
    EXPECT_EQ(r.failure.message, "No milling tool has flute length greater than machining depth "
                                 "and diameter less than pre-drill diameter.");
}

} // namespace
