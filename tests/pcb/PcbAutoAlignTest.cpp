// The automatic alignment run of the Bottom page over the board placed on
// 100 × 80 × 1.6 stock: the move and its record, the up-to-date test, the
// Confirmed state, accumulation, verification and the move of the topmost
// meshes only.
#include "tests/pcb/PcbAlignmentFixture.h"

#include "model/Paths.h"
#include "pcb/services/outline/PCBAlignmentService.h"
#include "pcb/workflow/alignment/PCBBottomExecutionMove.h"

#include <QLabel>
#include <QSignalSpy>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Runs the automatic alignment on a placed board and checks what it leaves in the Bottom face's
// state, the scene and one toolpath. Set-up activates the Bottom side, adds a toolpath marked
// successful and clears the project's changed flag, so each test starts from the same state. The
// tests then call the controller's run, forced or not, or move the Bottom graphics directly. They
// compare the Bottom datum's centre and the recorded correction matrix with the expected move.
// Repaint signals and the changed flag tell a run that acted from one that was skipped.
class PcbAutoAlign : public PcbAlignmentFixture
{
protected:
    void SetUp() override
    {
        PcbAlignmentFixture::SetUp();
        importAndPlaceBoard();
        makePages();
        stack->setCurrentWidget(bottomPage);
        ASSERT_TRUE(PCBSourceService::activateExecutionSide(projectRecord(),
                                                            PCBExecutionSide::Bottom, &pcbScene));
        // The toolpath below goes into the Coordinates at index 1, which must be the side now
        // active.
        ASSERT_EQ(project().emCurMachiningAngle, 1);
        operation = new Paths();
        // Starting from Success makes a later None visible as the effect of a run.
        operation->setPathState(PathState::Success);
        Coordinates* bottom = project().lstCoordinate.value(1);
        ASSERT_NE(bottom, nullptr);
        // This is a local copy of the list, so the appended path reaches the Coordinates only
        // through setPath.
        QList<Paths*> operations = bottom->getPath();
        operations.append(operation);
        bottom->setPath(operations);
        // Cleared last, so that changed() reports only what the test itself does and not the
        // import or the set-up above.
        ProjectManager::getInstance().setIsProjectChanged(false);
    }
    PCBFaceState& bottomFace() { return pcb().bottomFace; }
    // Reads X and Y of the translation from a 4 × 4 matrix stored column by column, at elements 12
    // and 13. EXPECT does not stop the function, so the size is tested again before indexing; a
    // matrix of another size gives (0, 0).
    static glm::dvec2 translationOf(const PCBTransformInfo& transform)
    {
        EXPECT_EQ(transform.state, PCBTransformState::Configured);
        EXPECT_EQ(transform.matrix.size(), 16);
        return transform.matrix.size() == 16
                   ? glm::dvec2(transform.matrix.at(12), transform.matrix.at(13))
                   : glm::dvec2(0.0);
    }
    // Asks the service for the datum at each call, so the values taken before and after a run
    // differ by the move.
    glm::dvec2 bottomDatumCentre()
    {
        const PCBAlignmentDatumPair pair =
            PCBSourceService::alignmentDatumPair(project(), scene(), nullptr);
        return {(pair.bottom.minX + pair.bottom.maxX) / 2,
                (pair.bottom.minY + pair.bottom.maxY) / 2};
    }

    Paths* operation = nullptr;
};

} // namespace

TEST_F(PcbAutoAlign, TheFirstRunMovesTheBottomOntoTheTopDatumAndRecordsIt)
{
    const glm::dvec2 before = bottomDatumCentre();
    QSignalSpy repaints(controller.get(), &PCBAlignmentController::sigViewUpdateRequested);
    controller->runAutoAlignment(false);
    EXPECT_EQ(bottomFace().alignmentState, PCBAlignmentState::Aligned);
    EXPECT_EQ(bottomFace().alignmentMessage,
              "Aligned automatically using side-specific mapped PCB outlines: X 10.000 mm, Y "
              "40.000 mm (tolerance 0.050 mm).");
    EXPECT_EQ(bottomFace().alignmentAlgorithmVersion, PCBAlignmentService::algorithmVersion());
    const glm::dvec2 after = bottomDatumCentre();
    // The measured datum and the recorded correction are checked apart: a matrix holding (10, 40)
    // alone would not show that the geometry moved.
    EXPECT_NEAR(after.x - before.x, 10.0, 1e-4);
    EXPECT_NEAR(after.y - before.y, 40.0, 1e-4);
    const glm::dvec2 correction = translationOf(bottomFace().manualCorrectionTransform);
    EXPECT_NEAR(correction.x, 10.0, 1e-6);
    EXPECT_NEAR(correction.y, 40.0, 1e-6);
    const glm::dvec2 topPlacement = translationOf(pcb().topFace.placementTransform);
    EXPECT_NEAR(topPlacement.x, 30.0, 1e-6);
    EXPECT_NEAR(topPlacement.y, 25.0, 1e-6);
    EXPECT_EQ(operation->getPathState(), PathState::None) << "its toolpath no longer fits";
    EXPECT_TRUE(changed());
    EXPECT_GE(repaints.count(), 1);
    // The page shows the outcome.
    EXPECT_EQ(bottomPage->findChild<QLabel*>("labelAutoAlignmentStatus")->text(),
              bottomFace().alignmentMessage);
}

TEST_F(PcbAutoAlign, AnUpToDateRunDoesNothingUntilTheTopMovesOrItIsForced)
{
    controller->runAutoAlignment(false);
    // The first run sets the changed flag; without this reset the repeated run could not be seen
    // to leave the project alone.
    ProjectManager::getInstance().setIsProjectChanged(false);
    QSignalSpy repaints(controller.get(), &PCBAlignmentController::sigViewUpdateRequested);
    controller->runAutoAlignment(false);
    EXPECT_EQ(repaints.count(), 0);
    EXPECT_FALSE(changed());

    // A Top placement 0.1 mm from the Top datum: not in place any more.
    pcb().topFace.placementTransform.matrix[12] += 0.1;
    // The shift of 0.1 mm exceeds the 0.05 mm tolerance, so even an unforced run acts again.
    controller->runAutoAlignment(false);
    EXPECT_GE(repaints.count(), 1);
    EXPECT_TRUE(changed());

    // Already in place, forced: nothing moves, the toolpaths stay, the
    // correction is pre-multiplied by the identity.
    operation->setPathState(PathState::Success);
    const glm::dvec2 before = bottomDatumCentre();
    controller->runAutoAlignment(true);
    EXPECT_EQ(bottomFace().alignmentState, PCBAlignmentState::Aligned);
    EXPECT_EQ(operation->getPathState(), PathState::Success);
    EXPECT_NEAR(bottomDatumCentre().x, before.x, 1e-9);
    const glm::dvec2 correction = translationOf(bottomFace().manualCorrectionTransform);
    // The correction stays at (10, 40); adding the first move once more would give (20, 80).
    EXPECT_NEAR(correction.x, 10.0, 1e-6);
    EXPECT_NEAR(correction.y, 40.0, 1e-6);
}

TEST_F(PcbAutoAlign, TheSharedTopReferenceIsUpToDateOnlyWithinATenThousandth)
{
    // A run recorded with the shared Top reference's version and tolerance.
    controller->runAutoAlignment(false);
    // Starts true, so the assertion below passes only if the call itself writes false.
    bool shared = true;
    PCBSourceService::alignmentDatumPair(project(), scene(), &shared);
    ASSERT_FALSE(shared) << "this board's outlines are mapped per side";
    struct Case
    {
        double offset;
        bool runs;
    };
    const Case cases[] = {{0.0001, false}, {0.0002, false}, {0.04, false}, {0.06, true}};
    for (const Case& c : cases) {
        // A forced run comes before each offset, so that every case is measured from a fresh
        // alignment.
        controller->runAutoAlignment(true);
        pcb().topFace.placementTransform.matrix[12] += c.offset;
        // Created after the forced run, whose repaints would otherwise count towards the case.
        QSignalSpy repaints(controller.get(), &PCBAlignmentController::sigViewUpdateRequested);
        controller->runAutoAlignment(false);
        // With the 0.05 mm tolerance, a shift of 0.04 mm is skipped and one of 0.06 mm triggers a
        // run.
        EXPECT_EQ(repaints.count() > 0, c.runs) << c.offset << " (0.05 mm for mapped outlines)";
    }
}

TEST_F(PcbAutoAlign, AConfirmedSideIsKeptUnlessForced)
{
    bottomFace().alignmentState = PCBAlignmentState::Confirmed;
    const glm::dvec2 before = bottomDatumCentre();
    controller->runAutoAlignment(false);
    EXPECT_EQ(bottomFace().alignmentState, PCBAlignmentState::Confirmed);
    EXPECT_NEAR(bottomDatumCentre().x, before.x, 1e-9);
    EXPECT_FALSE(changed());
    controller->runAutoAlignment(true);
    EXPECT_EQ(bottomFace().alignmentState, PCBAlignmentState::Aligned);

    // Read-only, or not on the Bottom side: nothing at all.
    bottomFace().alignmentState = PCBAlignmentState::NotChecked;
    // Read-only holds back even a forced run. The state was set to NotChecked first because a run
    // that went through would show as Aligned.
    pcb().bReadOnly = true;
    ProjectManager::getInstance().setIsProjectChanged(false);
    controller->runAutoAlignment(true);
    EXPECT_EQ(bottomFace().alignmentState, PCBAlignmentState::NotChecked);
    EXPECT_FALSE(changed());
}

TEST_F(PcbAutoAlign, TwoRunsAccumulateTheirTranslations)
{
    controller->runAutoAlignment(true);
    // The user drags the Bottom side 3 mm right and 2 mm back.
    ASSERT_GT(transformBottomExecutionGraphics(
                  project(), scene(), glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 2.0f, 0.0f))),
              0);
    // The drag is not part of the recorded correction, so this run finds the Bottom off by (3, 2)
    // and moves it by (-3, -2). Joined to the first correction of (10, 40), that leaves (7, 38).
    controller->runAutoAlignment(true);
    EXPECT_EQ(bottomFace().alignmentState, PCBAlignmentState::Aligned);
    EXPECT_EQ(bottomFace().alignmentMessage,
              "Aligned automatically using side-specific mapped PCB outlines: X -3.000 mm, Y "
              "-2.000 mm (tolerance 0.050 mm).");
    const glm::dvec2 correction = translationOf(bottomFace().manualCorrectionTransform);
    EXPECT_NEAR(correction.x, 7.0, 1e-5);
    EXPECT_NEAR(correction.y, 38.0, 1e-5);
}

TEST_F(PcbAutoAlign, OnlyTheTopmostListedMeshesMove)
{
    PCBSourceRecord* copper = sourceNamed("board-bottom.gbl");
    ASSERT_NE(copper, nullptr);
    QList<Graphics*> layers =
        PCBSourceService::graphicsForSourceSide(project(), *copper, PCBExecutionSide::Bottom);
    ASSERT_FALSE(layers.isEmpty());
    Graphics* layer = layers.first();
    Mesh* root = scene()->getMeshById(layer->getMeshesUuidList().front());
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->children.empty());
    Mesh* child = root->children.front();
    // The layer also lists a mesh below one it lists.
    std::vector<std::string> uuids = layer->getMeshesUuidList();
    uuids.push_back(child->uuid);
    // The layer now lists both the root and its child, the case in which a move applied to every
    // listed mesh would shift the child twice.
    layer->setMeshesUuidList(uuids);
    // The world matrix is brought up to date before each reading, here and after the move, so that
    // the difference is the move alone.
    child->syncTransform();
    const float childX = child->worldMatrix[3][0];
    const int moved = transformBottomExecutionGraphics(
        project(), scene(), glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 0.0f, 0.0f)));
    child->syncTransform();
    // Moved with its root and again by itself, the child would have shifted by 10 instead of 5.
    EXPECT_NEAR(child->worldMatrix[3][0] - childX, 5.0f, 1e-4) << "moved once, with its root";
    EXPECT_GT(moved, 0);
    const QList<Mesh*> roots = meshesOf("board-bottom.gbl", PCBExecutionSide::Bottom);
    // Strictly below the sum plus one, so the count may equal the Bottom meshes of the three
    // sources together but not exceed them.
    EXPECT_LT(moved, roots.size() + int(meshesOf("board.drl", PCBExecutionSide::Bottom).size()) +
                         int(meshesOf("board-outline.gko", PCBExecutionSide::Bottom).size()) + 1);
}
