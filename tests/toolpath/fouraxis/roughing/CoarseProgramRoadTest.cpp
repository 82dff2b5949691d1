// The roughing program's road: the stepped shaft planned with the job
// pipeline's settings and written as "coarse.gcode", then read back by a
// small reader of its own (modal X, Y, Z and A turned back into planning
// poses by the header's formula) and judged: no cutting move into the shaft
// grown by the allowance, no block turning A by more than 2 degrees, the
// stock cut down to within a stepover of the allowance surface, and the
// same file at 1 and 4 threads. Then a cylinder planned with finishing:
// every layer's circuit closes and keeps the finishing ball off the part.

#include "geometry/MathConstants.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/support/fouraxis/ContactOracle.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/RoughingCoverage.h"
#include "tests/toolpath/fouraxis/roughing/CoarsePlanFixtures.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <omp.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace road = brenwick::test::fouraxis;
using brenwick::test::coarse::CaughtReports;
using brenwick::test::coarse::meshOf;
using CoarsePath4d::PoseMotion;
using CoarsePath4d::RoughingPlannerParameters;
using CoarsePath4d::RoughingPlanningResult;
using CoarsePath4d::ToolPose;

constexpr float kStock = 22.0f;
constexpr float kAllowance = 0.5f;
constexpr float kStepover = 2.0f;
constexpr double kCutterRadius = 3.0;

// The settings the job pipeline gives the roughing planner, for a 6 mm flat
// cutter 30 mm long.
RoughingPlannerParameters pipelineParameters()
{
    RoughingPlannerParameters p;
    p.FinishingTool.kind = 1;
    p.FinishingTool.variant = 0;
    p.FinishingTool.tipDiameter = p.FinishingTool.shankDiameter = 0.4;
    p.FinishingTool.overallLength = p.FinishingTool.cuttingLength = 20.0;
    p.RoughingTool.kind = 0;
    p.RoughingTool.variant = 1;
    p.RoughingTool.tipDiameter = p.RoughingTool.shankDiameter = 2.0 * kCutterRadius;
    p.RoughingTool.overallLength = p.RoughingTool.cuttingLength = 30.0;
    p.LayerHeight = 2.0f;
    p.AtomicSpacing = 0.2f;
    p.ToolTipRadius = p.ToolShankRadius = 0.2f;
    p.RoughingToolRadius = float(kCutterRadius);
    p.MinimumToolLength = 0.001f;
    p.ToolLength = 30.0f;
    p.RetractDistance = 35.0f;
    p.GeometryTolerance = 0.0001f;
    p.FeedRate = 1000.0f;
    p.RoughingEnabled = true;
    p.RoughingStrategy = CoarsePath4d::RoughingStrategyKind::Axial;
    p.CylinderStockRadius = kStock;
    p.RoughingFinishAllowance = kAllowance;
    p.RoughingEndTurnExtension = 0.2f;
    p.RoughingStepover = kStepover;
    p.RoughingSegmentSpacing = 0.75f;
    p.RoughingSafeClearance = 1.0f;
    p.OrientationCandidateCount = 2000;
    p.DirectionSmoothingIterations = 50;
    p.SliceDirection = glm::vec3(1.0f, 0.0f, 0.0f);
    p.OptimizeOrientation = false;
    p.ConnectionStrategy = CoarsePath4d::LayerConnectionStrategy::Path4dClosedContours;
    return p;
}

// One motion line read back: machine words, and the planning pose they mean.
struct ReadBlock
{
    bool rapid = false;
    double x = 0, y = 0, z = 0, a = 0; // machine mm and degrees
    glm::dvec3 position{0.0};          // planning tool centre
    glm::dvec3 direction{0.0};         // planning tool axis
};

// XYZ = Rx(A) (planning z, x, y) and A = 90 degrees less the direction's
// angle, undone.
ReadBlock planningBlock(ReadBlock b)
{
    const double a = b.a * Math::kPi / 180.0;
    b.position = glm::dvec3(std::cos(a) * b.y + std::sin(a) * b.z,
                            -std::sin(a) * b.y + std::cos(a) * b.z, b.x);
    const double angle = Math::kPi / 2.0 - a;
    b.direction = glm::dvec3(std::cos(angle), std::sin(angle), 0.0);
    return b;
}

std::vector<ReadBlock> readMotion(const std::string& text)
{
    std::vector<ReadBlock> blocks;
    ReadBlock modal;
    for (const brenwick::test::ProgramMoveLine& move : brenwick::test::programMoveLines(text)) {
        const std::string& line = move.text;
        ReadBlock b = modal;
        b.rapid = move.rapid();
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (word == "G0" || word == "G1" || word == "G00" || word == "G01")
                continue; // the motion, read above
            double value = 0.0;
            const auto parsed = std::from_chars(word.data() + 1, word.data() + word.size(), value);
            EXPECT_EQ(parsed.ec, std::errc()) << line;
            switch (word[0]) {
            case 'X':
                b.x = value;
                break;
            case 'Y':
                b.y = value;
                break;
            case 'Z':
                b.z = value;
                break;
            case 'A':
                b.a = value;
                break;
            case 'F':
                break;
            default:
                ADD_FAILURE() << "unexpected word " << word;
            }
        }
        modal = b;
        blocks.push_back(planningBlock(b));
    }
    return blocks;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CoarseProgramRoad : public ::testing::Test
{
protected:
    std::string planAndWrite(const road::Triangles& model, const RoughingPlannerParameters& p,
                             RoughingPlanningResult* kept = nullptr)
    {
        CaughtReports quiet;
        const RoughingPlanningResult result = CoarsePath4d::Planner(p).Plan(meshOf(model), true);
        EXPECT_GT(result.RoughingPoseCount, 0u);
        const std::string file = dir_.filePath("coarse.gcode").toStdString();
        CoarsePath4d::Planner::WriteGCode(result, p, file, CoarsePath4d::ToolpathKind::Roughing,
                                          true);
        if (kept)
            *kept = result;
        return readFile(file);
    }

private:
    QTemporaryDir dir_;
};

TEST_F(CoarseProgramRoad, SteppedShaftProgramStaysOffThePartAndClearsTheStock)
{
    const road::Triangles model = road::shaftTriangles(road::steppedShaftShape(96));
    const RoughingPlannerParameters p = pipelineParameters();
    RoughingPlanningResult result;
    const std::string text = planAndWrite(model, p, &result);
    ASSERT_NE(text.find("; XYZ = Rx(A) * (planning Z, planning X, planning Y).\n"),
              std::string::npos);
    ASSERT_EQ(text.substr(text.size() - 4), "M30\n");
    const std::vector<ReadBlock> blocks = readMotion(text);
    ASSERT_GT(blocks.size(), 100u);
    EXPECT_TRUE(blocks.front().rapid);

    // The frame is the pipeline's: model X onto planning Z.
    const glm::vec3 axis = result.Frame.rotation * glm::vec3(1, 0, 0);
    EXPECT_NEAR(axis.z, 1.0f, 1e-6f);

    const ToolCollision::Mesh mesh(model, result.Frame);
    ToolGeometry cutter = p.RoughingTool;
    double largestTurn = 0.0;
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        largestTurn = std::max(largestTurn, std::fabs(blocks[i].a - blocks[i - 1].a));
        if (blocks[i].rapid)
            continue;
        // A cutting move: its end and its middle, the cutter grown by the
        // allowance (less a hair for the facets), touch nothing.
        for (const double t : {0.5, 1.0}) {
            const glm::dvec3 at = glm::mix(blocks[i - 1].position, blocks[i].position, t);
            const glm::dvec3 along =
                glm::normalize(glm::mix(blocks[i - 1].direction, blocks[i].direction, t));
            const ToolCollision::Pose pose{at, along};
            ASSERT_FALSE(road::oracleTouches(mesh.triangles, cutter, pose, kAllowance - 1e-3, 0.25))
                << "line " << i << " at " << at.x << " " << at.y << " " << at.z;
        }
    }
    EXPECT_LE(largestTurn, 2.0 + 1e-5);

    // Coverage: at every stock sample (planning z and angle) some cut
    // reaches within one stepover of the allowance surface under its
    // footprint. The cuts are sampled every 0.5 mm along their moves (a
    // merged axial run is one line).
    const std::vector<glm::dvec3> cuts = road::sampledCuts(
        blocks, [](const auto& block) { return block.position; }, 0.5);
    constexpr double pi = Math::kPi;
    for (float z = 1.0f; z < 59.5f; z += 2.5f)
        for (int k = 0; k < 36; ++k) {
            const double theta = k * 10.0 * pi / 180.0;
            const double deepest =
                road::deepestCutUnder(cuts, z, theta, kCutterRadius, kStock + 1.0);
            EXPECT_LE(deepest, road::steppedShaftEnvelope(z, float(kCutterRadius)) + kAllowance +
                                   kStepover + 1e-3)
                << "z " << z << " angle " << k * 10;
        }
}

TEST_F(CoarseProgramRoad, SameProgramOnOneAndFourThreads)
{
    const road::Triangles model = road::shaftTriangles(road::steppedShaftShape(48));
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const std::string one = planAndWrite(model, pipelineParameters());
    omp_set_num_threads(4);
    const std::string four = planAndWrite(model, pipelineParameters());
    omp_set_num_threads(threads);
    EXPECT_NE(four.find("; OpenMP workers: 4\n"), std::string::npos);
    EXPECT_EQ(brenwick::test::coarse::maskedTimes(one), brenwick::test::coarse::maskedTimes(four));
}

TEST_F(CoarseProgramRoad, CylinderWithFinishingClosesEveryLayersCircuit)
{
    RoughingPlannerParameters p = pipelineParameters();
    p.LayerHeight = 12.0f;
    const road::Triangles model = road::shaftTriangles(road::cylinderShape(96));
    CaughtReports reports;
    const RoughingPlanningResult r = CoarsePath4d::Planner(p).Plan(meshOf(model), false);
    for (const auto& [stream, text] : reports.lines)
        EXPECT_NE(stream, FourAxis::ReportStream::Error) << text;
    ASSERT_GT(r.RoughingPoseCount, 0u);
    ASSERT_GT(r.FinishingPoseCount, 0u);

    // The finishing poses of each slice, in program order, behind all the
    // roughing.
    std::map<std::int32_t, std::vector<const ToolPose*>> bySlice;
    bool finishing = false;
    for (const ToolPose& pose : r.Poses) {
        if (pose.Kind == CoarsePath4d::ToolpathKind::Finishing) {
            finishing = true;
            bySlice[pose.Slice].push_back(&pose);
        } else {
            EXPECT_FALSE(finishing) << "roughing after finishing";
        }
    }
    ASSERT_EQ(bySlice.size(), r.Layers.size());

    const ToolCollision::Mesh mesh(model, r.Frame);
    // The ball's own profile (the pipeline's record says variant 0, a plain
    // cylinder, which the planner never reads).
    // Tool centres are the midpoints of chords of the grown contour: at a
    // facet corner they sit up to 0.0033 inside its 0.202, so the judged
    // ball is 0.004 smaller, about the same centre.
    ToolGeometry ball = p.FinishingTool;
    ball.variant = 1;
    ball.overallLength = p.ToolLength;
    ball.tipDiameter -= 0.008;
    ball.shankDiameter -= 0.008;
    const double radius = ball.tipDiameter / 2.0;
    for (const auto& [slice, poses] : bySlice) {
        SCOPED_TRACE(slice);
        // Closed: the circuit ends on its first cutting pose (the lift of
        // the transfer to the next layer follows it).
        const auto isCut = [](const ToolPose* q) { return q->Motion == PoseMotion::Cut; };
        const auto firstCut = std::find_if(poses.begin(), poses.end(), isCut);
        const auto lastCut = std::find_if(poses.rbegin(), poses.rend(), isCut);
        ASSERT_NE(firstCut, poses.end());
        EXPECT_LT(glm::length((*lastCut)->ToolPosition - (*firstCut)->ToolPosition), 1e-5f);
        EXPECT_EQ((*lastCut)->EndpointConnection, 1);
        for (auto it = firstCut; it != lastCut.base(); ++it) {
            const ToolPose& q = **it;
            // The ball's lowest point lies a radius below its centre.
            const glm::dvec3 d(q.ToolDirection);
            const ToolCollision::Pose tip{glm::dvec3(q.ToolPosition) - radius * d, d};
            ASSERT_FALSE(road::oracleTouches(mesh.triangles, ball, tip, 0.0, 0.1))
                << q.ToolPosition.x << " " << q.ToolPosition.y << " " << q.ToolPosition.z;
        }
    }
}

} // namespace
