// What the recommendation says of a cutter the user added (a long flat end
// on a shank the set-up offers no collet for): every sentence names the
// cutter and the limit it breaks, and every remedy it offers can be taken.
// The library's longest flute counts every cutter of it, the collet advice
// names only sizes the set-up offers, and the width rule says how wide the
// stage takes and which cutter is wider.

#include "tests/recommend/FrontEndRoad.h"

#include "model/CutterReachRule.h"
#include "recommend/ToolRecommendationAPI.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using frontendroad::FrontEndProject;
using frontendroad::RecommendFrontEndRoad;
using strategytest::cutter;
using strategytest::group;

class RecommendationNamesCutter : public RecommendFrontEndRoad
{
protected:
    // The shipped-like flat ends with their flutes, and the user's long one.
    void arrange(double userShank)
    {
        Tool mine = cutter("long8", 1, 8, userShank, {alu}, 55);
        mine.setToolName("Flat End 8 long");
        library.official({group(
            "g", "Flat", "",
            {cutter("f3", 1, 3.175, 3.175, {alu}, 9.52), cutter("f6", 1, 6, 6, {alu}, 19.05)})});
        library.user({group("u", "Custom Tools", "", {mine})});
        ToolFilter::invalidateInitialToolsCache();
    }
};

TEST_F(RecommendationNamesCutter, TheLongestFluteCountsTheUsersCutterAndSaysWhyItCannotServe)
{
    ProjectInfo& info = FrontEndProject::info();
    info.stModelInfo.modelHeight = 30.0f;
    info.stModelInfo.requiredCutDepth = 30.0f;
    const struct
    {
        const char* what;
        double shank;
        QList<int> collets;
        const char* says; // the answer's last line holds it
        const char* neverSays;
    } cases[] = {
        // The shank no offered collet holds: named with the sizes offered.
        {"an 8 mm shank",
         8.0,
         {1, 3},
         "\"Flat End 8 long\" reaches the depth with its 55 mm flute, "
         "but no collet offered holds its 8 mm shank",
         "the longest flute in the library, for any collet, is 19.05"},
        // A shank the set-up offers but the project lacks: the collet is named.
        {"a 4 mm shank", 4.0, {1, 3}, "A 4 mm collet would hold Flat End 8 long", "longest flute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        arrange(c.shank);
        info.vecClamDiameter = QVector<int>(c.collets.begin(), c.collets.end());
        const ToolRecommendationResponse r =
            ToolRecommendationAPI::recommend("Rough", "roughing", "");
        ASSERT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool)
            << r.failure.message.toStdString();
        EXPECT_TRUE(r.failure.message.contains(QString::fromUtf8(c.says)))
            << r.failure.message.toStdString();
        EXPECT_FALSE(r.failure.message.contains(QString::fromUtf8(c.neverSays)))
            << r.failure.message.toStdString();
    }

    // With no cutter that reaches anywhere, the longest is named.
    library.user({});
    ToolFilter::invalidateInitialToolsCache();
    const ToolRecommendationResponse none =
        ToolRecommendationAPI::recommend("Rough", "roughing", "");
    EXPECT_TRUE(none.failure.message.endsWith(
        "The cut depth is 30.0 mm; the longest flute in the library, for any collet, is 19.05 mm "
        "(\"name f6\"). Add a cutter that reaches the depth."))
        << none.failure.message.toStdString();
}

// The reach rule's refusal offers ticking a collet only where the set-up
// has that box to tick.
TEST(RecommendationNamesCutterRefusal, TheColletRemedyIsOneTheSetUpOffers)
{
    Tool mine;
    mine.setToolName("Flat End 8 long");
    mine.setFluteLength(55.0);
    const struct
    {
        double shank;
        bool tickable;
    } cases[] = {{8.0, false}, {6.0, true}, {6.35, true}, {5.0, false}, {3.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shank);
        mine.setHandleDiameter(c.shank);
        const QString why = cutterreach::refusal(mine, 10.0, {3.175});
        ASSERT_TRUE(why.startsWith("Shank does not fit a collet")) << why.toStdString();
        EXPECT_TRUE(
            why.contains("\"Flat End 8 long\" is " + QString::number(c.shank, 'g', 6) + " mm"))
            << why.toStdString();
        EXPECT_EQ(why.contains("tick a " + QString::number(c.shank, 'g', 6) + " mm Spindle"),
                  c.tickable)
            << why.toStdString();
        if (!c.tickable) {
            EXPECT_TRUE(why.contains("(3, 3.175, 4, 6, 6.35 mm)")) << why.toStdString();
        }
    }
}

// A 3D roughing whose narrowest corner takes less than the user's cutter:
// the width rule names its limit and the cutter past it.
TEST_F(RecommendationNamesCutter, TheWidthRuleNamesItsLimitAndTheCutter)
{
    arrange(6.0);
    library.official({});
    ToolFilter::invalidateInitialToolsCache();
    Feature3DRecommendParams request = featureRequest("3d_feature_roughing", 5);
    request.minCornerRadius = 2.0f;
    const ToolRecommendationResponse r = ToolRecommendationAPI::recommend3DFeature(request);
    ASSERT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool)
        << r.failure.message.toStdString();
    const QString reasons = r.failure.reasons.join("; ");
    EXPECT_TRUE(reasons.contains("Cutter is larger than the stage allows (the part's narrowest "
                                 "corner takes cutters up to 4.00 mm across; \"Flat End 8 long\" "
                                 "is 8 mm)"))
        << reasons.toStdString() << "\n"
        << r.failure.message.toStdString();
}

} // namespace
