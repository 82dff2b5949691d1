// 3D drills and threads on seeded STEP blocks with a hole of every kind
// (blind, through, drill point, counterbored, countersunk), each hole
// picked by every face it has: the hole, its checks and its program are
// the same whichever face is picked, the thread stays on the bore's wall,
// and the drill makes each kind or says what it leaves.
//
// Every face of a hole is found by geometry alone (its bounds lie within
// the hole's widest circle), not by the hole rules under test.

#include "tests/support/EngineScene.h"
#include "tests/support/HoleKindBlock.h"
#include "tests/support/StepScene.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/HoleFeatures.h"
#include "model/ToolType.h"
#include "scene/Mesh.h"
#include "scene/SceneView.h"
#include "toolpath/engine/DrillHoleFit.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/ThreadFit.h"

#include <QTemporaryDir>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brenwick::test::holekinds::Block;
using brenwick::test::holekinds::Hole;
using brenwick::test::holekinds::Kind;
using brenwick::test::holekinds::kindName;
using Ids = std::vector<int32_t>;

constexpr unsigned kSeeds[] = {202u, 7u, 31u};

class HoleKinds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.mainScene = &world.scene;
        SceneView::install(&view);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        SceneView::install(nullptr);
        PathContant::working_height = savedHeight;
    }

    testing::AssertionResult load(unsigned seed)
    {
        block = brenwick::test::holekinds::seededBlock(seed);
        std::string error;
        model = brenwick::test::stepkit::loadIntoScene(
            world.scene, brenwick::test::holekinds::shapeOf(block), block.height,
            folder.filePath(QStringLiteral("block%1.step").arg(seed)).toStdString(), error);
        if (model == nullptr)
            return testing::AssertionFailure() << error;
        return testing::AssertionSuccess();
    }

    // The faces whose bounds lie within the hole's widest circle: its
    // walls, floor, point, rings and cones, never the block's faces.
    Ids facesOf(const Hole& hole) const
    {
        Ids ids;
        const double reach = hole.outerRadius() + 0.1;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords)
            if (r.worldBoxValid && r.worldBoxMin[0] >= hole.x - reach &&
                r.worldBoxMax[0] <= hole.x + reach && r.worldBoxMin[1] >= hole.y - reach &&
                r.worldBoxMax[1] <= hole.y + reach)
                ids.push_back(r.faceIndex);
        return ids;
    }

    void pick(int32_t face)
    {
        model->selectedFaces = {face};
        model->pickedFace = face;
    }

    std::string where(const Hole& hole, int32_t face) const
    {
        const StepFaceRecord* r = nullptr;
        for (const StepFaceRecord& q : model->stepFaceCache->stepFaceWorldRecords)
            if (q.faceIndex == face)
                r = &q;
        return std::string(kindName(hole.kind)) + " hole at " + std::to_string(hole.x) + ", " +
               std::to_string(hole.y) + " picked by face " + std::to_string(face) + " (kind " +
               std::to_string(r ? r->surfaceKind : -9) + ")";
    }

    brenwick::test::EngineScene world;
    SceneView view;
    QTemporaryDir folder;
    Block block;
    Mesh* model = nullptr;
    double savedHeight = PathContant::working_height;
};

// A drill of the hole's own size, long enough for the block.
DrillHoleFit::DrillTool drillFor(const Hole& hole)
{
    return {hole.diameter, 60.0, 80.0, Hole::kPointHalfAngle};
}

// The program of a drill (its moves as x, y, z) with the model's current
// selection.
std::vector<glm::dvec3> drillProgram(Scene& scene, Mesh* model, const DrillHoleFit::DrillTool& tool,
                                     int32_t toolType, double stockBottom, int& result)
{
    PathGenerator generator(&scene);
    generator.setSelectedMeshes({model});
    ContourParam p;
    p.contourType = 5;
    p.isDrill = true;
    p.toolType = toolType;
    p.toolRadius = static_cast<float>(tool.diameter / 2.0);
    p.toolHalfAngle = static_cast<float>(tool.halfAngle);
    p.stepDown = 4.0f;
    p.measuredDepthLimit = static_cast<float>(stockBottom);
    p.retractPosition = 1;
    p.retractZ = 2.0f;
    result = -1;
    generator.generateToScene3D_Drill(p, result, false);
    std::vector<glm::dvec3> moves;
    if (generator.pathHelper)
        for (const PathVertex& v : generator.pathHelper->vertices)
            moves.emplace_back(v.x, v.y, v.z);
    return moves;
}

double deepest(const std::vector<glm::dvec3>& moves)
{
    double low = 0.0;
    for (const glm::dvec3& m : moves)
        low = std::min(low, m.z);
    return low;
}

// The metric coarse thread the bore is the tap hole of, cut by a mill a
// little narrower than the bore that stands `reach` out of its holder.
Thread3DPara threadFor(const Hole& hole, double reach)
{
    Thread3DPara para;
    double pitch = 0.0;
    para.threadSpecification = SpecialPaths::metricCoarseThreadFor(
        hole.diameter, true, SpecialPaths::ThreadHoleKind::ModelWall, &pitch);
    para.pitch = pitch;
    para.drillDiameter = hole.diameter;
    para.toolRadius = static_cast<float>(0.3 * hole.diameter);
    para.tool.setStickoutLength(reach);
    para.startZ = 40.0f;
    para.safeZ = 40.0f;
    return para;
}

struct ThreadRun
{
    int code = 0;
    std::string refusal;
    std::vector<PathVertex> vertices;
};

ThreadRun threadRun(Scene& scene, Mesh* model, Thread3DPara para)
{
    ThreadRun run;
    Thread3DGenerator generator(&scene);
    generator.setSelectedMeshes({model});
    try {
        run.code = generator.CreateThreadMesh(para);
    } catch (const std::invalid_argument& e) {
        run.refusal = e.what();
        return run;
    }
    if (generator.getPathHelper())
        run.vertices = generator.getPathHelper()->vertices;
    return run;
}

bool sameMoves(const std::vector<PathVertex>& a, const std::vector<PathVertex>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& p, auto& q) {
               return std::abs(p.x - q.x) < 1e-4 && std::abs(p.y - q.y) < 1e-4 &&
                      std::abs(p.z - q.z) < 1e-4 && p.moveKind == q.moveKind;
           });
}

TEST_F(HoleKinds, HolePickedAnyFaceGivesTheSameHoleChecksAndPrograms)
{
    for (unsigned seed : kSeeds) {
        ASSERT_TRUE(load(seed)) << seed;
        for (const Hole& hole : block.holes) {
            const Ids faces = facesOf(hole);
            ASSERT_GE(faces.size(), hole.kind == Kind::Through ? 1u : 2u) << kindName(hole.kind);
            DrillHoleFit::Findings firstFindings;
            std::vector<glm::dvec3> firstDrill;
            ThreadRun firstThread;
            for (size_t k = 0; k < faces.size(); ++k) {
                const std::string what =
                    "seed " + std::to_string(seed) + ", " + where(hole, faces[k]);
                pick(faces[k]);
                // The hole itself.
                const auto features = StepFaceSelection::holeFeatures(model);
                const StepFaceSelection::HoleFeature* found =
                    StepFaceSelection::holeWithFace(features, faces[k]);
                ASSERT_NE(found, nullptr) << what;
                EXPECT_NEAR(found->diameter, hole.diameter, 0.01) << what;
                EXPECT_NEAR(found->centreX, hole.x, 0.01) << what;
                EXPECT_NEAR(found->centreY, hole.y, 0.01) << what;
                EXPECT_NEAR(found->boreTopZ, -hole.boreTopDepth(), 0.02) << what;
                EXPECT_NEAR(found->bottomZ, -hole.bottomDepth(block.height), 0.02) << what;
                EXPECT_EQ(found->through, hole.wallDepth >= block.height) << what;
                EXPECT_EQ(found->drillPoint, hole.kind == Kind::DrillPoint) << what;
                EXPECT_EQ(found->counterbored(), hole.kind == Kind::Counterbored) << what;
                EXPECT_EQ(found->countersunk(), hole.kind == Kind::Countersunk) << what;
                EXPECT_EQ(found->faceIds, faces) << what;

                // The drill's measure, checks and program.
                const std::vector<DrillHoleFit::DrillHole> measured =
                    DrillHoleFit::measureDrillHoles(world.scene, {model});
                ASSERT_EQ(measured.size(), 1u) << what;
                EXPECT_NEAR(measured[0].centre.x, hole.x, 0.01) << what;
                EXPECT_NEAR(measured[0].centre.y, hole.y, 0.01) << what;
                EXPECT_NEAR(measured[0].diameter, hole.diameter, 0.01) << what;
                const DrillHoleFit::DrillTool shipped{3.175, 9.52, 21.52, 59.0};
                const DrillHoleFit::Findings findings =
                    DrillHoleFit::drillFindings(shipped, measured, block.height);
                int result = -1;
                const std::vector<glm::dvec3> drill =
                    drillProgram(world.scene, model, drillFor(hole),
                                 static_cast<int32_t>(ToolType::Drill), block.height, result);
                EXPECT_EQ(result, 0) << what;
                // The thread's checks and program.
                const ThreadRun thread =
                    threadRun(world.scene, model, threadFor(hole, 0.5 * hole.wallDepth));
                EXPECT_EQ(model->selectedFaces, Ids{faces[k]}) << what;
                if (k == 0) {
                    firstFindings = findings;
                    firstDrill = drill;
                    firstThread = thread;
                    continue;
                }
                EXPECT_EQ(findings.refusals, firstFindings.refusals) << what;
                EXPECT_EQ(findings.notes, firstFindings.notes) << what;
                EXPECT_EQ(drill, firstDrill) << what;
                EXPECT_EQ(thread.code, firstThread.code) << what;
                EXPECT_EQ(thread.refusal, firstThread.refusal) << what;
                EXPECT_TRUE(sameMoves(thread.vertices, firstThread.vertices)) << what;
            }
        }
    }
}

TEST_F(HoleKinds, ThreadOnWallWhicheverFaceIsPickedAndTheHolderChecked)
{
    for (unsigned seed : kSeeds) {
        ASSERT_TRUE(load(seed)) << seed;
        for (const Hole& hole : block.holes) {
            const double wallLength = hole.wallDepth - hole.boreTopDepth();
            for (int32_t face : facesOf(hole)) {
                const std::string what = "seed " + std::to_string(seed) + ", " + where(hole, face);
                pick(face);
                Thread3DPara para = threadFor(hole, wallLength + 40.0);
                const ThreadRun run = threadRun(world.scene, model, para);
                ASSERT_EQ(run.refusal, "") << what;
                ASSERT_EQ(run.code, 0) << what;
                // Every cut on the bore's wall: between its top and its
                // bottom, as far out as the thread's nominal size.
                const double outmost = 0.5 * para.threadSpecification - para.toolRadius + 1e-3;
                int cuts = 0;
                for (const PathVertex& v : run.vertices) {
                    if (v.moveKind != PathVertex::kCut || !(v.z < para.startZ - 1e-3))
                        continue;
                    ++cuts;
                    EXPECT_LE(v.z, -hole.boreTopDepth() + 1e-3) << what;
                    EXPECT_GE(v.z, -hole.wallDepth - 1e-3) << what;
                    EXPECT_LE(std::hypot(v.x - hole.x, v.y - hole.y), outmost) << what;
                }
                EXPECT_GT(cuts, 0) << what;
                // A mill standing out less than the wall is long is refused,
                // its holder named, on every pick.
                const ThreadRun shortMill =
                    threadRun(world.scene, model, threadFor(hole, 0.5 * wallLength));
                EXPECT_NE(shortMill.refusal.find("the holder would hit the part"),
                          std::string::npos)
                    << what << ": " << shortMill.refusal;
            }
        }
    }
}

TEST_F(HoleKinds, DrillHoleKindsEachDrilledOrRefusedWithItsReason)
{
    for (unsigned seed : kSeeds) {
        ASSERT_TRUE(load(seed)) << seed;
        for (const Hole& hole : block.holes) {
            const std::string what =
                "seed " + std::to_string(seed) + ", " + kindName(hole.kind) + " hole";
            const std::string at = "at (" + fmt::format("{:.2f}, {:.2f}", hole.x, hole.y) + ")";
            pick(facesOf(hole).back());
            const std::vector<DrillHoleFit::DrillHole> holes =
                DrillHoleFit::measureDrillHoles(world.scene, {model});
            ASSERT_EQ(holes.size(), 1u) << what;
            const bool through = hole.wallDepth >= block.height;
            // A drill of the hole's size: no refusal; what it leaves said.
            const DrillHoleFit::Findings fitting =
                DrillHoleFit::drillFindings(drillFor(hole), holes, block.height);
            EXPECT_TRUE(fitting.refusals.empty()) << what;
            std::vector<std::string> expectedNotes;
            if (hole.kind == Kind::Counterbored)
                expectedNotes.push_back(
                    fmt::format("The counterbore of diameter {:.2f}", hole.stepDiameter));
            if (hole.kind == Kind::Countersunk)
                expectedNotes.push_back("The countersink of diameter");
            ASSERT_EQ(fitting.notes.size(), expectedNotes.size()) << what;
            for (size_t k = 0; k < expectedNotes.size(); ++k) {
                EXPECT_NE(fitting.notes[k].find(expectedNotes[k]), std::string::npos)
                    << what << ": " << fitting.notes[k];
                EXPECT_NE(fitting.notes[k].find(at), std::string::npos) << what;
            }
            // Its program: a blind hole to its floor, a drill point to its
            // tip, a through-hole past the bottom by the drill's point.
            int result = -1;
            const double tip =
                through ? block.height + hole.pointLength() : hole.bottomDepth(block.height);
            EXPECT_NEAR(
                deepest(drillProgram(world.scene, model, drillFor(hole),
                                     static_cast<int32_t>(ToolType::Drill), block.height, result)),
                -tip, 2e-3)
                << what;
            EXPECT_EQ(result, 0) << what;
            // A flat-ended cutter stops where its corner meets the point.
            if (hole.kind == Kind::DrillPoint) {
                EXPECT_NEAR(deepest(drillProgram(world.scene, model, drillFor(hole),
                                                 static_cast<int32_t>(ToolType::FlatEnd),
                                                 block.height, result)),
                            -hole.wallDepth, 2e-3)
                    << what;
                DrillHoleFit::DrillTool flat = drillFor(hole);
                flat.halfAngle = 0.0;
                const DrillHoleFit::Findings blunt =
                    DrillHoleFit::drillFindings(flat, holes, block.height);
                ASSERT_EQ(blunt.notes.size(), 1u) << what;
                EXPECT_NE(blunt.notes[0].find("ends in a drill point of 118 degrees"),
                          std::string::npos)
                    << blunt.notes[0];
            }
            // Too short a drill, and one too thin: refused or noted with the
            // hole's own place.
            DrillHoleFit::DrillTool shortDrill = drillFor(hole);
            shortDrill.fluteLength = 4.0;
            shortDrill.stickoutLength = 5.0;
            const DrillHoleFit::Findings refused =
                DrillHoleFit::drillFindings(shortDrill, holes, block.height);
            ASSERT_EQ(refused.refusals.size(), 2u) << what;
            const std::string kind = hole.kind == Kind::DrillPoint ? "drill-pointed"
                                     : hole.kind == Kind::Blind    ? "plain blind"
                                     : hole.kind == Kind::Through  ? "plain through"
                                                                   : kindName(hole.kind);
            for (const std::string& text : refused.refusals) {
                EXPECT_NE(text.find(at), std::string::npos) << what << ": " << text;
                EXPECT_NE(text.find(kind + " hole"), std::string::npos) << what << ": " << text;
            }
            const DrillHoleFit::Findings thin =
                DrillHoleFit::drillFindings({3.175, 60.0, 80.0, 59.0}, holes, block.height);
            ASSERT_FALSE(thin.notes.empty()) << what;
            EXPECT_NE(thin.notes[0].find(fmt::format("smaller than the hole of diameter {:.2f} {}",
                                                     hole.diameter, at)),
                      std::string::npos)
                << what << ": " << thin.notes[0];
        }
    }
}

} // namespace
