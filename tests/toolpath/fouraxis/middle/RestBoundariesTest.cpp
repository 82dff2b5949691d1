// The middle tool's rest boundaries on loops made in code: a loop every ray
// from the axis meets once leaves no rest, the C-profile's outline about an
// axis inside its opening leaves the shadow of its walls, the planning input
// built from boundary A, the stock radius, and the refusals, the lowest
// failing layer's at any thread count.

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/middle/MiddleRestBoundaries.h"
#include "toolpath/fouraxis/middle/MiddleStageMessages.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace FourAxisContours;

// A layer whose closed path runs through the points at height z, the tool
// pointing away from the axis.
MdsLayer loopLayer(std::int32_t index, const std::vector<glm::vec2>& points, float z)
{
    MdsLayer layer;
    layer.layerIndex = index;
    layer.height = z;
    for (std::size_t k = 0; k <= points.size(); ++k) {
        const glm::vec2 p = points[k % points.size()];
        PipelinePose pose;
        pose.position = glm::vec3(p, z);
        pose.toolDirection = glm::vec3(p.x == 0 && p.y == 0 ? glm::vec2(1, 0) : p, 0.0f);
        layer.path.push_back(pose);
    }
    return layer;
}

const std::vector<glm::vec2> kSquare{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
// Open towards +x round the origin: the walls shadow the opening's sides.
const std::vector<glm::vec2> kC{{-10, -15}, {10, -15}, {10, -10}, {-5, -10},
                                {-5, 10},   {10, 10},  {10, 15},  {-10, 15}};

SlicedContours slicesFor(const std::vector<std::pair<std::int32_t, std::vector<glm::vec2>>>& layers)
{
    SlicedContours slices;
    slices.direction = {1, 0, 0};
    for (const auto& [index, points] : layers) {
        std::vector<glm::vec3> contour;
        for (const glm::vec2& p : points)
            contour.emplace_back(p, 0.0f);
        slices.layers[index].push_back(contour);
    }
    return slices;
}

MiddleStageSettings restSettings()
{
    MiddleStageSettings s;
    s.middleTool.tipDiameter = 2.0;
    s.stockRadius = 30.0f;
    return s;
}

std::string errorOf(const MdsLayerSet& a, const SlicedContours& slices)
{
    try {
        Path4d::BuildMiddleRestBoundaries(a, slices, PlanningFrame{}, {}, restSettings());
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(RestBoundaries, ALoopSeenOnceFromTheAxisLeavesNoRestAndAnOverhangDoes)
{
    MdsLayerSet a;
    a.layers = {loopLayer(3, kSquare, 1.0f), loopLayer(4, kC, 2.0f)};
    const Path4d::MiddleRestBoundaries r = Path4d::BuildMiddleRestBoundaries(
        a, slicesFor({{3, kSquare}, {4, kC}}), PlanningFrame{}, {}, restSettings());
    ASSERT_EQ(r.restPaths.count(3), 1u);
    EXPECT_TRUE(r.restPaths.at(3).empty());
    // The rest of the C: the parts of the opening hidden behind its walls.
    double area = 0.0;
    for (const auto& path : r.restPaths.at(4))
        area += std::fabs(Clipper2Lib::Area(path));
    EXPECT_GT(area, 0.05);
    EXPECT_LT(area, 15.0 * 20.0);
    EXPECT_EQ(r.restLayers, (std::unordered_set<std::int32_t>{4}));
    for (const auto& path : r.restPaths.at(4))
        for (const auto& p : path) {
            // Inside the opening, never in the material.
            EXPECT_GE(p.x, -5.0 - 1e-6);
            EXPECT_LE(std::fabs(p.y), 10.0 + 1e-6);
        }
}

TEST(RestBoundaries, ThePlanningInputFollowsBoundaryAInThePlanningFrame)
{
    MdsLayer shortPath = loopLayer(5, {{1, 1}, {2, 2}}, 0.0f);
    shortPath.path.resize(2); // fewer than 3 poses: no entry
    // Model x -> planning z.
    const PlanningFrame frame = brenwick::test::fouraxis::rotaryAxisFrame();
    MdsLayerSet model;
    MdsLayer layer;
    layer.layerIndex = 2;
    for (const glm::vec2& p : kSquare) {
        PipelinePose pose;
        pose.position = {7.5f, p.x, p.y}; // planning (p.x, p.y, 7.5)
        pose.toolDirection = {0.0f, 2.0f * p.x, 2.0f * p.y};
        layer.path.push_back(pose);
    }
    layer.path.push_back(layer.path.front());
    model.layers = {layer, shortPath};
    SlicedContours slices;
    slices.direction = {1, 0, 0};
    slices.layers[2] = {{{7.5f, -10, -10},
                         {7.5f, 10, -10},
                         {7.5f, 10, 10},
                         {7.5f, -10, 10},
                         {7.5f, -10, 10.0000001f}},
                        {{7.5f, 0, 0}}};
    FourAxisMesh mesh;
    mesh.vertices = {{0, 40, 0}, {0, 0, -5}};
    MiddleStageSettings settings = restSettings();
    settings.stockRadius = 0.0f;
    settings.stockMargin = 2.0f;
    const Path4d::MiddleRestBoundaries r =
        Path4d::BuildMiddleRestBoundaries(model, slices, frame, mesh, settings);
    const Path4d::RoughingPlanningResult& in = r.planningInput;
    ASSERT_EQ(in.Layers.size(), 1u);
    EXPECT_EQ(in.Layers[0].Slice, 2);
    EXPECT_FLOAT_EQ(in.Layers[0].Height, 7.5f);
    // One contour: the four edges, the sliver and the one-point contour left out.
    ASSERT_EQ(in.Layers[0].Contours.size(), 1u);
    EXPECT_EQ(in.Layers[0].Contours[0].size(), 4u);
    EXPECT_EQ(in.Layers[0].Contours[0][0].Start, glm::vec3(-10, -10, 7.5f));
    EXPECT_EQ(in.Layers[0].Contours[0][3].End, glm::vec3(-10, -10, 7.5f));
    ASSERT_EQ(in.Poses.size(), 5u);
    EXPECT_EQ(in.Poses[1].ToolPosition, glm::vec3(10, -10, 7.5f));
    EXPECT_NEAR(glm::length(in.Poses[1].ToolDirection), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(in.Poses[1].Angle, std::atan2(-1.0f, 1.0f));
    EXPECT_EQ(in.Poses[1].Kind, Path4d::ToolpathKind::Finishing);
    EXPECT_EQ(in.SelectedRotationAxis, glm::vec3(1, 0, 0));
    // The farthest vertex (40 from the axis) plus the margin, then the cutter.
    EXPECT_FLOAT_EQ(in.CylinderStockRadius, 42.0f);
    EXPECT_FLOAT_EQ(in.CylinderStockCutterRadius, 42.0f + 1.0f + 0.002f);
    EXPECT_TRUE(r.restLayers.empty());

    // A positive stock radius is used as it is.
    settings.stockRadius = 30.0f;
    EXPECT_FLOAT_EQ(Path4d::BuildMiddleRestBoundaries(model, slices, frame, mesh, settings)
                        .planningInput.CylinderStockRadius,
                    30.0f);
}

TEST(RestBoundaries, EachRefusalNamesItsLayer)
{
    using namespace Path4d::MiddleStageMessages;
    MdsLayerSet none;
    EXPECT_EQ(errorOf(none, {}), NoUsableLayer);
    MdsLayerSet shortPaths;
    shortPaths.layers = {loopLayer(1, {{1, 1}}, 0.0f)}; // two poses
    EXPECT_EQ(errorOf(shortPaths, slicesFor({{1, kSquare}})), NoUsableLayer);

    MdsLayerSet square;
    square.layers = {loopLayer(6, kSquare, 2.5f)};
    EXPECT_EQ(errorOf(square, slicesFor({{5, kSquare}})),
              fmt::format(MissingSliceContour, 6, 2.5f));
    EXPECT_EQ(errorOf(square, slicesFor({{5, kSquare}})),
              "The middle tool's MDS has no matching slice outer contour at layer 6, MDS height "
              "2.5 mm");

    // Poses on one spot give one loop point; collinear ones enclose nothing.
    MdsLayerSet spot;
    spot.layers = {loopLayer(7, {{3, 3}, {3, 3}, {3, 3}}, 0.0f)};
    EXPECT_EQ(errorOf(spot, slicesFor({{7, kSquare}})), fmt::format(NoClosedContour, 7));
    MdsLayerSet line;
    line.layers = {loopLayer(8, {{1, 1}, {2, 2}, {3, 3}}, 0.0f)};
    EXPECT_EQ(errorOf(line, slicesFor({{8, kSquare}})), fmt::format(NoMaterialRegion, 8));
}

// Two failing layers among good ones: the lower one's error at 1 and 4
// threads; the result of good layers does not depend on the thread count.
TEST(RestBoundaries, TheLowestFailingLayerIsReportedAtEveryThreadCount)
{
    MdsLayerSet a;
    std::vector<std::pair<std::int32_t, std::vector<glm::vec2>>> contours;
    for (std::int32_t i = 0; i < 24; ++i) {
        const bool bad = i == 9 || i == 17;
        a.layers.push_back(
            loopLayer(i, bad ? std::vector<glm::vec2>{{1, 1}, {2, 2}, {3, 3}} : kC, float(i)));
        contours.emplace_back(i, kC);
    }
    const SlicedContours slices = slicesFor(contours);
    const int threads = omp_get_max_threads();
    for (const int n : {1, 4}) {
        omp_set_num_threads(n);
        EXPECT_EQ(errorOf(a, slices), fmt::format(Path4d::MiddleStageMessages::NoMaterialRegion, 9))
            << n;
    }
    a.layers[9] = loopLayer(9, kC, 9.0f);
    a.layers[17] = loopLayer(17, kSquare, 17.0f);
    omp_set_num_threads(1);
    const Path4d::MiddleRestBoundaries one =
        Path4d::BuildMiddleRestBoundaries(a, slices, PlanningFrame{}, {}, restSettings());
    omp_set_num_threads(4);
    const Path4d::MiddleRestBoundaries four =
        Path4d::BuildMiddleRestBoundaries(a, slices, PlanningFrame{}, {}, restSettings());
    omp_set_num_threads(threads);
    EXPECT_EQ(one.restLayers, four.restLayers);
    EXPECT_EQ(one.restLayers.size(), 23u);
    for (const auto& [layer, paths] : one.restPaths)
        EXPECT_EQ(paths, four.restPaths.at(layer)) << layer;
}

} // namespace
