// The finishing stage's contour road over a turned part: the stepped shaft
// sliced along its axis at the layer spacing and a shank radius either
// side, the finishing tool-safe contours by the cutter's profile, and the
// planner's closed backbone with the collision mesh, in fast mode and
// without; every pose as a machine position, judged by the oracle.

#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/BackboneRuns.h"
#include "toolpath/fouraxis/contours/BackboneTransition.h"
#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FinishToolSafeContours.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace finishRoad = brenwick::test::fouraxis;

constexpr int kFinishRoadFacets = 24;
constexpr float kFinishRoadSpacing = 1.0f;

const finishRoad::Triangles& finishRoadShaft()
{
    static const finishRoad::Triangles triangles =
        finishRoad::shaftTriangles(finishRoad::steppedShaftShape(kFinishRoadFacets));
    return triangles;
}

std::shared_ptr<const ToolCollision::Mesh> finishRoadMesh()
{
    static const std::shared_ptr<const ToolCollision::Mesh> mesh =
        std::make_shared<const ToolCollision::Mesh>(finishRoadShaft(),
                                                    finishRoad::rotaryAxisFrame());
    return mesh;
}

// Tip 0.2, shank 3.175, 15 degrees: kind 2 a tapered ball (variant 1),
// kind 3 a tapered flat end.
ToolGeometry finishRoadTool(int kind)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.variant = 1;
    tool.tipDiameter = 0.2;
    tool.shankDiameter = 3.175;
    tool.overallLength = 40.0;
    tool.cuttingLength = 20.0;
    tool.taperHalfAngle = 15.0;
    return tool;
}

FourAxisContours::FinishPlanner finishRoadPlanner(int kind, bool fast)
{
    const ToolGeometry tool = finishRoadTool(kind);
    FourAxisContours::PlannerParameters p;
    p.collision_mesh = finishRoadMesh();
    p.fast_mode = fast;
    p.cutting_tool = tool;
    p.collision_tool = tool;
    p.collision_tool.kind = 2; // a tapered flat end is checked as the tapered ball
    p.layer_height_mm = kFinishRoadSpacing;
    p.atomic_spacing_mm = 0.5f;
    p.tool_tip_radius_mm = float(tool.tipDiameter / 2.0);
    p.tool_shank_radius_mm = float(tool.shankDiameter / 2.0);
    p.tool_length_mm = float(tool.overallLength);
    p.reach_length_mm = float(tool.overallLength);
    return FourAxisContours::FinishPlanner(p);
}

class QuietFinishRoad
{
public:
    QuietFinishRoad()
        : previous_(FourAxis::SetReportSink([](FourAxis::ReportStream, const std::string&) {}))
    {
    }
    ~QuietFinishRoad() { FourAxis::SetReportSink(previous_); }

private:
    FourAxis::ReportSink previous_;
};

// What the finishing stage hands the planner: the slices at the spacing,
// the tool-safe contours from them and the two boundary slicings a shank
// radius either side, and one closed contour for each chosen layer.
struct FinishRoadMaps
{
    LayerContourMap slices, safe, closed;
};

FinishRoadMaps finishRoadMaps(int kind, const std::vector<float>& layerX)
{
    const glm::vec3 axis(1, 0, 0);
    const float shank = float(finishRoadTool(kind).shankDiameter / 2.0);
    FinishRoadMaps maps;
    maps.slices = FourAxisContours::ExtractRobustOuterContours(
        finishRoadShaft(), axis, kFinishRoadSpacing, 1e-5f, nullptr, true);
    const LayerContourMap lower = FourAxisContours::ExtractRobustOuterContours(
        finishRoadShaft(), axis, kFinishRoadSpacing, 1e-5f, nullptr, true, -shank);
    const LayerContourMap upper = FourAxisContours::ExtractRobustOuterContours(
        finishRoadShaft(), axis, kFinishRoadSpacing, 1e-5f, nullptr, true, shank);
    maps.safe = FourAxisContours::BuildFinishToolSafeContours(
        maps.slices, axis, finishRoadTool(kind), kFinishRoadSpacing, &lower, &upper, true);
    for (const auto& [index, contours] : maps.slices)
        for (const float x : layerX)
            if (std::fabs(contours.front().front().x - x) < 0.5f * kFinishRoadSpacing)
                maps.closed[index] = contours;
    return maps;
}

FourAxisContours::PlanningResult finishRoadBackbone(const FourAxisContours::FinishPlanner& planner,
                                                    const FinishRoadMaps& maps, int threads)
{
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    const PlanningFrame frame = finishRoad::rotaryAxisFrame();
    FourAxisContours::PlanningResult result = planner.ComputeClosedBackboneContours(
        maps.closed, maps.safe, maps.slices, {1, 0, 0}, &frame);
    omp_set_num_threads(before);
    return result;
}

// Every atom of every layer in one piece; pieces end only where the move to
// the next atom along the contour fails, and the moves inside them pass
// (every stride-th of them checked); every pose clear of the shaft as a
// machine position, every oracleStride-th also by the oracle.
void checkFinishRoad(const FourAxisContours::PlanningResult& result,
                     const FourAxisContours::FinishPlanner& planner, std::size_t stride,
                     std::size_t oracleStride)
{
    const FourAxisContours::PlannerParameters& p = planner.Parameters();
    const ToolCollision::Mesh& mesh = *finishRoadMesh();
    std::size_t oracleChecks = 0;
    for (std::size_t i = 0; i < result.layers.size(); ++i) {
        SCOPED_TRACE("layer " + std::to_string(result.layers[i].layer));
        const FourAxisContours::LayerAtoms& layer = result.layers[i];
        EXPECT_EQ(result.layer_stats[i].unmachinable, 0u);
        FourAxisContours::AtomTree noTree;
        for (std::size_t c = 0; c < layer.contours.size(); ++c) {
            const std::size_t n = layer.contours[c].size();
            std::vector<int> owner(n, -1);
            std::vector<FourAxisContours::MdsPose> poseOf(n);
            for (std::size_t k = 0; k < result.layer_segments[i].size(); ++k) {
                const FourAxisContours::MdsSegment& piece = result.layer_segments[i][k];
                if (piece.contour != int(c))
                    continue;
                std::vector<FourAxisContours::MdsPose> poses;
                FourAxisContours::CheckCuttingDirection(poses, layer, piece, false, planner, false);
                ASSERT_EQ(poses.size(), piece.atoms.size());
                for (std::size_t a = 0; a < poses.size(); ++a) {
                    const auto atom = std::size_t(piece.atoms[a]);
                    EXPECT_EQ(owner[atom], -1) << atom;
                    owner[atom] = int(k);
                    poseOf[atom] = poses[a];
                }
                EXPECT_EQ(piece.fast_verified, p.fast_mode);
                EXPECT_EQ(piece.mesh_verified,
                          !p.fast_mode && p.cutting_tool.kind == p.collision_tool.kind);
            }
            for (std::size_t atom = 0; atom < n; ++atom) {
                ASSERT_GE(owner[atom], 0) << atom;
                const std::size_t next = (atom + 1) % n;
                const FourAxisContours::MdsPose& a = poseOf[atom];
                FourAxisContours::MdsPose b = poseOf[next];
                b.unwrappedAngle =
                    a.unwrappedAngle + FourAxisContours::WrappedAngle(b.angle - a.angle);
                const FourAxisContours::MdsSegment& piece =
                    result.layer_segments[i][std::size_t(owner[atom])];
                const bool sameRun = owner[next] == owner[atom] && piece.atoms.back() != int(atom);
                if (owner[next] == owner[atom] && !sameRun) {
                    // The seam of a piece round the whole contour: closed
                    // exactly when the move on round is clear.
                    EXPECT_EQ(piece.closed_loop, FourAxisContours::TransitionClear(
                                                     a, b, noTree, planner, nullptr, nullptr));
                } else if (!sameRun) {
                    EXPECT_FALSE(
                        FourAxisContours::TransitionClear(a, b, noTree, planner, nullptr, nullptr))
                        << "split at " << atom << " after a clear move";
                } else if (atom % stride == 0) {
                    EXPECT_TRUE(
                        FourAxisContours::TransitionClear(a, b, noTree, planner, nullptr, nullptr))
                        << atom;
                }

                // The pose as the export writes it: machine X, Y, Z, A.
                const ToolCollision::Pose planning{glm::dvec3(a.toolPoint),
                                                   glm::dvec3(a.toolDirection)};
                const glm::dvec4 machine = ToolCollision::RoundedMachinePosition(planning);
                EXPECT_NEAR(machine.x, a.toolPoint.z, 1e-4) << atom;
                const ToolCollision::Pose back = ToolCollision::Mesh::MachinePose(machine);
                ASSERT_FALSE(mesh.Collides(p.collision_tool, back, 0.0, 1e-4)) << atom;
                if (atom % oracleStride == 0) {
                    ++oracleChecks;
                    EXPECT_FALSE(finishRoad::oracleTouches(mesh.triangles, p.collision_tool, back,
                                                           -1e-4, 0.1))
                        << atom;
                }
            }
        }
    }
    EXPECT_GT(oracleChecks, 50u);
}

bool sameBackbone(const FourAxisContours::PlanningResult& a,
                  const FourAxisContours::PlanningResult& b)
{
    if (a.layers.size() != b.layers.size() || a.layer_segments.size() != b.layer_segments.size())
        return false;
    for (std::size_t i = 0; i < a.layer_segments.size(); ++i) {
        if (a.layer_segments[i].size() != b.layer_segments[i].size() ||
            a.layer_stats[i].bvh_nodes_visited != b.layer_stats[i].bvh_nodes_visited)
            return false;
        for (std::size_t k = 0; k < a.layer_segments[i].size(); ++k) {
            const FourAxisContours::MdsSegment &x = a.layer_segments[i][k],
                                               &y = b.layer_segments[i][k];
            if (x.atoms != y.atoms || x.closed_loop != y.closed_loop ||
                x.fast_verified != y.fast_verified || x.mesh_verified != y.mesh_verified)
                return false;
            for (std::size_t j = 0; j < x.arcs.size(); ++j)
                if (!(x.arcs[j].directions == y.arcs[j].directions))
                    return false;
        }
    }
    return true;
}

// Fast mode, as the pipeline plans: a layer on the thinnest and on the
// thickest step; the tapered ball's backbone the same at one thread and at
// four.
TEST(FinishContourRoad, FastModeKeepsOffTheShaft)
{
    QuietFinishRoad quiet;
    for (const int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        const FinishRoadMaps maps = finishRoadMaps(kind, {10.0f, 50.0f});
        ASSERT_EQ(maps.closed.size(), 2u);
        ASSERT_EQ(maps.safe.size(), maps.slices.size());
        const FourAxisContours::FinishPlanner planner = finishRoadPlanner(kind, true);
        const FourAxisContours::PlanningResult four = finishRoadBackbone(planner, maps, 4);
        ASSERT_EQ(four.layers.size(), 2u);
        if (kind == 2) {
            EXPECT_TRUE(sameBackbone(finishRoadBackbone(planner, maps, 1), four));
        }
        checkFinishRoad(four, planner, 1, 211);
    }
}

// Fast mode off: reachability and every move also against the mesh.
TEST(FinishContourRoad, MeshCheckedModeKeepsOffTheShaft)
{
    QuietFinishRoad quiet;
    for (const int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        const FinishRoadMaps maps = finishRoadMaps(kind, {30.0f});
        ASSERT_EQ(maps.closed.size(), 1u);
        const FourAxisContours::FinishPlanner planner = finishRoadPlanner(kind, false);
        const FourAxisContours::PlanningResult result = finishRoadBackbone(planner, maps, 4);
        ASSERT_EQ(result.layers.size(), 1u);
        EXPECT_GT(result.backbone.bvh_exact_tests, 0u);
        checkFinishRoad(result, planner, 499, 211);
    }
}

} // namespace
