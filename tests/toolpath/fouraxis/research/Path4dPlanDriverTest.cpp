// The Path4d research plan's layers and driver: tool-offset and raw atoms
// of a prism, the slice direction and frame, the stock, the raw mode and
// the pose counts.

#include "geometry/MathConstants.h"
#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"
#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"
#include "toolpath/fouraxis/research/Path4dPlanSettings.h"
#include "toolpath/fouraxis/research/Path4dResearchPlan.h"
#include "toolpath/fouraxis/research/Path4dSliceAtoms.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"
#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace path4dDriverTest {

namespace shapes = brenwick::test::fouraxis;
using brenwick::test::coarse::CaughtReports;
using brenwick::test::coarse::meshOf;
using Path4d::RestPlannerParameters;
using Path4d::RoughingPlanningResult;
using Path4d::ToolpathKind;

// Distance from p (x, y) to the boundary of the rectangle |x| <= a, |y| <= b.
float rectangleDistance(const glm::vec3& p, float a, float b)
{
    const float dx = std::fabs(p.x) - a, dy = std::fabs(p.y) - b;
    if (dx <= 0.0f && dy <= 0.0f)
        return -std::min(-dx, -dy); // inside: negative
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
}

// The 40 x 20 prism centred on the axis, 60 long along planning Z.
shapes::Triangles prism40x20()
{
    return shapes::boxTriangles({-20, -10, 0}, {20, 10, 60});
}

TEST(Path4dSliceAtoms, ToolOffsetAtomsOfAPrismFaceTheRectangle)
{
    CoarsePath4d::RoughingPlannerParameters p;
    p.LayerHeight = 10.0f;
    p.ToolTipRadius = 1.0f;
    p.AtomicSpacing = 0.5f;
    const auto layers = FourAxisResearch::SliceToolOffsetAtoms(prism40x20(), p);
    ASSERT_EQ(layers.size(), 5u); // planes at 10 .. 50
    std::size_t beside = 0;
    for (const auto& layer : layers) {
        ASSERT_EQ(layer.Contours.size(), 1u) << layer.Slice;
        EXPECT_NEAR(layer.Height, 10.0f * float(layer.Slice + 1), 1e-4f);
        for (const auto& atom : layer.Contours[0]) {
            EXPECT_NEAR(rectangleDistance(atom.SurfacePoint, 20, 10), 0.0f, 1e-4f);
            EXPECT_NEAR(rectangleDistance(atom.Start, 20, 10), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::length(atom.Normal), 1.0f, 1e-5f);
            // Outward: the tool centre lies on the normal's side.
            EXPECT_GT(glm::dot(atom.Normal, atom.CentrePoint - atom.SurfacePoint), 0.0f);
            EXPECT_TRUE(atom.ReachIntervals.empty());
            EXPECT_FALSE(atom.Used);
            // Away from the rounded corners by more than one atom.
            const bool straight =
                (std::fabs(atom.CentrePoint.x) < 19.4f) != (std::fabs(atom.CentrePoint.y) < 9.4f);
            if (straight) {
                ++beside;
                EXPECT_NEAR(rectangleDistance(atom.CentrePoint, 20, 10), 1.002f, 1e-4f);
            }
        }
    }
    EXPECT_GT(beside, 5u * 100u);
}

TEST(Path4dSliceAtoms, ShortSlicesAreSkippedAndIndicesKept)
{
    CoarsePath4d::RoughingPlannerParameters p;
    p.ToolTipRadius = 1.0f;
    p.AtomicSpacing = 0.5f;
    // A closing repeat of the first point is dropped, not kept twice.
    const Path4d::SliceContour square{{-5, -5, 1}, {5, -5, 1}, {5, 5, 1}, {-5, 5, 1}, {-5, -5, 1}};
    Path4d::SlicedLayers slices;
    slices[0] = {{{0, 0, 0}, {1, 0, 0}, {1, 1e-9f, 0}}}; // too few points once cleaned
    slices[2] = {square};
    slices[5] = {square};
    const auto offset = CoarsePath4d::OffsetLayersFromSlices(slices, p);
    ASSERT_EQ(offset.size(), 2u);
    EXPECT_EQ(offset[0].Slice, 2);
    EXPECT_EQ(offset[1].Slice, 5);
    ASSERT_EQ(offset[0].Contours.size(), 1u);

    // Raw atoms: the zero-length closing edge gives no atom; the points
    // and normals of the tool centre stay zero.
    const auto raw = CoarsePath4d::UnoffsetLayersFromSlices(slices);
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[1].Slice, 2);
    ASSERT_EQ(raw[1].Contours[0].size(), 4u);
    for (const auto& atom : raw[1].Contours[0]) {
        EXPECT_EQ(atom.CentrePoint, glm::vec3(0.0f));
        EXPECT_EQ(atom.Normal, glm::vec3(0.0f));
        EXPECT_EQ(atom.SurfacePoint, 0.5f * (atom.Start + atom.End));
    }
    const auto sliced = FourAxisResearch::SliceRawAtoms(prism40x20(), 20.0f, 0.0f);
    ASSERT_EQ(sliced.size(), 2u);
    EXPECT_FLOAT_EQ(sliced[1].Height, 40.0f);
}

RestPlannerParameters driverParameters()
{
    RestPlannerParameters p;
    p.LayerHeight = 5.0f;
    p.AtomicSpacing = 1.0f;
    p.ToolTipRadius = p.ToolShankRadius = 1.0f;
    p.ToolLength = 30.0f;
    p.RoughingToolRadius = 3.0f;
    p.RoughingStepover = 2.0f;
    p.RoughingFinishAllowance = 0.5f;
    p.RoughingStrategy = Path4d::RoughingStrategyKind::Axial;
    p.RoughingEnabled = false;
    return p;
}

TEST(Path4dPlanDriver, FrameFollowsTheSliceDirection)
{
    CaughtReports reports;
    const auto mesh = meshOf(shapes::boxTriangles({0, 0, 0}, {30, 40, 10}));
    RestPlannerParameters p = driverParameters();
    p.SliceDirection = {0, 0, -1};
    const RoughingPlanningResult turned = FourAxisResearch::Plan(Path4d::Planner(p), mesh, true);
    // The half turn about x: y and z change sign.
    const glm::mat3& r = turned.Frame.rotation;
    for (const glm::vec3& v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
        const glm::vec3 w = r * v;
        EXPECT_NEAR(w.x, v.x, 1e-6f);
        EXPECT_NEAR(w.y, -v.y, 1e-6f);
        EXPECT_NEAR(w.z, -v.z, 1e-6f);
    }
    EXPECT_EQ(turned.SelectedRotationAxis, glm::vec3(0, 0, -1));
    // Centred on the axis with its lowest point at 0; the stock holds the
    // 30 x 40 section: half its diagonal.
    EXPECT_NEAR(turned.Frame.translation.x, -15.0f, 1e-4f);
    EXPECT_NEAR(turned.Frame.translation.y, 20.0f, 1e-4f);
    EXPECT_NEAR(turned.Frame.translation.z, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(turned.CylinderStockRadius, 25.0f);
    EXPECT_FLOAT_EQ(turned.CylinderStockCutterRadius, 25.002f + 3.0f);

    p.SliceDirection = {0, 0, 1};
    p.CylinderStockRadius = 31.0f;
    const RoughingPlanningResult straight = FourAxisResearch::Plan(Path4d::Planner(p), mesh, true);
    EXPECT_EQ(straight.Frame.rotation, glm::mat3(1.0f));
    EXPECT_FLOAT_EQ(straight.CylinderStockRadius, 31.0f);

    // One candidate: the first of the golden-angle spiral.
    p.OptimizeOrientation = true;
    p.OrientationCandidateCount = 1;
    const RoughingPlanningResult one = FourAxisResearch::Plan(Path4d::Planner(p), mesh, true);
    EXPECT_NEAR(one.SelectedRotationAxis.x, 0.8660254f, 1e-6f);
    EXPECT_NEAR(one.SelectedRotationAxis.y, 0.0f, 1e-6f);
    EXPECT_NEAR(one.SelectedRotationAxis.z, 0.5f, 1e-6f);
    EXPECT_NEAR(glm::length(one.Frame.rotation * one.SelectedRotationAxis - glm::vec3(0, 0, 1)),
                0.0f, 1e-5f);
}

TEST(Path4dPlanDriver, TheCylindersAxisCandidateWins)
{
    CaughtReports reports;
    constexpr int kCandidates = 12;
    constexpr int kAxis = 7;
    const float z = (float(kAxis) + 0.5f) / float(kCandidates);
    const float r = std::sqrt(1.0f - z * z);
    const float phi = float(kAxis) * 2.39996314f;
    const glm::vec3 axis(r * std::cos(phi), r * std::sin(phi), z);
    // A closed cylinder 100 long, radius 10, turned from x onto the axis.
    brenwick::test::ShaftShape shape;
    shape.sections = {{100.0f, 10.0f}};
    shape.facets = 96;
    const glm::mat3 turn = FourAxisContours::RotationBetweenDirections(glm::vec3(1, 0, 0), axis);
    shapes::Triangles triangles = shapes::shaftTriangles(shape);
    for (auto& t : triangles)
        t = {turn * t.v0, turn * t.v1, turn * t.v2};

    RestPlannerParameters p = driverParameters();
    p.OptimizeOrientation = true;
    p.OrientationCandidateCount = kCandidates;
    const RoughingPlanningResult result =
        FourAxisResearch::Plan(Path4d::Planner(p), meshOf(triangles), true);
    EXPECT_NEAR(glm::length(result.SelectedRotationAxis - axis), 0.0f, 1e-5f);
}

TEST(Path4dPlanDriver, RawModeAndPoseCountsByKind)
{
    CaughtReports reports;
    const auto mesh = meshOf(shapes::boxTriangles({-5, -3, 0}, {5, 3, 10}));
    RestPlannerParameters p = driverParameters();
    // Raw atoms: no finishing stage at all, roughing only.
    p.RoughingEnabled = true;
    const RoughingPlanningResult raw = FourAxisResearch::Plan(Path4d::Planner(p), mesh, true);
    ASSERT_FALSE(raw.Layers.empty());
    EXPECT_EQ(raw.FinishingPoseCount, 0u);
    EXPECT_GT(raw.RoughingPoseCount, 0u);
    EXPECT_EQ(reports.startingWith("Layer "), "");
    for (const auto& row : raw.LayerStatistics)
        EXPECT_EQ(row.atomic_segments, 0u);
    for (const auto& layer : raw.Layers)
        for (const auto& contour : layer.Contours)
            for (const auto& atom : contour)
                EXPECT_EQ(atom.CentrePoint, glm::vec3(0.0f));

    // Finishing with roughing: roughing poses first, counted by kind.
    const RoughingPlanningResult both = FourAxisResearch::Plan(Path4d::Planner(p), mesh, false);
    ASSERT_GT(both.FinishingPoseCount, 0u);
    ASSERT_GT(both.RoughingPoseCount, 0u);
    EXPECT_EQ(both.FinishingPoseCount + both.RoughingPoseCount, both.Poses.size());
    const auto firstFinishing =
        std::find_if(both.Poses.begin(), both.Poses.end(),
                     [](const auto& pose) { return pose.Kind == ToolpathKind::Finishing; });
    EXPECT_EQ(std::size_t(firstFinishing - both.Poses.begin()), both.RoughingPoseCount);
    EXPECT_NE(reports.startingWith("Layer 1/"), "");
    EXPECT_NE(reports.startingWith("Building radial roughing safety envelope at 5 mm..."), "");

    // Without roughing the counts and times of the roughing stay zero.
    p.RoughingEnabled = false;
    const RoughingPlanningResult unroughed =
        FourAxisResearch::Plan(Path4d::Planner(p), mesh, false);
    EXPECT_EQ(unroughed.RoughingPoseCount, 0u);
    EXPECT_EQ(unroughed.RoughingRadialLayerCount, 0u);
    EXPECT_EQ(unroughed.RoughingGenerationSeconds, 0.0);
    EXPECT_EQ(unroughed.FinishingPoseCount, unroughed.Poses.size());
    EXPECT_GT(unroughed.CylinderStockRadius, 0.0f);

    try {
        FourAxisResearch::Plan(Path4d::Planner(p), FourAxisContours::TriangleMesh{}, false);
        ADD_FAILURE() << "planned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Mesh slicing produced no valid contours");
    }
}

} // namespace path4dDriverTest
