// The Path4d research plan's Figure 9 tour on a 40 x 20 x 60 mm box at
// the atomic spacings a user picks: every layer is finished, every loop
// closes, and no move of the tool's centre passes through the box.

#include "toolpath/fouraxis/research/Path4dResearchPlan.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace researchTourSpacing {

namespace shapes = brenwick::test::fouraxis;
using brenwick::test::coarse::CaughtReports;
using brenwick::test::coarse::meshOf;
using Path4d::PoseMotion;
using Path4d::ToolpathKind;
using Path4d::ToolPose;

// Signed distance from the box's section, negative inside.
float distanceFromBox(const glm::vec3& p)
{
    const float dx = std::fabs(p.x) - 20.0f, dy = std::fabs(p.y) - 10.0f;
    if (dx <= 0.0f && dy <= 0.0f)
        return std::max(dx, dy);
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
}

Path4d::RestPlannerParameters finishingOnly(float spacing)
{
    Path4d::RestPlannerParameters p;
    p.FinishingTool.tipDiameter = 2.0;
    p.LayerHeight = 10.0f;
    p.AtomicSpacing = spacing;
    p.ToolTipRadius = p.ToolShankRadius = 1.0f;
    p.ToolLength = 15.0f;
    p.RetractDistance = 10.0f;
    p.RoughingEnabled = false;
    p.SliceDirection = {0, 0, 1};
    p.ConnectionStrategy = Path4d::LayerConnectionStrategy::Figure9EndpointTsp;
    return p;
}

TEST(ResearchTourSpacing, EveryLayerOfTheBoxIsToured)
{
    for (const float spacing : {0.5f, 1.0f}) {
        SCOPED_TRACE("atomic spacing " + std::to_string(spacing));
        CaughtReports quiet;
        Path4d::RoughingPlanningResult result;
        ASSERT_NO_THROW(result = FourAxisResearch::Plan(
                            Path4d::Planner(finishingOnly(spacing)),
                            meshOf(shapes::boxTriangles({-20, -10, 0}, {20, 10, 60})), false));
        ASSERT_FALSE(result.Layers.empty());
        for (const auto& layer : result.Layers) {
            std::vector<const ToolPose*> loop;
            for (const ToolPose& pose : result.Poses)
                if (pose.Kind == ToolpathKind::Finishing && pose.Slice == layer.Slice)
                    loop.push_back(&pose);
            ASSERT_GE(loop.size(), 2u) << "slice " << layer.Slice;
            // The loop's last cut is back where its cutting began (the
            // transfers between slices follow it).
            const auto firstCut = std::find_if(loop.begin(), loop.end(), [](const ToolPose* q) {
                return q->Motion == PoseMotion::Cut;
            });
            const auto lastCut = std::find_if(loop.rbegin(), loop.rend(), [](const ToolPose* q) {
                return q->Motion == PoseMotion::Cut;
            });
            ASSERT_NE(firstCut, loop.end());
            const glm::vec3 end = (*lastCut)->ToolPosition;
            float closing = glm::length(end - (*firstCut)->ToolPosition);
            if (firstCut != loop.begin())
                closing = std::min(closing, glm::length(end - (*(firstCut - 1))->ToolPosition));
            EXPECT_LE(closing, 1e-5f) << "slice " << layer.Slice;
            // The tool's centre stays off the part along every move, a
            // transfer's as much as a cut's (a chord round a corner comes a
            // little nearer than the tip radius); samples every 0.1 mm.
            for (std::size_t k = 1; k < loop.size(); ++k) {
                const glm::vec3 a = loop[k - 1]->ToolPosition, b = loop[k]->ToolPosition;
                const int steps = std::max(1, int(std::ceil(glm::length(b - a) / 0.1f)));
                float nearest = distanceFromBox(a);
                for (int s = 1; s <= steps; ++s)
                    nearest = std::min(nearest, distanceFromBox(a + (b - a) * (float(s) / steps)));
                ASSERT_GT(nearest, 0.5f)
                    << "slice " << layer.Slice << ", move into pose " << k << " of " << loop.size();
            }
        }
    }
}

} // namespace researchTourSpacing
