// Mapped layers into the Top and Bottom machining coordinates: the read-
// only and empty cases, Ignore layers, the coordinates' origins from the
// stock and work origin, layers claimed by both sides or listed twice, and
// the Bottom mirror: applied once as one undoable step whose undo and redo
// keep the mirrored flag, the Bottom alignment and the Bottom operations
// in step, and made inert when the placement takes the mirror back itself.

#include "tests/pcb/PcbProjectFixture.h"

#include "geometry/Aabb.h"
#include "model/Paths.h"
#include "scene/AxisNodeMesh.h"
#include "workspace/commands/CommandManager.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using Side = PCBExecutionSide;

// The tests call PCBSourceService directly over the fixture's project and scene, then compare the
// source records, the graphics lists of the two coordinates and the world matrices of the meshes.
// Most import board files, bend a record or a list into the state under test, and run the
// placement through place(). Matrices and boxes taken before an undo, redo or second placement are
// the reference for what comes after. The undo history is one shared instance, so it is emptied on
// both sides of each test to keep the step counts exact.
class PcbPlacement : public PcbProjectFixture
{
protected:
    // The base comes first because it resets the project, which would drop a stock set earlier.
    // Half of this stock is 50, 40 and 0.8, the figures that the expected origins below are built
    // from.
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        CommandManager::instance()->clearHistory();
        project().stStockInfo.length = 100.0;
        project().stStockInfo.width = 80.0;
        project().stStockInfo.height = 1.6;
    }
    void TearDown() override
    {
        // The recorded steps go while the project they were made over is still there; the base
        // resets it afterwards.
        CommandManager::instance()->clearHistory();
        PcbProjectFixture::TearDown();
    }

    // An ASSERT in a helper leaves only the helper, so after a failed import the calling test
    // still runs on. Each copy keeps its fixture's name, which is what source() later searches
    // for.
    void importBoard(std::initializer_list<const char*> names)
    {
        QStringList files;
        for (const char* name : names)
            files << copyOf(name, name);
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
    }
    // Gives a reference into the project's own list, so tests change the record by writing to it.
    // It is valid only while that list is neither cleared nor regrown. An unknown name fails the
    // test and falls back to the first record, which needs a list that is not empty.
    PCBSourceRecord& source(const char* name)
    {
        for (PCBSourceRecord& s : pcb().sources)
            if (s.originalFileName == name)
                return s;
        ADD_FAILURE() << name;
        return pcb().sources[0];
    }
    QList<Graphics*> layersOf(const char* name)
    {
        return PCBSourceService::graphicsForSource(project(), source(name));
    }
    // Key 0 is Top and key 1 is Bottom. value() gives null while Bottom has not been made and,
    // unlike operator[], adds no empty entry by being asked.
    Coordinates* bottom() { return project().lstCoordinate.value(1, nullptr); }
    glm::AABB boundsOf(const QList<Graphics*>& layers)
    {
        glm::AABB box;
        PCBSourceService::layerRootsWorldBounds(layers, scene(), box);
        return box;
    }
    // Syncs each root before reading its stored world matrix, and copies the matrix, so a snapshot
    // keeps its numbers when a later undo moves the mesh. Two snapshots of the same layers are
    // paired by index.
    std::vector<glm::mat4> worldMatrices(const QList<Graphics*>& layers)
    {
        std::vector<glm::mat4> out;
        for (Mesh* mesh : PCBSourceService::rootMeshesOfGraphics(layers, scene())) {
            PCBSourceService::syncMeshHierarchy(mesh);
            out.push_back(mesh->worldMatrix);
        }
        return out;
    }
    static void expectSame(const std::vector<glm::mat4>& a, const std::vector<glm::mat4>& b)
    {
        // Fatal on purpose: with lists of different length the loop below would read past the end
        // of b.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    EXPECT_NEAR(a[i][c][r], b[i][c][r], 1e-4) << i << c << r;
    }
    bool place(QString* error = nullptr)
    {
        return PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene, error);
    }
    std::size_t history() const { return CommandManager::instance()->undoStack.size(); }
};

} // namespace

// Three early exits of the placement: read-only succeeds and touches nothing, no sources succeeds
// but clears the mirror flag, and a null scene fails.
TEST_F(PcbPlacement, ReadOnlyAndEmptyProjects)
{
    importBoard({"board-top.gtl"});
    // An Ignore layer on another side is what a writable project would have moved to Top, so an
    // unchanged side proves that read-only stops before the records are normalised.
    source("board-top.gtl").layerType = PCBLayerType::Ignore;
    source("board-top.gtl").sourceSide = PCBSourceSide::SharedMechanical;
    pcb().bReadOnly = true;
    pcb().bottomFace.manualMirrorApplied = true;
    EXPECT_TRUE(place());
    EXPECT_EQ(source("board-top.gtl").sourceSide, PCBSourceSide::SharedMechanical);
    EXPECT_TRUE(pcb().bottomFace.manualMirrorApplied);

    pcb().bReadOnly = false;
    // With no layers left there is nothing mirrored, so the flag set above must fall, and no
    // Bottom coordinate is made for an empty board.
    pcb().sources.clear();
    EXPECT_TRUE(place());
    EXPECT_FALSE(pcb().bottomFace.manualMirrorApplied);
    EXPECT_EQ(bottom(), nullptr);

    QString error;
    // The source list is still empty here, so the missing scene is reported ahead of the success
    // that an empty project gets.
    EXPECT_FALSE(PCBSourceService::reconcileCoordinatePlacement(projectRecord(), nullptr, &error));
    EXPECT_EQ(error, "The PCB scene is not available, so the mapped layers could not be placed.");
}

TEST_F(PcbPlacement, IgnoreLayersGoToTop)
{
    importBoard({"board-top.gtl", "board-bottom.gbl"});
    PCBSourceRecord& ignored = source("board-bottom.gbl");
    ignored.layerType = PCBLayerType::Ignore;
    ignored.sourceSide = PCBSourceSide::SharedMechanical;
    // An unassigned side is an error for a mapped layer, as AFailureAfterChangesMarksTheProject
    // shows; for an Ignore layer it is replaced by Top instead.
    ignored.executionSide = Side::Unassigned;
    EXPECT_TRUE(place());
    EXPECT_EQ(ignored.sourceSide, PCBSourceSide::Top);
    EXPECT_EQ(ignored.executionSide, Side::Top);
    for (Graphics* layer : layersOf("board-bottom.gbl"))
        EXPECT_TRUE(top->getGraphics().contains(layer));
}

TEST_F(PcbPlacement, MachiningCoordinatesFollowTheStockAndWorkOrigin)
{
    // Each Bottom origin is the Top one with x and z negated: Top point 4 at (50, 40, 0.8) pairs
    // with Bottom point 9 at (-50, 40, -0.8). The settings 5 and 12 both end at Top point 0 and
    // Bottom point 5.
    const struct
    {
        int emOriginPoint;
        int topPoint;
        glm::vec3 topOrigin;
        int bottomPoint;
        glm::vec3 bottomOrigin;
    } cases[] = {
        {5, 0, {-50.0f, -40.0f, 0.8f}, 5, {50.0f, -40.0f, -0.8f}},
        {12, 0, {-50.0f, -40.0f, 0.8f}, 5, {50.0f, -40.0f, -0.8f}},
        {4, 4, {50.0f, 40.0f, 0.8f}, 9, {-50.0f, 40.0f, -0.8f}},
    };
    for (const auto& c : cases) {
        // Gives every case a fresh project and stock within the one test, so no coordinate made
        // for the previous case can be found again.
        TearDown();
        SetUp();
        project().emOriginPoint = c.emOriginPoint;
        // The fixture's own Top system leaves; the service makes both.
        project().lstCoordinate.remove(0);
        // Out of the map, the fixture's Top has no other owner; this frees it should an ASSERT
        // below leave the test early.
        std::unique_ptr<Coordinates> fixtureTop(top);
        Coordinates* made[2] = {
            PCBSourceService::ensureMachiningCoordinate(project(), Side::Top, &pcbScene),
            PCBSourceService::ensureMachiningCoordinate(project(), Side::Bottom, &pcbScene)};
        const int points[2] = {c.topPoint, c.bottomPoint};
        const glm::vec3 origins[2] = {c.topOrigin, c.bottomOrigin};
        const char* names[2] = {"TOP", "BOTTOM"};
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(made[i], nullptr);
            EXPECT_EQ(made[i], project().lstCoordinate.value(i));
            EXPECT_EQ(made[i]->getId(), i);
            EXPECT_EQ(made[i]->getName(), names[i]);
            EXPECT_EQ(int(made[i]->getOriginPoint()), points[i]) << c.emOriginPoint;
            Mesh* node = scene()->getCoordinateById(made[i]->getUuid());
            ASSERT_NE(node, nullptr);
            PCBSourceService::syncMeshHierarchy(node);
            // Column 3 of the matrix is the translation, thus the node's origin in world space.
            const glm::vec3 at(node->worldMatrix[3]);
            EXPECT_NEAR(at.x, origins[i].x, 1e-4) << c.emOriginPoint << names[i];
            EXPECT_NEAR(at.y, origins[i].y, 1e-4) << c.emOriginPoint << names[i];
            EXPECT_NEAR(at.z, origins[i].z, 1e-4) << c.emOriginPoint << names[i];
        }
        // Found again, not made twice.
        EXPECT_EQ(PCBSourceService::ensureMachiningCoordinate(project(), Side::Bottom, &pcbScene),
                  made[1]);
        // Inserting under key 0 replaces the service's Top, and only then is that one deleted, so
        // the map never holds a dead pointer.
        project().lstCoordinate.insert(0, fixtureTop.release());
        top = project().lstCoordinate.value(0);
        delete made[0];
    }
}

TEST_F(PcbPlacement, ALayerOnBothSidesIsRefused)
{
    importBoard({"board-top.gtl", "board-bottom.gbl"});
    // Two records with different execution sides now name the same scene object.
    source("board-bottom.gbl").objectReference = source("board-top.gtl").objectReference;
    // The import may have set the flag, so it is lowered to show what the placement alone does.
    ProjectManager::getInstance().setIsProjectChanged(false);
    QString error;
    EXPECT_FALSE(place(&error));
    EXPECT_EQ(error, "A PCB scene object is mapped to both Top and Bottom.");
    // Nothing had changed before the refusal.
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
}

TEST_F(PcbPlacement, AFailureAfterChangesMarksTheProject)
{
    importBoard({"board-top.gtl", "board-bottom.gbl"});
    // The first record needs a correction and the second cannot be placed, so the failure comes
    // after a change. That change is kept, not rolled back, which is why the project must count as
    // changed.
    source("board-top.gtl").layerType = PCBLayerType::Ignore;
    source("board-top.gtl").sourceSide = PCBSourceSide::SharedMechanical;
    source("board-bottom.gbl").executionSide = Side::Unassigned;
    ProjectManager::getInstance().setIsProjectChanged(false);
    QString error;
    EXPECT_FALSE(place(&error));
    EXPECT_EQ(error, "PCB layer board-bottom.gbl does not have a valid execution side.");
    EXPECT_EQ(source("board-top.gtl").sourceSide, PCBSourceSide::Top);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
}

TEST_F(PcbPlacement, ALayerListedTwiceEndsOnceAtTheEndOfItsSide)
{
    importBoard({"board-top.gtl", "board-bottom.gbl", "board.drl"});
    ASSERT_TRUE(place());
    Graphics* copper = layersOf("board-bottom.gbl").front();
    ASSERT_TRUE(bottom()->getGraphics().contains(copper));
    // Listed in Top as well, and its mesh hung under the Top node.
    top->setGraphics(top->getGraphics() << copper);
    Mesh* mesh = meshOf(copper);
    // Detached from the Bottom node first, so that the mesh hangs under one parent only.
    mesh->parent->remove(mesh);
    scene()->getCoordinateById(top->getUuid())->add(mesh);

    ASSERT_TRUE(place());
    EXPECT_FALSE(top->getGraphics().contains(copper));
    // Counted rather than tested with contains(), which would also accept a layer listed twice.
    EXPECT_EQ(bottom()->getGraphics().count(copper), 1);
    EXPECT_EQ(scene()->getCoordinateBelongTo(mesh),
              scene()->getCoordinateById(bottom()->getUuid()));
    EXPECT_TRUE(pcb().bottomFace.manualMirrorApplied);
}

TEST_F(PcbPlacement, TheBottomMirrorIsOneUndoableStep)
{
    importBoard({"board-top.gtl", "board-bottom.gbl", "board.drl", "board-outline.gko"});
    ASSERT_TRUE(place());
    ASSERT_TRUE(pcb().bottomFace.manualMirrorApplied);
    ASSERT_EQ(history(), 1u);
    // The layers are held by pointer in a list of their own, so every later measurement is of the
    // same layers in the same order.
    const QList<Graphics*> bottomLayers = bottom()->getGraphics();
    const std::vector<glm::mat4> mirrored = worldMatrices(bottomLayers);
    const glm::AABB mirroredBox = boundsOf(bottomLayers);
    // The outline's Bottom copy supplies the mirror axis. Reflecting a box about its own centre
    // leaves that centre in place, so cx can be read while the mirror is applied.
    const glm::AABB copyBox = boundsOf(PCBSourceService::graphicsForReference(
        project(), source("board-outline.gko").sharedBottomObjectReference));
    const float cx = copyBox.getCenter().x;

    auto* bottomPath = new Paths();
    // A finished path and a passed alignment depend on how Bottom lies. They are planted here so
    // that the undo has something to invalidate.
    bottomPath->setPathState(PathState::Success);
    bottom()->setPath({bottomPath});
    pcb().bottomFace.alignmentState = PCBAlignmentState::Aligned;
    pcb().bottomFace.alignmentAlgorithmVersion = "v5";
    pcb().bottomFace.alignmentMessage = "aligned";

    facade.undo();
    EXPECT_FALSE(pcb().bottomFace.manualMirrorApplied);
    EXPECT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::NotChecked);
    EXPECT_TRUE(pcb().bottomFace.alignmentAlgorithmVersion.isEmpty());
    EXPECT_TRUE(pcb().bottomFace.alignmentMessage.isEmpty());
    // The path object stays and only its state falls back, as it was computed for the mirrored
    // layers.
    EXPECT_EQ(bottomPath->getPathState(), PathState::None);
    const std::vector<glm::mat4> plain = worldMatrices(bottomLayers);
    const glm::AABB plainBox = boundsOf(bottomLayers);
    // Mirrored about x = cx: the boxes are each other's reflection.
    EXPECT_NEAR(mirroredBox.min.x, 2.0f * cx - plainBox.max.x, 1e-3);
    // Reflection swaps the ends: with cx = 50, a plain box from 10 to 30 becomes 70 to 90, as 2 *
    // 50 - 30 = 70 and 2 * 50 - 10 = 90.
    EXPECT_NEAR(mirroredBox.max.x, 2.0f * cx - plainBox.min.x, 1e-3);
    EXPECT_NEAR(mirroredBox.min.y, plainBox.min.y, 1e-3);
    EXPECT_NEAR(mirroredBox.max.y, plainBox.max.y, 1e-3);
    // A reflection flips the determinant's sign, so the product is negative, as in 1 * -1. The
    // boxes alone could not tell a mirror from a half turn or a shift.
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_LT(glm::determinant(plain[i]) * glm::determinant(mirrored[i]), 0.0f);

    facade.redo();
    EXPECT_TRUE(pcb().bottomFace.manualMirrorApplied);
    expectSame(worldMatrices(bottomLayers), mirrored);

    // Undone again, a placement mirrors once and records one new step.
    facade.undo();
    ASSERT_TRUE(place());
    EXPECT_TRUE(pcb().bottomFace.manualMirrorApplied);
    expectSame(worldMatrices(bottomLayers), mirrored);
    EXPECT_EQ(history(), 1u);

    // A second placement finds everything in place and mirrors nothing.
    ASSERT_TRUE(place());
    // A second mirror would cancel the first, which the flag alone would not reveal; the matrices
    // would.
    expectSame(worldMatrices(bottomLayers), mirrored);
    EXPECT_EQ(history(), 1u);
}

TEST_F(PcbPlacement, TakingTheMirrorBackMakesEarlierStepsInert)
{
    importBoard({"board-top.gtl", "board-bottom.gbl", "board.drl"});
    ASSERT_TRUE(place());
    ASSERT_EQ(history(), 1u);
    // A Bottom layer listed in Top too: the placement takes the mirror
    // back, lists it once and mirrors anew.
    Graphics* copper = layersOf("board-bottom.gbl").front();
    top->setGraphics(top->getGraphics() << copper);
    ASSERT_TRUE(place());
    ASSERT_TRUE(pcb().bottomFace.manualMirrorApplied);
    // One step from each placement. Taking the first mirror back adds no step of its own.
    ASSERT_EQ(history(), 2u);
    const std::vector<glm::mat4> placed = worldMatrices(bottom()->getGraphics());

    // The newest step undoes; the older one is inert.
    facade.undo();
    EXPECT_FALSE(pcb().bottomFace.manualMirrorApplied);
    const std::vector<glm::mat4> plain = worldMatrices(bottom()->getGraphics());
    // If the older step still acted, it would flip the layers again and the matrices would differ
    // from plain.
    facade.undo();
    EXPECT_FALSE(pcb().bottomFace.manualMirrorApplied);
    expectSame(worldMatrices(bottom()->getGraphics()), plain);
    // Redo runs in the order of recording: the inert step first, then the newest one, which brings
    // the mirror back.
    facade.redo();
    facade.redo();
    expectSame(worldMatrices(bottom()->getGraphics()), placed);
}
