// The cutter editor's rules without widgets: the step-over coupling, the
// entry a material row edits, and the values a cutter may be stored with.
#include "library/CutterEditRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace cuttereditrulestest {

using namespace CutterEditRules;

// Checks the plain functions behind the editor with values built in code, so no dialog, cache or
// file is involved. The three tests are independent: one converts step-over between percent and
// millimetres, one looks up the cutting-data entry a material row edits, and one decides whether a
// whole cutter may be stored.
TEST(CutterEditorRules, StepOverFollowsEachTypesBaseDiameter)
{
    struct Case
    {
        int type;
        double percent;
        const char* mm;
    };
    // Diameter 3.175, tip 1.0, corner radius 0.25.
    for (const Case& c : {Case{1, 60.0, "1.905"}, Case{0, 60.0, "1.905"}, Case{3, 60.0, "0.600"},
                          Case{7, 60.0, "0.300"}, Case{2, 0.0, "0.000"}}) {
        // Types 0 and 1 use the diameter (3.175 x 60% = 1.905), type 3 the tip (1.0 x 60% = 0.600)
        // and type 7 twice the corner radius (0.5 x 60% = 0.300). Type 2 at 0% gives 0 whatever
        // its base.
        const double base = stepOverBaseDiameter(c.type, 3.175, 1.0, 0.25);
        EXPECT_EQ(fixedThree(stepOverMmFromPercent(base, c.percent)), c.mm) << c.type;
    }
    const std::optional<double> percent = stepOverPercentFromMm(3.175, 1.905);
    ASSERT_TRUE(percent);
    EXPECT_EQ(fixedThree(*percent), "60.000");
    // A base of 0 (an engraving cutter without a tip) changes nothing.
    EXPECT_FALSE(stepOverPercentFromMm(stepOverBaseDiameter(3, 6.0, 0.0, 0.0), 1.0));
    EXPECT_FALSE(stepOverPercentFromMm(-1.0, 1.0));
}

TEST(CutterEditorRules, RowsFindTheirEntryByMaterialIdAndByNameOnlyWithoutOne)
{
    ToolProperties oakA, oakB, legacy;
    oakA.materialId = "a";
    oakA.materialSubcategoryName = "Oak";
    oakB.materialId = "b";
    oakB.materialSubcategoryName = "Oak";
    oakB.deleted = true;
    legacy.materialSubcategoryName = "Pine";
    const QList<ToolProperties> entries{oakA, oakB, legacy};
    EXPECT_EQ(entryIndexFor(entries, "a", "Oak", false), 0);
    EXPECT_EQ(entryIndexFor(entries, "b", "Oak", false), 1);
    // The last argument leaves out deleted entries: b is found at 1 above but not here.
    EXPECT_EQ(entryIndexFor(entries, "b", "Oak", true), -1);
    EXPECT_EQ(entryIndexFor(entries, "p", "Pine", true), 2);
    // Both Oak entries carry ids, so an unknown id does not fall back to the shared name.
    EXPECT_EQ(entryIndexFor(entries, "c", "Oak", false), -1);
    EXPECT_EQ(entryIndexFor(entries, "", "Oak", false), -1);
}

TEST(CutterEditorRules, NegativeValuesAndNonPositiveDiametersAreRefused)
{
    Tool good;
    good.setDiameter(6.0);
    good.setHandleDiameter(6.0);
    ToolProperties entry;
    entry.spindleSpeed = 18000;
    good.setToolProperties({entry});
    // The unchanged cutter passes, so each refusal below comes from its one change.
    EXPECT_TRUE(valuesAcceptable(good));

    // Every ordering comparison with NaN is false, so a plain test for values below 0 would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<const char*, std::function<void(Tool&)>>> bad{
        {"zero diameter", [](Tool& t) { t.setDiameter(0.0); }},
        {"negative shank", [](Tool& t) { t.setHandleDiameter(-6.0); }},
        {"negative angle", [](Tool& t) { t.setAngle(-1.0); }},
        {"not a number", [nan](Tool& t) { t.setFluteLength(nan); }},
        {"negative feed", [](Tool& t) { t.setFeedrate(-1); }},
        {"negative entry step-down",
         [](Tool& t) {
             // The list is a copy and counts only once it is set back.
             QList<ToolProperties> entries = t.getToolProperties();
             entries[0].stepDown = -0.5;
             t.setToolProperties(entries);
         }},
    };
    for (const auto& [what, change] : bad) {
        Tool tool = good;
        change(tool);
        EXPECT_FALSE(valuesAcceptable(tool)) << what;
    }
    // A disabled entry is not stored, so its values do not count.
    Tool disabled = good;
    ToolProperties gone;
    gone.deleted = true;
    gone.feedRate = -5;
    disabled.setToolProperties({entry, gone});
    EXPECT_TRUE(valuesAcceptable(disabled));
}

} // namespace cuttereditrulestest
