// The single-layer preview of axial roughing: one pass per field column at
// the lowest clear radius of each slice.

#include "toolpath/fouraxis/roughing/RadialCoverage.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using CoarsePath4d::RoughingLayer;

// Slices of a cylinder of radius 5 from z = 0 to 10, every step.
std::vector<RoughingLayer> previewSlices(float first, float step, float last)
{
    std::vector<RoughingLayer> layers;
    int index = 0;
    for (float z = first; z <= last + 1e-4f; z += step) {
        RoughingLayer layer;
        layer.Slice = 10 + index++;
        layer.Height = z;
        layer.Contours.emplace_back();
        for (int i = 0; i < 90; ++i) {
            const float a0 = float(i) * Math::kTwoPiF / 90.0f,
                        a1 = float(i + 1) * Math::kTwoPiF / 90.0f;
            CoarsePath4d::AtomicSegment s;
            s.Start = glm::vec3(5 * std::cos(a0), 5 * std::sin(a0), z);
            s.End = glm::vec3(5 * std::cos(a1), 5 * std::sin(a1), z);
            layer.Contours.back().push_back(s);
        }
        layers.push_back(layer);
    }
    return layers;
}

CoarsePath4d::RoughingPlannerParameters previewParameters()
{
    CoarsePath4d::RoughingPlannerParameters p;
    p.ToolTipRadius = p.ToolShankRadius = p.RoughingToolRadius = 1.0f;
    p.LayerHeight = 1.0f;
    p.RoughingSegmentSpacing = 0.75f;
    p.RoughingFinishAllowance = 0.3f;
    p.GeometryTolerance = 0.0001f;
    p.AxialRoughingSingleLayer = true;
    return p;
}

TEST(SurfacePreview, OnePassPerColumnAtTheLowestClearRadius)
{
    const auto p = previewParameters();
    const auto collision = previewSlices(0.0f, 0.5f, 10.0f);
    const auto one =
        CoarsePath4d::PlanRadialCoverage({previewSlices(5.0f, 1.0f, 5.0f)}, collision, {}, p, 8.0f);
    const int columns = one.OuterAngleSamples;
    EXPECT_EQ(columns, CoarsePath4d::ComputeRadialCoverageSizes(p, 8.0f).FieldSamples);
    EXPECT_EQ(one.InnerAngleSamples, columns);
    EXPECT_EQ(one.RadialLayerCount, 1u);
    EXPECT_EQ(one.MillingSpacing, 0.5f);
    ASSERT_EQ(one.Components.size(), std::size_t(columns));
    EXPECT_EQ(one.CoveredCells, std::uint64_t(columns));
    for (const auto& pass : one.Components) {
        ASSERT_EQ(pass.size(), 1u);
        const float r = std::hypot(pass[0].ToolPosition.x, pass[0].ToolPosition.y);
        // Just outside the part plus allowance and tolerance.
        EXPECT_GT(r, 5.3001f);
        EXPECT_LT(r, 5.3101f);
        EXPECT_EQ(pass[0].OffsetLevel, 0);
    }

    const auto rows = previewSlices(1.0f, 1.0f, 9.0f);
    const auto many = CoarsePath4d::PlanRadialCoverage(rows, collision, {}, p, 8.0f);
    EXPECT_EQ(many.CoveredCells, std::uint64_t(columns) * 9u);
    // Column 0 runs up from the first slice, column 1 down from the last.
    EXPECT_EQ(many.Components[0].front().Slice, 10);
    EXPECT_EQ(many.Components[0].back().Slice, 18);
    EXPECT_EQ(many.Components[1].front().Slice, 18);
    EXPECT_EQ(many.Components[1].back().Slice, 10);
    for (const auto& pass : many.Components)
        for (const auto& pose : pass)
            EXPECT_GT(std::hypot(pose.ToolPosition.x, pose.ToolPosition.y), 5.3f);

    // Away from every collision slice only the allowance and tolerance
    // hold the tool off the axis.
    const auto far = CoarsePath4d::PlanRadialCoverage({previewSlices(30.0f, 1.0f, 30.0f)},
                                                      collision, {}, p, 8.0f);
    const float r =
        std::hypot(far.Components[0][0].ToolPosition.x, far.Components[0][0].ToolPosition.y);
    EXPECT_GT(r, 0.3001f);
    EXPECT_LE(r, 0.3002f);
}

TEST(SurfacePreview, AToleranceBelowMinusTheMarginFailsThePlan)
{
    // The safe radius then lies on the part's largest radius (the stock is
    // inside it) and no longer clears it.
    auto p = previewParameters();
    p.GeometryTolerance = -0.001f;
    try {
        CoarsePath4d::PlanRadialCoverage(previewSlices(1.0f, 1.0f, 3.0f),
                                         previewSlices(0.0f, 0.5f, 10.0f), {}, p, 1.0f);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Surface preview requires stock clearance for the cutter envelope");
    }
}

} // namespace
