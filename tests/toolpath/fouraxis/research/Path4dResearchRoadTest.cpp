// The Path4d research road: a 40 x 20 x 60 mm box made in code, planned
// along its long axis with axial and with rotary roughing, each under both
// layer connections, and written as the pose table, the two programs and
// the summary; the poses judged against the box and the stock, and the
// files compared between one thread and four.

#include "toolpath/fouraxis/research/Path4dResearchFiles.h"
#include "toolpath/fouraxis/research/Path4dResearchPlan.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"

#include "tests/support/TextFiles.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"

#include <QTemporaryDir>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace path4dResearchRoad {

namespace shapes = brenwick::test::fouraxis;
using brenwick::test::readWholeFile;
using brenwick::test::textLines;
using brenwick::test::coarse::CaughtReports;
using brenwick::test::coarse::meshOf;
using Path4d::PoseMotion;
using Path4d::ToolpathKind;
using Path4d::ToolPose;

// Half the section's diagonal: sqrt(20^2 + 10^2).
constexpr float kStockRadius = 22.36068f;

float sectionDistance(const glm::vec3& p)
{
    const float dx = std::fabs(p.x) - 20.0f, dy = std::fabs(p.y) - 10.0f;
    if (dx <= 0.0f && dy <= 0.0f)
        return std::max(dx, dy);
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
}

Path4d::RestPlannerParameters roadParameters(Path4d::RoughingStrategyKind roughing,
                                             Path4d::LayerConnectionStrategy connection)
{
    Path4d::RestPlannerParameters p;
    p.FinishingTool.tipDiameter = 2.0;
    p.RoughingTool.tipDiameter = 6.0;
    p.LayerHeight = 10.0f;
    p.AtomicSpacing = 0.5f;
    p.ToolTipRadius = p.ToolShankRadius = 1.0f;
    p.ToolLength = 15.0f;
    p.RetractDistance = 10.0f;
    p.RoughingToolRadius = 3.0f;
    p.RoughingStepover = 2.0f;
    // The rotary loops are offsets of the finishing tool centres (1.002 mm
    // off the part): 2.5 more leaves the 3 mm roughing tool about 0.5 mm of
    // stock, the axial roughing's allowance from the part.
    p.RoughingFinishAllowance = roughing == Path4d::RoughingStrategyKind::Axial ? 0.5f : 2.5f;
    p.RoughingSegmentSpacing = 1.0f;
    p.RoughingEnabled = true;
    p.RoughingStrategy = roughing;
    p.SliceDirection = {0, 0, 1};
    p.ConnectionStrategy = connection;
    return p;
}

struct WrittenPlan
{
    Path4d::RoughingPlanningResult result;
    std::string csv, roughing, finishing, summary;
};

// Lines that carry times or the thread count differ between runs.
std::string masked(const std::string& text)
{
    std::string out;
    for (const std::string& line : textLines(text))
        if (line.find("seconds") == std::string::npos &&
            line.find("OpenMP workers") == std::string::npos)
            out += line + "\n";
    return out;
}

WrittenPlan planAndWrite(const Path4d::RestPlannerParameters& p, int threads, const QString& folder)
{
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    CaughtReports quiet;
    WrittenPlan w;
    w.result = FourAxisResearch::Plan(
        Path4d::Planner(p), meshOf(shapes::boxTriangles({-20, -10, 0}, {20, 10, 60})), false);
    omp_set_num_threads(before);
    const std::string base = folder.toStdString() + "/plan";
    const Path4d::RestPlannerParameters& used = Path4d::Planner(p).Parameters();
    FourAxisResearch::WriteCsv(w.result, base + ".csv");
    FourAxisResearch::WriteGCode(w.result, used, base + "_roughing.nc", ToolpathKind::Roughing);
    FourAxisResearch::WriteGCode(w.result, used, base + "_finishing.nc", ToolpathKind::Finishing);
    FourAxisResearch::WriteSummary(w.result, used, base + "_summary.txt");
    w.csv = readWholeFile(base + ".csv");
    w.roughing = readWholeFile(base + "_roughing.nc");
    w.finishing = readWholeFile(base + "_finishing.nc");
    w.summary = readWholeFile(base + "_summary.txt");
    return w;
}

void judge(const WrittenPlan& w, bool axial)
{
    const auto& poses = w.result.Poses;
    ASSERT_GT(w.result.RoughingPoseCount, 0u);
    ASSERT_GT(w.result.FinishingPoseCount, 0u);
    // Roughing first, then finishing.
    for (std::size_t i = 0; i < poses.size(); ++i)
        ASSERT_EQ(poses[i].Kind,
                  i < w.result.RoughingPoseCount ? ToolpathKind::Roughing : ToolpathKind::Finishing)
            << i;

    std::size_t roughingCuts = 0;
    for (const ToolPose& pose : poses) {
        if (pose.Kind != ToolpathKind::Roughing || pose.Motion != PoseMotion::Cut)
            continue;
        ++roughingCuts;
        EXPECT_GT(sectionDistance(pose.ToolPosition), 0.0f);
        // The rotary loops start on the circle where the roughing tool just
        // touches the stock: 22.36068 + 3 + 0.002.
        const float limit = axial ? kStockRadius : kStockRadius + 3.002f;
        EXPECT_LE(std::hypot(pose.ToolPosition.x, pose.ToolPosition.y), limit + 1e-3f);
    }
    EXPECT_GT(roughingCuts, 0u);

    std::size_t onContour = 0;
    for (const ToolPose& pose : poses)
        if (pose.Kind == ToolpathKind::Finishing && pose.Motion == PoseMotion::Cut &&
            pose.EndpointConnection == 0) {
            ++onContour;
            EXPECT_NEAR(sectionDistance(pose.ContactPoint), 0.0f, 1e-4f);
        }
    EXPECT_GT(onContour, 0u);

    // Every finishing loop ends where it began: its last cut is back at its
    // first pose on the contour.
    std::vector<std::int32_t> slices;
    for (const auto& layer : w.result.Layers)
        slices.push_back(layer.Slice);
    std::size_t loops = 0;
    for (const std::int32_t slice : slices) {
        std::vector<const ToolPose*> group;
        for (const ToolPose& pose : poses)
            if (pose.Kind == ToolpathKind::Finishing && pose.Slice == slice)
                group.push_back(&pose);
        const auto firstCut = std::find_if(group.begin(), group.end(), [](const ToolPose* q) {
            return q->Motion == PoseMotion::Cut;
        });
        if (firstCut == group.end())
            continue;
        const auto lastCut = std::find_if(group.rbegin(), group.rend(), [](const ToolPose* q) {
            return q->Motion == PoseMotion::Cut;
        });
        const glm::vec3 end = (*lastCut)->ToolPosition;
        const float toFirst = glm::length(end - (*firstCut)->ToolPosition);
        const float toBefore = firstCut == group.begin()
                                   ? toFirst
                                   : glm::length(end - (*(firstCut - 1))->ToolPosition);
        EXPECT_LE(std::min(toFirst, toBefore), 1e-5f) << "slice " << slice;
        ++loops;
    }
    EXPECT_EQ(loops, slices.size());

    // The radial layers are marked in the roughing program alone.
    EXPECT_EQ(w.finishing.find(";@KSW|RADIAL_LAYER|"), std::string::npos);
    if (axial) {
        EXPECT_NE(w.roughing.find(";@KSW|RADIAL_LAYER|index=0|radius=22.36068"), std::string::npos);
    }
    EXPECT_NE(w.roughing.find(";@KSW|PATH|kind=roughing"), std::string::npos);
    EXPECT_NE(w.finishing.find(";@KSW|PATH|kind=finishing"), std::string::npos);
    EXPECT_EQ(textLines(w.csv).size(), poses.size() + 1);
    EXPECT_EQ(textLines(w.roughing).back(), "M30");
}

TEST(Path4dResearchRoad, BoxRoughedAndFinishedIntoFilesOnOneAndFourThreads)
{
    QTemporaryDir one, four;
    ASSERT_TRUE(one.isValid() && four.isValid());
    for (const auto roughing :
         {Path4d::RoughingStrategyKind::Axial, Path4d::RoughingStrategyKind::Rotary})
        for (const auto connection : {Path4d::LayerConnectionStrategy::Figure9EndpointTsp,
                                      Path4d::LayerConnectionStrategy::Path4dClosedContours}) {
            const bool axial = roughing == Path4d::RoughingStrategyKind::Axial;
            SCOPED_TRACE(std::string(axial ? "axial" : "rotary") + " roughing, strategy " +
                         std::to_string(int(connection)));
            const auto p = roadParameters(roughing, connection);
            const WrittenPlan single = planAndWrite(p, 1, one.path());
            judge(single, axial);
            const WrittenPlan many = planAndWrite(p, 4, four.path());
            EXPECT_EQ(single.csv, many.csv);
            EXPECT_EQ(masked(single.roughing), masked(many.roughing));
            EXPECT_EQ(masked(single.finishing), masked(many.finishing));
            EXPECT_EQ(masked(single.summary), masked(many.summary));
            EXPECT_EQ(single.result.LayerStatistics.size(), single.result.Layers.size());
        }
}

} // namespace path4dResearchRoad
