// The rest planner's road over two turned-into-the-planning-frame parts, as
// the middle stage drives it: slices and their closed finishing loops (tool
// centres one tool radius off each slice), the rest slices by the radial
// envelope, the middle offsets, the selection, the rest intersections and the
// stage-4 regions. The poses judged safe are checked against the mesh's own
// cross-section, not through the code under test.

#include "geometry/clipper2/Clipper2.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/OpenPieceLayers.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceData.h"
#include "toolpath/fouraxis/rest/MiddleToolThreeSliceRest.h"
#include "toolpath/fouraxis/rest/RestPlanner.h"
#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "toolpath/fouraxis/roughing/RestRegions.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>
#include <vector>

namespace {

namespace road = brenwick::test::fouraxis;
using Path4d::PoseMotion;
using Path4d::RoughingLayer;
using Path4d::RoughingPlanningResult;
using Path4d::ToolpathKind;
using Path4d::ToolPose;

// The same radius and length go to the planner, the selection, the intersections and the checks
// below. A value changed in one place only would judge the poses for another tool.
constexpr float kToolRadius = 1.0f;
constexpr float kToolLength = 10.0f;
constexpr float kStockRadius = 20.0f;

// Rotates each vertex and then shifts it. RoadRun hands the same frame to the planner, so mesh,
// slices and poses share one set of coordinates.
road::Triangles inPlanning(const road::Triangles& model)
{
    const PlanningFrame frame = road::rotaryAxisFrame();
    road::Triangles out;
    for (const auto& t : model)
        out.push_back({frame.rotation * t.v0 + frame.translation,
                       frame.rotation * t.v1 + frame.translation,
                       frame.rotation * t.v2 + frame.translation});
    return out;
}

std::vector<RoughingLayer> slicesOf(const road::Triangles& planning, float layerHeight)
{
    Path4d::SliceSettings settings;
    settings.LayerHeight = layerHeight;
    return road::openPieceLayers(Path4d::SliceTrianglesByLayer(settings, planning));
}

// Takes only the start of each segment. Clipper closes a path from its last point to its first by
// itself, so the final end point need not be added.
Clipper2Lib::PathsD contoursOf(const RoughingLayer& layer)
{
    Clipper2Lib::PathsD paths;
    for (const auto& contour : layer.Contours) {
        Clipper2Lib::PathD path;
        for (const auto& s : contour)
            path.emplace_back(double(s.Start.x), double(s.Start.y));
        paths.push_back(path);
    }
    return paths;
}

// The finishing loop as the middle stage gives it: the slice grown by the
// tool radius, every 0.5 mm, the tool along the outward normal, closed.
std::vector<ToolPose> finishingLoopOf(const RoughingLayer& layer)
{
    // The last argument keeps six decimals. Clipper's default of two would move points by up to
    // 0.005 mm, more than the 0.0021 mm of slack allowed when the poses are judged.
    Clipper2Lib::PathsD grown =
        Clipper2Lib::InflatePaths(contoursOf(layer), kToolRadius, Clipper2Lib::JoinType::Round,
                                  Clipper2Lib::EndType::Polygon, 2.0, 6);
    std::vector<ToolPose> poses;
    for (Clipper2Lib::PathD& loop : grown) {
        // A negative area means clockwise. With each loop turned counter-clockwise, the normal
        // computed below points out of the loop.
        if (Clipper2Lib::Area(loop) < 0)
            std::reverse(loop.begin(), loop.end());
        std::vector<ToolPose> ring;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const glm::dvec2 a(loop[i].x, loop[i].y);
            const glm::dvec2 b(loop[(i + 1) % loop.size()].x, loop[(i + 1) % loop.size()].y);
            const double length = glm::distance(a, b);
            // Points that coincide give no direction, and the division by the length below would
            // fail.
            if (length < 1e-9)
                continue;
            // The edge turned a quarter to the right: an edge along +x, as at the bottom of a
            // counter-clockwise loop, gives (0, -1).
            const glm::dvec2 normal = glm::dvec2(b.y - a.y, a.x - b.x) / length;
            // An edge of 1.2 mm gives ceil(2.4) = 3 steps of 0.4 mm. The edge's end is left out,
            // because the next edge starts there.
            const int steps = std::max(1, int(std::ceil(length / 0.5)));
            for (int k = 0; k < steps; ++k) {
                const glm::dvec2 p = a + (double(k) / steps) * (b - a);
                ToolPose pose;
                pose.Slice = layer.Slice;
                pose.Kind = ToolpathKind::Finishing;
                pose.ToolPosition = glm::vec3(float(p.x), float(p.y), layer.Height);
                // The tool centre lies one radius outside the slice, so stepping back along the
                // normal gives the point on the part.
                pose.ContactPoint = pose.ToolPosition - kToolRadius * glm::vec3(normal, 0.0);
                pose.ToolDirection = glm::vec3(glm::dvec3(normal, 0.0));
                pose.Angle = pose.UnwrappedAngle = float(std::atan2(normal.y, normal.x));
                ring.push_back(pose);
            }
        }
        // The first pose is repeated exactly, as a run that does not return to its start counts as
        // open and gives no region.
        if (!ring.empty())
            ring.push_back(ring.front());
        poses.insert(poses.end(), ring.begin(), ring.end());
    }
    return poses;
}

// The mesh's own cross-section at height z: one 2D segment per triangle the
// plane cuts.
std::vector<std::array<glm::dvec2, 2>> meshSection(const road::Triangles& planning, double z)
{
    std::vector<std::array<glm::dvec2, 2>> section;
    for (const auto& t : planning) {
        const glm::dvec3 v[3] = {t.v0, t.v1, t.v2};
        std::vector<glm::dvec2> points;
        for (int e = 0; e < 3; ++e) {
            const glm::dvec3 a = v[e], b = v[(e + 1) % 3];
            // The product is negative only when the ends lie strictly on opposite sides. An end
            // exactly on the plane gives zero, so that edge adds no point, and neither does a
            // triangle lying in the plane.
            if ((a.z - z) * (b.z - z) < 0.0) {
                // The share of the edge below the plane: from z 0 to z 4 with the plane at 1, s is
                // 0.25.
                const double s = (z - a.z) / (b.z - a.z);
                points.push_back(glm::dvec2(a + s * (b - a)));
            }
        }
        if (points.size() == 2)
            section.push_back({points[0], points[1]});
    }
    return section;
}

double pointSegmentDistance(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b)
{
    const glm::dvec2 d = b - a;
    // Clamping keeps the nearest point on the segment. For p = (5, 4) and a segment from (0, 0) to
    // (2, 0), 10 / 4 = 2.5 becomes 1 and the distance is 5. The lower bound on the divisor makes a
    // segment of no length act as the point a.
    const double t = std::clamp(glm::dot(p - a, d) / std::max(glm::dot(d, d), 1e-30), 0.0, 1.0);
    return glm::distance(p, a + t * d);
}

double segmentsDistance(glm::dvec2 p, glm::dvec2 q, glm::dvec2 a, glm::dvec2 b)
{
    const auto cross = [](glm::dvec2 u, glm::dvec2 v) { return u.x * v.y - u.y * v.x; };
    const double d1 = cross(q - p, a - p), d2 = cross(q - p, b - p);
    const double d3 = cross(b - a, p - a), d4 = cross(b - a, q - a);
    // Each segment has the other's ends on opposite sides, so they cross. A mere touch or an
    // overlap gives a zero product and falls through to the end distances, which then come out as
    // zero.
    if (d1 * d2 < 0.0 && d3 * d4 < 0.0)
        return 0.0;
    // Two segments that do not cross are nearest at an end of one of them, so four point distances
    // are enough.
    return std::min({pointSegmentDistance(p, a, b), pointSegmentDistance(q, a, b),
                     pointSegmentDistance(a, p, q), pointSegmentDistance(b, p, q)});
}

bool insideSection(const std::vector<std::array<glm::dvec2, 2>>& section, glm::dvec2 p)
{
    // Counts the edges met by a ray from p towards +x; an odd number means inside. The edges may
    // come in any order. Comparing with > at both ends counts a corner shared by two edges once
    // and leaves out level edges, which would divide by zero.
    bool inside = false;
    for (const auto& s : section)
        if ((s[0].y > p.y) != (s[1].y > p.y) &&
            p.x < s[0].x + (p.y - s[0].y) * (s[1].x - s[0].x) / (s[1].y - s[0].y))
            inside = !inside;
    return inside;
}

// Runs the whole road in its constructor and keeps the result of each stage for the tests to read.
// Without rest the later stages do not run: planned stays false, and selection, intersections and
// regions stay as default-built.
struct RoadRun
{
    road::Triangles planning;
    std::vector<RoughingLayer> layers;
    Path4d::RestPolygonsByLayer rest;
    std::unordered_set<std::int32_t> restSlices;
    Path4d::ThreeSliceSelection selection;
    Path4d::ThreeSliceRestIntersections intersections;
    Path4d::Stage4RegionResult regions;
    bool planned = false;

    // The layers are cut from the planning mesh, so planning has to be declared before layers;
    // members are initialised in the order of their declaration.
    RoadRun(const road::Triangles& model, float layerHeight)
        : planning(inPlanning(model)), layers(slicesOf(planning, layerHeight))
    {
        // Reports are swallowed while the road runs, and the sink that was set before is put back
        // at the end.
        const FourAxis::ReportSink previous =
            FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {});
        RoughingPlanningResult input;
        input.Frame = road::rotaryAxisFrame();
        input.Layers = layers;
        input.CylinderStockRadius = kStockRadius;
        input.CylinderStockCutterRadius = kStockRadius + kToolRadius + 0.002f;
        for (const RoughingLayer& layer : layers) {
            const std::vector<ToolPose> loop = finishingLoopOf(layer);
            input.Poses.insert(input.Poses.end(), loop.begin(), loop.end());
            // Each slice gets an entry, even an empty one. A slice missing from the map would have
            // its rest derived from its finishing loop instead.
            rest[layer.Slice] = Path4d::RadialEnvelopeRest(contoursOf(layer));
            // The area is signed by the direction of the path, hence the absolute value. The limit
            // of 0.05 mm^2 is the one the intersections use, so a slice counts only if at least
            // one of its polygons will be kept.
            for (const auto& polygon : rest[layer.Slice])
                if (std::fabs(Clipper2Lib::Area(polygon)) >= 0.05)
                    restSlices.insert(layer.Slice);
        }
        if (!restSlices.empty()) {
            Path4d::RestPlannerParameters p;
            p.ToolTipRadius = p.ToolShankRadius = p.RoughingToolRadius = kToolRadius;
            p.ToolLength = kToolLength;
            p.RoughingStepover = 1.5f;
            p.RoughingSegmentSpacing = 0.5f;
            const RoughingPlanningResult offsets =
                Path4d::Planner(p).BuildMiddleOffsets(input, &restSlices);
            selection = Path4d::MiddleToolThreeSliceData::Select(offsets, {}, kToolRadius,
                                                                 kToolLength, true);
            // Takes the same rest map that chose the slices, so the polygon numbers in the
            // segments fit those of kept().
            intersections =
                Path4d::MiddleToolThreeSliceRest::BuildIntersections(selection, kToolRadius, &rest);
            regions = Path4d::MiddleToolStage4Regions::Build(intersections.Segments, {});
            planned = true;
        }
        FourAxis::SetReportSink(previous);
    }

    // Kept rest polygons of a slice, in kept order.
    Clipper2Lib::PathsD kept(std::int32_t slice) const
    {
        // A polygon's position in this list is the PolygonId of the segments: areas of 0.04, 4 and
        // 4 leave two polygons, numbered 0 and 1. The limit must stay equal to the one used for
        // the intersections, or the numbers shift. A slice without an entry throws.
        Clipper2Lib::PathsD out;
        for (const auto& polygon : rest.at(slice))
            if (std::fabs(Clipper2Lib::Area(polygon)) >= 0.05)
                out.push_back(polygon);
        return out;
    }
};

TEST(RestPlannerRoad, CProfileRestIsCutSafelyAndCoveredOrExcluded)
{
    omp_set_num_threads(4);
    const RoadRun run(road::cProfile(), 8.0f);
    // These stop the test early because the loops below would pass without checking anything if
    // their lists were empty.
    ASSERT_TRUE(run.planned);
    ASSERT_FALSE(run.selection.RotaryOffsets.empty());
    ASSERT_GT(run.regions.PassCount, 0u);
    // The region stage labels the segments it is given and drops none.
    EXPECT_EQ(run.regions.Segments.size(), run.intersections.Segments.size());

    // Every checked offset pose left safe: with the surface within sqrt(2)
    // radii of the tip taken as the surface in cut (the capsule model's
    // rule), no edge of the mesh's own cross-section comes nearer the axis
    // than the radius less 0.002, and neither the tip nor the axis end lies
    // in material.
    std::set<std::uint64_t> unsafe;
    // A record's index is a position in RotaryOffsets, so it compares directly with j below.
    for (const auto& record : run.selection.OffsetSafety)
        unsafe.insert(record.Index);
    std::size_t judged = 0;
    for (std::size_t j = 0; j < run.selection.RotaryOffsets.size(); ++j) {
        const ToolPose& pose = run.selection.RotaryOffsets[j];
        if (pose.Motion != PoseMotion::Cut || unsafe.count(j) != 0)
            continue;
        ++judged;
        const auto section = meshSection(run.planning, pose.ToolPosition.z);
        ASSERT_FALSE(section.empty());
        const glm::dvec2 tip(pose.ToolPosition.x, pose.ToolPosition.y);
        // Only x and y count, as the section is flat; the tool's axis is taken to lie in the plane
        // of the slice.
        const glm::dvec2 u = glm::normalize(glm::dvec2(pose.ToolDirection.x, pose.ToolDirection.y));
        const glm::dvec2 end = tip + double(kToolLength) * u;
        for (const auto& s : section) {
            // With a radius of 1 this passes over edges within about 1.414 mm of the tip. An edge
            // is skipped whole, even where its far end lies further away.
            if (pointSegmentDistance(tip, s[0], s[1]) <= std::sqrt(2.0) * kToolRadius + 1e-4)
                continue;
            // The bound comes to 0.9979 mm, the last 0.0001 being slack for rounding. An edge
            // crossing the axis has distance zero and fails.
            EXPECT_GE(segmentsDistance(tip, end, s[0], s[1]), kToolRadius - 0.002 - 1e-4)
                << j << " at " << tip.x << " " << tip.y;
        }
        // Distances to the edges cannot tell the two sides apart: a point deep in the material may
        // be far from each edge and pass the check above.
        EXPECT_FALSE(insideSection(section, tip)) << j;
        EXPECT_FALSE(insideSection(section, end)) << j;
    }
    // Shows that the loop judged a fair number of poses and did not skip nearly all of them.
    EXPECT_GT(judged, 100u);

    // Polygons a cut from or to an unsafe pose crosses (sampled along the
    // move) carry no labelled segment.
    std::set<std::pair<std::int32_t, std::int32_t>> excluded;
    const auto& offsets = run.selection.RotaryOffsets;
    for (std::size_t j = 1; j < offsets.size(); ++j) {
        const ToolPose& a = offsets[j - 1];
        const ToolPose& b = offsets[j];
        // Two neighbours form a cutting move only within one slice and level and with both poses
        // cutting. It matters here if either end is unsafe.
        if (a.Slice != b.Slice || a.OffsetLevel != b.OffsetLevel || a.Motion != PoseMotion::Cut ||
            b.Motion != PoseMotion::Cut || (unsafe.count(j - 1) == 0 && unsafe.count(j) == 0))
            continue;
        const Clipper2Lib::PathsD polygons = run.kept(a.Slice);
        // Samples at 1/200 to 199/200 of the move, leaving out the ends. Points on a polygon's
        // edge do not count as inside, so a move that only touches a polygon does not mark it.
        for (int k = 1; k < 200; ++k) {
            const glm::vec3 p =
                a.ToolPosition + (float(k) / 200.0f) * (b.ToolPosition - a.ToolPosition);
            for (std::size_t i = 0; i < polygons.size(); ++i)
                if (Clipper2Lib::PointInPolygon(Clipper2Lib::PointD(p.x, p.y), polygons[i]) ==
                    Clipper2Lib::PointInPolygonResult::IsInside)
                    excluded.emplace(a.Slice, std::int32_t(i));
        }
    }
    std::set<std::pair<std::int32_t, std::int32_t>> labelled;
    for (const auto& s : run.regions.Segments) {
        labelled.emplace(s.SliceLayer, s.PolygonId);
        EXPECT_EQ(excluded.count({s.SliceLayer, s.PolygonId}), 0u);
    }
    // At most, not equal: the samples can step over a corner that the exact clipping finds, so
    // this set may be the smaller one.
    EXPECT_LE(excluded.size(), run.intersections.ExcludedPolygonCount);

    // Where the labelled segments run, the tool centre keeps a tool radius
    // off the mesh: the rest is cut without touching the part.
    for (const auto& s : run.regions.Segments) {
        const auto section = meshSection(run.planning, s.Start.z);
        // Both ends are checked against the section at the start's height, as a segment stays
        // within its slice.
        for (const glm::dvec3& p : {s.Start, s.End}) {
            double nearest = INFINITY;
            for (const auto& e : section)
                nearest = std::min(nearest, pointSegmentDistance(glm::dvec2(p), e[0], e[1]));
            EXPECT_GE(nearest, kToolRadius - 0.01) << p.x << " " << p.y << " " << p.z;
            EXPECT_FALSE(insideSection(section, glm::dvec2(p)));
        }
    }

    // Coverage: every kept rest polygon is crossed by a labelled segment or
    // excluded.
    std::size_t polygons = 0;
    for (const std::int32_t slice : run.restSlices)
        for (std::size_t i = 0; i < run.kept(slice).size(); ++i) {
            ++polygons;
            // A polygon found in neither set was lost on the way without being reported as
            // excluded.
            const bool covered = labelled.count({slice, std::int32_t(i)}) != 0 ||
                                 excluded.count({slice, std::int32_t(i)}) != 0;
            EXPECT_TRUE(covered) << slice << " " << i;
        }
    // Without a single polygon the coverage loop would prove nothing.
    EXPECT_GT(polygons, 0u);
}

TEST(RestPlannerRoad, TheTurnedShaftHasNoRest)
{
    // Each slice of the shaft surrounds the axis, so its radial envelope leaves no rest and the
    // planner is not called. The layers are checked first, since a mesh that gave no slices would
    // also show no rest.
    const RoadRun run(road::shaftTriangles(road::steppedShaftShape(96)), 4.0f);
    EXPECT_FALSE(run.layers.empty());
    EXPECT_TRUE(run.restSlices.empty());
    EXPECT_FALSE(run.planned);
}

TEST(RestPlannerRoad, EqualAtOneAndFourThreads)
{
    // The thread count holds for the whole process, so it is kept here and put back once both runs
    // are done.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const RoadRun one(road::cProfile(), 8.0f);
    omp_set_num_threads(4);
    const RoadRun four(road::cProfile(), 8.0f);
    omp_set_num_threads(threads);
    // Has to stop the test on a mismatch, because the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(one.regions.Segments.size(), four.regions.Segments.size());
    for (std::size_t i = 0; i < one.regions.Segments.size(); ++i) {
        const auto& a = one.regions.Segments[i];
        const auto& b = four.regions.Segments[i];
        // Compared exactly and in order. Floating-point sums change with the order of adding, so a
        // result that depended on how the threads share the work could show up in the last digit
        // or as swapped segments.
        EXPECT_EQ(a.Start, b.Start);
        EXPECT_EQ(a.End, b.End);
        EXPECT_EQ(a.Direction, b.Direction);
        EXPECT_EQ(a.MachiningRegionId, b.MachiningRegionId);
        EXPECT_EQ(a.PassId, b.PassId);
    }
    // The repairs and the safety records come from the offset stage, so a difference there is seen
    // even if the final segments agree.
    EXPECT_EQ(one.selection.RepairedPoseCount, four.selection.RepairedPoseCount);
    EXPECT_EQ(one.selection.OffsetSafety.size(), four.selection.OffsetSafety.size());
}

} // namespace
