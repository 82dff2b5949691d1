// 3D drills and threads on seeded STEP blocks with a hole of every kind
// (blind, through, drill point, counterbored, countersunk), each hole
// picked by every face it has: the hole, its checks and its program are
// the same whichever face is picked, the thread stays on the bore's wall,
// and the drill makes each kind or says what it leaves. Each rule runs on
// blocks of our own writer and on blocks FreeCAD wrote (FreecadBlocks.h),
// with chamfers, a pocket, an island, a boss and a ledge beside the holes.
//
// Every face of a hole is found by geometry alone (its bounds lie within
// the hole's widest circle), not by the hole rules under test.

#include "tests/support/EngineScene.h"
#include "tests/support/FreecadBlocks.h"
#include "tests/support/HoleKindBlock.h"
#include "tests/support/StepScene.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/HoleFeatures.h"
#include "cad/step/selection/TopViewSelectableHoles.h"
#include "model/ToolType.h"
#include "scene/Mesh.h"
#include "scene/SceneView.h"
#include "toolpath/engine/DrillHoleFit.h"
#include "toolpath/engine/DrillNoHolePick.h"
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
#include <cstdio>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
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
// FreeCAD's blocks: chamfered and sharp, bare, as a document object and in
// a placed container, centred and on the corner.
const std::vector<unsigned> kFreecadSeeds{1u, 3u, 7u, 9u, 10u};

// A block to walk: written by our own writer from `seed`, or one FreeCAD
// wrote (`file`).
struct Walked
{
    std::string label;
    Block block;
    unsigned seed = 0;
    std::string file;
};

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

    // Our own writer's seeded blocks, or FreeCAD's (empty with `why` set
    // where FreeCAD cannot write them).
    std::vector<Walked> blocks(bool freecadWritten, std::string& why)
    {
        std::vector<Walked> walked;
        if (!freecadWritten) {
            for (unsigned seed : kSeeds)
                walked.push_back({"seed " + std::to_string(seed),
                                  brenwick::test::holekinds::seededBlock(seed),
                                  seed,
                                  {}});
            return walked;
        }
        why = brenwick::test::freecad::unavailable();
        std::vector<brenwick::test::freecad::WrittenBlock> written;
        if (why.empty() && !brenwick::test::freecad::writeBlocks(
                               kFreecadSeeds, folder.path().toStdString(), written, why))
            return walked;
        for (const auto& b : written)
            walked.push_back({b.name(), b.holes, 0u, b.step});
        return walked;
    }

    testing::AssertionResult load(const Walked& walked)
    {
        block = walked.block;
        std::string error;
        model = walked.file.empty()
                    ? brenwick::test::stepkit::loadIntoScene(
                          world.scene, brenwick::test::holekinds::shapeOf(block), block.height,
                          folder.filePath(QStringLiteral("block%1.step").arg(walked.seed))
                              .toStdString(),
                          error)
                    : brenwick::test::stepkit::loadFileIntoScene(world.scene, walked.file, error);
        if (model == nullptr)
            return testing::AssertionFailure() << walked.label << ": " << error;
        return testing::AssertionSuccess();
    }

    void holePickedAnyFace(bool freecadWritten);
    void threadOnWall(bool freecadWritten);
    void drillHoleKinds(bool freecadWritten);
    void drillFaceOfNoHole(bool freecadWritten);
    void threadFaceOfNoHole(bool freecadWritten);

    // The faces of every hole of the block.
    Ids facesOfHoles() const
    {
        Ids ids;
        for (const Hole& hole : block.holes)
            for (int32_t id : facesOf(hole))
                ids.push_back(id);
        return ids;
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

using HoleKindsFromPart = HoleKinds;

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

// The number a text shows at `at`, read with a point whatever the locale.
double numberAt(const std::string& text, std::size_t at)
{
    std::istringstream in(text.substr(at));
    in.imbue(std::locale::classic());
    double value = std::numeric_limits<double>::quiet_NaN();
    in >> value;
    return value;
}

double deepest(const std::vector<glm::dvec3>& moves)
{
    double low = 0.0;
    for (const glm::dvec3& m : moves)
        low = std::min(low, m.z);
    return low;
}

// The metric coarse thread the bore is the tap hole of (or a fine one), cut by a mill a
// little narrower than the bore that stands `reach` out of its holder.
Thread3DPara threadFor(const Hole& hole, double reach)
{
    Thread3DPara para;
    double pitch = 0.0;
    para.threadSpecification = SpecialPaths::metricCoarseThreadFor(
        hole.diameter, true, SpecialPaths::ThreadHoleKind::ModelWall, &pitch);
    // A bore no coarse thread is tapped from (FreeCAD's blocks have any
    // size): a thread of pitch 1 whose tap drill it is.
    if (!(para.threadSpecification > 0.0)) {
        pitch = 1.0;
        para.threadSpecification = hole.diameter + pitch;
    }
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

void HoleKinds::holePickedAnyFace(bool freecadWritten)
{
    std::string why;
    const std::vector<Walked> walked = blocks(freecadWritten, why);
    ASSERT_FALSE(walked.empty()) << why;
    for (const Walked& w : walked) {
        ASSERT_TRUE(load(w));
        for (const Hole& hole : block.holes) {
            const Ids faces = facesOf(hole);
            ASSERT_GE(faces.size(), hole.kind == Kind::Through ? 1u : 2u) << kindName(hole.kind);
            DrillHoleFit::Findings firstFindings;
            std::vector<glm::dvec3> firstDrill;
            ThreadRun firstThread;
            for (size_t k = 0; k < faces.size(); ++k) {
                const std::string what = w.label + ", " + where(hole, faces[k]);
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

void HoleKinds::threadOnWall(bool freecadWritten)
{
    std::string why;
    const std::vector<Walked> walked = blocks(freecadWritten, why);
    ASSERT_FALSE(walked.empty()) << why;
    for (const Walked& w : walked) {
        ASSERT_TRUE(load(w));
        for (const Hole& hole : block.holes) {
            const double wallLength = hole.wallDepth - hole.boreTopDepth();
            for (int32_t face : facesOf(hole)) {
                const std::string what = w.label + ", " + where(hole, face);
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

void HoleKinds::drillHoleKinds(bool freecadWritten)
{
    std::string why;
    const std::vector<Walked> walked = blocks(freecadWritten, why);
    ASSERT_FALSE(walked.empty()) << why;
    for (const Walked& w : walked) {
        ASSERT_TRUE(load(w));
        for (const Hole& hole : block.holes) {
            const std::string what = w.label + ", " + kindName(hole.kind) + " hole";
            pick(facesOf(hole).back());
            const std::vector<DrillHoleFit::DrillHole> holes =
                DrillHoleFit::measureDrillHoles(world.scene, {model});
            ASSERT_EQ(holes.size(), 1u) << what;
            // The texts round what was measured; a size or place on a
            // rounding's edge (8.905) may go either way.
            EXPECT_NEAR(holes[0].centre.x, hole.x, 0.01) << what;
            EXPECT_NEAR(holes[0].centre.y, hole.y, 0.01) << what;
            EXPECT_NEAR(holes[0].diameter, hole.diameter, 0.01) << what;
            const std::string at =
                "at (" + fmt::format("{:.2f}, {:.2f}", holes[0].centre.x, holes[0].centre.y) + ")";
            const bool through = hole.wallDepth >= block.height;
            // A drill of the hole's size: no refusal; what it leaves said.
            const DrillHoleFit::Findings fitting =
                DrillHoleFit::drillFindings(drillFor(hole), holes, block.height);
            EXPECT_TRUE(fitting.refusals.empty()) << what;
            std::vector<std::string> expectedNotes;
            if (hole.kind == Kind::Counterbored)
                expectedNotes.push_back("The counterbore of diameter ");
            if (hole.kind == Kind::Countersunk)
                expectedNotes.push_back("The countersink of diameter ");
            ASSERT_EQ(fitting.notes.size(), expectedNotes.size()) << what;
            for (size_t k = 0; k < expectedNotes.size(); ++k) {
                const std::size_t said = fitting.notes[k].find(expectedNotes[k]);
                ASSERT_NE(said, std::string::npos) << what << ": " << fitting.notes[k];
                if (hole.kind == Kind::Counterbored) {
                    EXPECT_NEAR(numberAt(fitting.notes[k], said + expectedNotes[k].size()),
                                hole.stepDiameter, 0.011)
                        << what << ": " << fitting.notes[k];
                }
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
                                                     holes[0].diameter, at)),
                      std::string::npos)
                << what << ": " << thin.notes[0];
        }
    }
}

// Every face of the block that belongs to no hole (the top, the sides, a
// chamfer, the pocket's floor and walls, the island, the boss): picked
// alone it is refused, named, and makes no program; picked with a hole's
// face it is said to be left and the hole is drilled as if picked alone.
void HoleKinds::drillFaceOfNoHole(bool freecadWritten)
{
    std::string why;
    const std::vector<Walked> walked = blocks(freecadWritten, why);
    ASSERT_FALSE(walked.empty()) << why;
    for (const Walked& w : walked) {
        ASSERT_TRUE(load(w));
        const Ids ofHoles = facesOfHoles();
        const Hole& first = block.holes.front();
        const int32_t holeFace = facesOf(first).back();
        pick(holeFace);
        int result = -1;
        const std::vector<glm::dvec3> alone =
            drillProgram(world.scene, model, drillFor(first), static_cast<int32_t>(ToolType::Drill),
                         block.height, result);
        ASSERT_EQ(result, 0) << w.label;
        ASSERT_FALSE(alone.empty()) << w.label;
        bool topTried = false;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords) {
            if (std::find(ofHoles.begin(), ofHoles.end(), r.faceIndex) != ofHoles.end())
                continue;
            const std::string what = w.label + ", face " + std::to_string(r.faceIndex) + " (kind " +
                                     std::to_string(r.surfaceKind) + ")";
            topTried =
                topTried ||
                (r.surfaceKind == 0 && std::abs(r.worldBoxMax[2] - r.worldBoxMin[2]) < 1e-6 &&
                 std::abs(r.worldBoxMax[2] - model->getWorldBounds().max.z) < 1e-3);
            pick(r.faceIndex);
            const DrillHoleFit::Findings found = DrillNoHolePick::findings({model});
            ASSERT_EQ(found.refusals.size(), 1u) << what;
            EXPECT_TRUE(found.notes.empty()) << what;
            EXPECT_NE(found.refusals[0].find("is no hole's face"), std::string::npos)
                << what << ": " << found.refusals[0];
            EXPECT_NE(found.refusals[0].find("Pick a hole's wall, floor or rim"), std::string::npos)
                << what << ": " << found.refusals[0];
            EXPECT_TRUE(DrillHoleFit::measureDrillHoles(world.scene, {model}).empty()) << what;
            const std::vector<glm::dvec3> none =
                drillProgram(world.scene, model, drillFor(first),
                             static_cast<int32_t>(ToolType::Drill), block.height, result);
            EXPECT_NE(result, 0) << what;
            EXPECT_TRUE(none.empty()) << what;

            model->selectedFaces = {holeFace, r.faceIndex};
            model->pickedFace = r.faceIndex;
            const DrillHoleFit::Findings mixed = DrillNoHolePick::findings({model});
            EXPECT_TRUE(mixed.refusals.empty()) << what;
            ASSERT_EQ(mixed.notes.size(), 1u) << what;
            EXPECT_NE(mixed.notes[0].find("it is left"), std::string::npos) << mixed.notes[0];
            EXPECT_EQ(drillProgram(world.scene, model, drillFor(first),
                                   static_cast<int32_t>(ToolType::Drill), block.height, result),
                      alone)
                << what;
            EXPECT_EQ(result, 0) << what;
        }
        EXPECT_TRUE(topTried) << w.label << ": the top face was not among those tried";
    }
}

// The same faces given to a 3D thread: each refused alone, named, save a
// boss's upright round side, which a thread mill threads from outside;
// with a hole's face, the thread's own checks take the pick.
void HoleKinds::threadFaceOfNoHole(bool freecadWritten)
{
    std::string why;
    const std::vector<Walked> walked = blocks(freecadWritten, why);
    ASSERT_FALSE(walked.empty()) << why;
    for (const Walked& w : walked) {
        ASSERT_TRUE(load(w));
        const Ids ofHoles = facesOfHoles();
        const int32_t holeFace = facesOf(block.holes.front()).back();
        int refused = 0;
        for (const StepFaceRecord& r : model->stepFaceCache->stepFaceWorldRecords) {
            if (std::find(ofHoles.begin(), ofHoles.end(), r.faceIndex) != ofHoles.end())
                continue;
            const std::string what = w.label + ", face " + std::to_string(r.faceIndex) + " (kind " +
                                     std::to_string(r.surfaceKind) + ")";
            const bool roundSide = r.surfaceKind == 1 && std::abs(r.axis.z) > 0.99f;
            pick(r.faceIndex);
            const std::vector<std::string> alone = DrillNoHolePick::threadRefusals({model});
            if (roundSide) {
                EXPECT_TRUE(alone.empty()) << what << ": a boss's side is threaded from outside";
                continue;
            }
            ASSERT_EQ(alone.size(), 1u) << what;
            ++refused;
            const double x = 0.5 * (r.worldBoxMin[0] + r.worldBoxMax[0]);
            const double y = 0.5 * (r.worldBoxMin[1] + r.worldBoxMax[1]);
            for (const std::string& part :
                 {std::string("is no hole's face: a thread mill threads holes"),
                  fmt::format("around ({:.2f}, {:.2f}) at Z {:.2f}", x, y, r.worldBoxMax[2]),
                  std::string("Pick a hole's wall, floor or rim")})
                EXPECT_NE(alone[0].find(part), std::string::npos) << what << ": " << alone[0];

            model->selectedFaces = {holeFace, r.faceIndex};
            model->pickedFace = r.faceIndex;
            EXPECT_TRUE(DrillNoHolePick::threadRefusals({model}).empty()) << what;
        }
        EXPECT_GT(refused, 0) << w.label;
    }
}

TEST_F(HoleKinds, DrillHoleKindsFaceOfNoHoleRefusedNamed)
{
    drillFaceOfNoHole(false);
}

TEST_F(HoleKinds, DrillHoleKindsFaceOfNoHoleOnBlocksFreecadWrote)
{
    if (const std::string why = brenwick::test::freecad::unavailable(); !why.empty())
        GTEST_SKIP() << why;
    drillFaceOfNoHole(true);
}

TEST_F(HoleKinds, ThreadOnWallFaceOfNoHoleRefusedNamed)
{
    threadFaceOfNoHole(false);
}

TEST_F(HoleKinds, ThreadOnWallFaceOfNoHoleOnBlocksFreecadWrote)
{
    if (const std::string why = brenwick::test::freecad::unavailable(); !why.empty())
        GTEST_SKIP() << why;
    threadFaceOfNoHole(true);
}

// Each rule on our own writer's blocks and on FreeCAD's, every face of
// every hole picked.
TEST_F(HoleKinds, HolePickedAnyFaceGivesTheSameHoleChecksAndPrograms)
{
    holePickedAnyFace(false);
}

TEST_F(HoleKinds, HolePickedAnyFaceOnBlocksFreecadWrote)
{
    if (const std::string why = brenwick::test::freecad::unavailable(); !why.empty())
        GTEST_SKIP() << why;
    holePickedAnyFace(true);
}

TEST_F(HoleKinds, ThreadOnWallWhicheverFaceIsPickedAndTheHolderChecked)
{
    threadOnWall(false);
}

TEST_F(HoleKinds, ThreadOnWallOnBlocksFreecadWrote)
{
    if (const std::string why = brenwick::test::freecad::unavailable(); !why.empty())
        GTEST_SKIP() << why;
    threadOnWall(true);
}

TEST_F(HoleKinds, DrillHoleKindsEachDrilledOrRefusedWithItsReason)
{
    drillHoleKinds(false);
}

TEST_F(HoleKinds, DrillHoleKindsOnBlocksFreecadWrote)
{
    if (const std::string why = brenwick::test::freecad::unavailable(); !why.empty())
        GTEST_SKIP() << why;
    drillHoleKinds(true);
}

// The guided 3D scheme offers its thread and drill pages when the models
// have a hole to pick from above: every block with a hole, of whichever
// kind and size (a 6.8 tap hole, a bore of 16), gets them, on our own
// writer's blocks of one hole each and on FreeCAD's; a block without one
// gets none.
TEST_F(HoleKinds, WizardHolePagesEveryPart)
{
    std::vector<Walked> walked;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Block block = brenwick::test::holekinds::seededBlock(seed);
        std::mt19937 random(seed * 7919u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Hole hole = block.holes[seed % block.holes.size()];
        hole.diameter = 3.0 + 13.0 * unit(random);
        hole.x = 13.0;
        if (hole.kind == Kind::Counterbored)
            hole.stepDiameter = hole.diameter + 3.0 + 3.0 * unit(random);
        else if (hole.kind == Kind::Countersunk)
            hole.stepDiameter = hole.diameter + 2.0 + 3.0 * unit(random);
        if (hole.kind == Kind::Countersunk)
            hole.stepDepth = 0.5 * (hole.stepDiameter - hole.diameter);
        block.holes = {hole};
        block.length = 26.0;
        walked.push_back(
            {fmt::format("seed {}, a {} hole of {:.2f}", seed, kindName(hole.kind), hole.diameter),
             block,
             100u + seed,
             {}});
    }
    std::string why;
    for (const Walked& w : blocks(true, why))
        walked.push_back(w);
    Block plain;
    plain.length = 40.0;
    plain.width = 30.0;
    plain.height = 20.0;
    walked.push_back({"a block without holes", plain, 99u, {}});
    for (const Walked& w : walked) {
        ASSERT_TRUE(load(w));
        EXPECT_EQ(StepFaceSelection::hasTopViewSelectableHoleFromObjects({model->uuid}),
                  !w.block.holes.empty())
            << w.label;
    }
    if (!why.empty())
        std::printf("[ skipped ] FreeCAD's blocks: %s\n", why.c_str());
}

// A hole's kind comes from the part: a cone round the top of a bore as
// wide as a screw head's countersink is a countersink, a bore's narrow edge
// break is its chamfer, though both are 90-degree cones; the drill names each as it is
// and says what it leaves, and how deep the hole is in the material comes
// from the part, not from the stock above it. Over seeded holes of 4 to 24
// mm, through and blind.
TEST_F(HoleKindsFromPart, ChamferOrCountersinkByItsWidthAndTheDepthInTheMaterial)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed * 104729u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Block b;
        b.length = b.width = 70.0;
        Hole hole;
        hole.kind = Kind::Countersunk;
        hole.x = hole.y = 35.0;
        hole.diameter = 4.0 + 20.0 * unit(random);
        const bool chamfer = seed % 2 == 0;
        // Across each side: a chamfer's 2 to 6 hundredths of the bore (0.2
        // mm at least), a countersink's 3 to 4.5 tenths.
        const double across = chamfer ? std::max(0.2, (0.02 + 0.04 * unit(random)) * hole.diameter)
                                      : (0.3 + 0.15 * unit(random)) * hole.diameter;
        // 90 degrees, as the block's writer makes its cones: the angle a
        // countersink and a 45-degree chamfer share.
        hole.stepDiameter = hole.diameter + 2.0 * across;
        hole.stepDepth = across;
        // The bore goes on 3 mm at least below its cone.
        b.height = across + 10.0 + 10.0 * unit(random);
        hole.wallDepth =
            unit(random) < 0.5 ? b.height : across + 3.0 + (b.height - across - 5.0) * unit(random);
        b.holes = {hole};
        const std::string what =
            fmt::format("seed {}: a {} of {:.2f} round a {:.2f} hole", seed,
                        chamfer ? "chamfer" : "countersink", hole.stepDiameter, hole.diameter);
        ASSERT_TRUE(load({what, b, 200u + seed, {}})) << what;
        pick(facesOf(hole).front());
        const std::vector<DrillHoleFit::DrillHole> holes =
            DrillHoleFit::measureDrillHoles(world.scene, {model});
        ASSERT_EQ(holes.size(), 1u) << what;
        const DrillHoleFit::DrillHole& found = holes[0];
        EXPECT_NEAR(found.diameter, hole.diameter, 0.01) << what;
        EXPECT_EQ(found.kind.find(chamfer ? "chamfered" : "countersunk") != std::string::npos, true)
            << what << ": " << found.kind;
        EXPECT_EQ(found.kind.find(chamfer ? "countersunk" : "chamfered"), std::string::npos)
            << what << ": " << found.kind;
        EXPECT_NEAR(chamfer ? found.rimChamferDiameter : found.countersinkDiameter,
                    hole.stepDiameter, 0.05)
            << what;
        EXPECT_EQ(chamfer ? found.countersinkDiameter : found.rimChamferDiameter, 0.0) << what;

        // A stock 8 mm deeper than the part: the hole is as deep in the
        // material as the part makes it.
        const DrillHoleFit::DrillTool drill{hole.diameter, 60.0, 80.0, Hole::kPointHalfAngle};
        const DrillHoleFit::Findings said =
            DrillHoleFit::drillFindings(drill, holes, b.height + 8.0);
        EXPECT_TRUE(said.refusals.empty()) << what;
        ASSERT_EQ(said.notes.size(), 1u) << what;
        EXPECT_NE(said.notes[0].find(chamfer ? "The chamfer round the top of the hole"
                                             : "The countersink of diameter"),
                  std::string::npos)
            << what << ": " << said.notes[0];
        const bool through = hole.wallDepth >= b.height;
        EXPECT_NEAR(found.bottomDepth, through ? b.height : hole.wallDepth, 0.01) << what;
        EXPECT_NEAR(found.topDepth, hole.stepDepth, 0.01) << what;
        // A flute just short of the hole's own depth in the material is
        // refused with that depth, not the stock's.
        DrillHoleFit::DrillTool shortFlute = drill;
        const double inMaterial =
            DrillHoleFit::tipDepth(drill, found, b.height + 8.0) - found.topDepth;
        shortFlute.fluteLength = inMaterial - 0.5;
        const DrillHoleFit::Findings refused =
            DrillHoleFit::drillFindings(shortFlute, holes, b.height + 8.0);
        ASSERT_EQ(refused.refusals.size(), 1u) << what;
        EXPECT_NE(refused.refusals[0].find(fmt::format("is {:.2f} mm deep", inMaterial)),
                  std::string::npos)
            << what << ": " << refused.refusals[0];
    }
}

} // namespace
