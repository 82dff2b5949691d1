// Centre-to-centre alignment on the Bottom page of the placed board: the
// session's start, its two phases, the recorded move, a move the reference
// does not follow, and the two ways to cancel.
#include "tests/pcb/PcbAlignmentFixture.h"

#include "model/Paths.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Adds a Bottom toolpath to the alignment fixture, so that the tests can see whether an alignment
// drops it.
class PcbCenterAlign : public PcbAlignmentFixture
{
protected:
    void SetUp() override
    {
        PcbAlignmentFixture::SetUp();
        // The user drills this board from the Bottom: the drill layer is a
        // Bottom object the alignment moves.
        importAndPlaceBoard(PCBSourceSide::Bottom);
        makePages();
        stack->setCurrentWidget(bottomPage);
        ASSERT_TRUE(PCBSourceService::activateExecutionSide(projectRecord(),
                                                            PCBExecutionSide::Bottom, &pcbScene));
        // Starts as computed; a later state of None shows that the alignment has dropped its
        // result.
        operation = new Paths();
        operation->setPathState(PathState::Success);
        Coordinates* bottom = project().lstCoordinate.value(1);
        ASSERT_NE(bottom, nullptr);
        bottom->setPath({operation});
        // Comes last, so that changed() reports what the test does and not this preparation.
        ProjectManager::getInstance().setIsProjectChanged(false);
    }
    // The first drawn node below a side's layers of one file.
    Mesh* drawnNode(const char* file, PCBExecutionSide side)
    {
        // A layer's root may be a bare group, so the search goes down to the first node that has a
        // geometry. The traversal runs on after a hit, and the check on found keeps the first one.
        for (Mesh* root : meshesOf(file, side)) {
            Mesh* found = nullptr;
            root->traverse([&found](Mesh* node) {
                if (!found && node->geometry)
                    found = node;
            });
            if (found)
                return found;
        }
        ADD_FAILURE() << file;
        return nullptr;
    }
    // Taken from the world bounds, so nodes under different parents can be compared; z is dropped
    // because the alignment is in the plane.
    static glm::vec2 centreOf(Mesh* mesh)
    {
        const glm::vec3 c = mesh->getWorldBounds().getCenter();
        return {c.x, c.y};
    }
    // Puts a Top node's centre at `where`.
    static void moveCentreTo(Mesh* mesh, glm::vec2 where)
    {
        const glm::vec2 d = where - centreOf(mesh);
        // Brings worldMatrix up to date before it is read. The translation stands on its left, so
        // the shift runs along the world axes whatever rotation or scale the mesh has.
        mesh->syncTransform();
        mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(d, 0.0f)) * mesh->worldMatrix,
                           true);
    }
    QPushButton* centreButton()
    {
        return bottomPage->findChild<QPushButton*>("btnCenterAlignBottom");
    }

    // The session's state signals, as they come.
    struct StateLog
    {
        struct Call
        {
            bool active;
            PCBExecutionSide side;
            bool hasSource;
        };
        // The connection's context is scope, not the controller alone, so it ends with this log
        // and the lambda cannot write to a dead one. As the last member, scope is destroyed first,
        // while calls still exists.
        explicit StateLog(PCBAlignmentController* controller)
        {
            QObject::connect(controller, &PCBAlignmentController::sigCenterAlignmentStateChanged,
                             &scope, [this](bool active, PCBExecutionSide side, bool hasSource) {
                                 calls.push_back({active, side, hasSource});
                             });
        }
        int count() const { return static_cast<int>(calls.size()); }
        std::vector<Call> calls;
        QObject scope;
    };

    // The one path of the Bottom coordinate, set anew in SetUp.
    Paths* operation = nullptr;
};

} // namespace

TEST_F(PcbCenterAlign, ASessionStartsOnlyOnTheBottomPageAndOnce)
{
    // With the Top page in front the call is refused.
    stack->setCurrentWidget(topPage);
    controller->beginCenterAlignment();
    EXPECT_FALSE(controller->isCenterAlignmentActive());

    stack->setCurrentWidget(bottomPage);
    stack->show();
    // Created after the refused start, so its count covers the click and the second start alone.
    QSignalSpy requested(controller.get(), &PCBAlignmentController::sigCenterAlignmentRequested);
    QTest::mouseClick(centreButton(), Qt::LeftButton);
    ASSERT_TRUE(controller->isCenterAlignmentActive());
    EXPECT_TRUE(centreButton()->isChecked());
    EXPECT_EQ(requested.count(), 1);
    QObject* session = controller->findChild<QObject*>("pcbCenterAlignmentSession");
    // A second start during a session keeps the same session object and sends no new request.
    controller->beginCenterAlignment();
    EXPECT_EQ(controller->findChild<QObject*>("pcbCenterAlignmentSession"), session);
    EXPECT_EQ(requested.count(), 1);

    // A read-only part: the button is unchecked again.
    controller->cancelCenterAlignment(true);
    pcb().bReadOnly = true;
    // Enabled by hand, because a disabled button would swallow the click. The click checks the
    // button by itself, so the refused start has to uncheck it.
    centreButton()->setEnabled(true);
    QTest::mouseClick(centreButton(), Qt::LeftButton);
    EXPECT_FALSE(controller->isCenterAlignmentActive());
    EXPECT_FALSE(centreButton()->isChecked());
}

TEST_F(PcbCenterAlign, ABottomThenATopPickMovesTheBottomAndConfirmsIt)
{
    // This is the same node as topRef below, so the selection to be given back is one the session
    // itself handles.
    Mesh* selectedBefore = drawnNode("board-top.gtl", PCBExecutionSide::Top);
    scene()->selectMeshes({selectedBefore}, true);
    Mesh* bottomRef = drawnNode("board-bottom.gbl", PCBExecutionSide::Bottom);
    Mesh* topRef = drawnNode("board-top.gtl", PCBExecutionSide::Top);
    Mesh* otherBottom = drawnNode("board.drl", PCBExecutionSide::Bottom);
    const glm::vec2 otherBefore = centreOf(otherBottom);
    controller->beginCenterAlignment();
    // Connected after the start, so the count begins at zero for the picks.
    StateLog states(controller.get());

    // A Top object first: ignored, still the Bottom phase.
    EXPECT_TRUE(controller->handleCenterAlignmentPick(topRef));
    EXPECT_EQ(states.count(), 0);
    EXPECT_FALSE(topRef->pickable);
    // Asking for the Top phase before a Bottom reference: nothing.
    controller->setCenterAlignmentPickSide(PCBExecutionSide::Top);
    EXPECT_EQ(states.count(), 0);

    // An accepted Bottom reference switches to the Top phase. What can be picked flips with it:
    // Top nodes can be, Bottom nodes no longer.
    EXPECT_TRUE(controller->handleCenterAlignmentPick(bottomRef));
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.calls[0].side, PCBExecutionSide::Top);
    EXPECT_TRUE(states.calls[0].hasSource);
    EXPECT_TRUE(topRef->pickable);
    EXPECT_FALSE(bottomRef->pickable);

    // Measured before the move. The Top centre is then put 3.25 right of it and 1.5 below, and
    // since Top stays in place the Bottom has to travel by just that offset.
    const glm::vec2 b0 = centreOf(bottomRef);
    moveCentreTo(topRef, b0 + glm::vec2(3.25f, -1.5f));
    EXPECT_TRUE(controller->handleCenterAlignmentPick(topRef));
    EXPECT_FALSE(controller->isCenterAlignmentActive());
    EXPECT_NEAR(centreOf(bottomRef).x - b0.x, 3.25f, 1e-3);
    EXPECT_NEAR(centreOf(bottomRef).y - b0.y, -1.5f, 1e-3);
    // The drill layer was never picked, yet it moves along: the offset applies to the side, not
    // just to the reference.
    EXPECT_NEAR(centreOf(otherBottom).x - otherBefore.x, 3.25f, 1e-3) << "every Bottom object";
    EXPECT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::Confirmed);
    EXPECT_EQ(pcb().bottomFace.alignmentMessage,
              "Bottom aligned to Top reference: X 3.250 mm, Y -1.500 mm.");
    EXPECT_FALSE(centreButton()->isChecked());
    // Ending the session by a finished alignment also gives back the earlier selection.
    EXPECT_EQ(scene()->selectedMeshes, std::vector<Mesh*>{selectedBefore});
    EXPECT_EQ(operation->getPathState(), PathState::None);
    EXPECT_TRUE(changed());
}

TEST_F(PcbCenterAlign, AReferenceThatDoesNotFollowTheMoveIsUndone)
{
    Mesh* bottomRef = drawnNode("board.drl", PCBExecutionSide::Bottom);
    Mesh* topRef = drawnNode("board-top.gtl", PCBExecutionSide::Top);
    Mesh* copper = drawnNode("board-bottom.gbl", PCBExecutionSide::Bottom);
    controller->beginCenterAlignment();
    ASSERT_TRUE(controller->handleCenterAlignmentPick(bottomRef));
    // The drill layer no longer counts as Bottom: it stays where it is.
    sourceNamed("board.drl")->status = PCBParseStatus::Empty;
    const glm::vec2 copperBefore = centreOf(copper);
    // Asks for a move of 2 mm in x. The reference stays behind and so misses the Top centre.
    moveCentreTo(topRef, centreOf(bottomRef) + glm::vec2(2.0f, 0.0f));
    EXPECT_TRUE(controller->handleCenterAlignmentPick(topRef));
    EXPECT_TRUE(controller->isCenterAlignmentActive()) << "still the Top phase";
    // The copper does count as Bottom, but must end where it began, or the two Bottom layers would
    // no longer fit each other.
    EXPECT_NEAR(centreOf(copper).x, copperBefore.x, 1e-4);
    EXPECT_NE(pcb().bottomFace.alignmentState, PCBAlignmentState::Confirmed);
}

TEST_F(PcbCenterAlign, TheBottomPhaseForgetsTheReference)
{
    Mesh* bottomRef = drawnNode("board-bottom.gbl", PCBExecutionSide::Bottom);
    controller->beginCenterAlignment();
    ASSERT_TRUE(controller->handleCenterAlignmentPick(bottomRef));
    StateLog states(controller.get());
    // Going back to the Bottom phase drops the stored reference, which the signal reports as
    // hasSource false, and makes Bottom nodes pickable again.
    controller->setCenterAlignmentPickSide(PCBExecutionSide::Bottom);
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.calls[0].side, PCBExecutionSide::Bottom);
    EXPECT_FALSE(states.calls[0].hasSource);
    EXPECT_TRUE(bottomRef->pickable);
    // A Top pick now is no Bottom candidate: ignored.
    Mesh* topRef = drawnNode("board-top.gtl", PCBExecutionSide::Top);
    EXPECT_TRUE(controller->handleCenterAlignmentPick(topRef));
    // An ignored pick sends no state signal, so the count stays at the one from the switch.
    EXPECT_EQ(states.count(), 1);
}

TEST_F(PcbCenterAlign, CancellingGivesBackWhatTheSessionChanged)
{
    Mesh* topNode = drawnNode("board-top.gtl", PCBExecutionSide::Top);
    Mesh* bottomNode = drawnNode("board-bottom.gbl", PCBExecutionSide::Bottom);
    struct Case
    {
        bool restore;
    };
    // The values are set anew in each pass, so the second does not depend on what the first cancel
    // left.
    for (const Case c : {Case{true}, Case{false}}) {
        // The opposite of what the Bottom phase sets on both nodes, so a flag that is not given
        // back shows up.
        topNode->pickable = true;
        bottomNode->pickable = false;
        scene()->selectMeshes({topNode}, true);
        // Any value that can be recognised afterwards will do.
        scene()->pickFilter = 7;
        centreButton()->setChecked(false);
        controller->beginCenterAlignment();
        ASSERT_TRUE(controller->isCenterAlignmentActive());
        EXPECT_FALSE(topNode->pickable);
        EXPECT_TRUE(bottomNode->pickable);
        StateLog states(controller.get());
        controller->cancelCenterAlignment(c.restore);
        EXPECT_FALSE(controller->isCenterAlignmentActive());
        // The pickable flags come back in both cases; the argument decides only about the
        // selection, the filter, the button and the signal.
        EXPECT_TRUE(topNode->pickable) << c.restore;
        EXPECT_FALSE(bottomNode->pickable) << c.restore;
        EXPECT_EQ(states.count(), c.restore ? 1 : 0);
        // Without restoring, the button keeps the check that the start gave it, and no signal is
        // sent.
        EXPECT_EQ(centreButton()->isChecked(), !c.restore);
        if (c.restore) {
            EXPECT_EQ(scene()->selectedMeshes, std::vector<Mesh*>{topNode});
            EXPECT_EQ(scene()->pickFilter, 7);
        } else {
            EXPECT_NE(scene()->selectedMeshes, std::vector<Mesh*>{topNode});
        }
    }
}

TEST_F(PcbCenterAlign, ARecordedAlignmentDropsTheBottomToolpathsEvenWithoutAMove)
{
    Mesh* bottomRef = drawnNode("board-bottom.gbl", PCBExecutionSide::Bottom);
    Mesh* topRef = drawnNode("board-top.gtl", PCBExecutionSide::Top);
    controller->beginCenterAlignment();
    ASSERT_TRUE(controller->handleCenterAlignmentPick(bottomRef));
    // Puts both centres on the same point, so the offset is zero. The alignment is still recorded,
    // and the toolpath is dropped all the same.
    moveCentreTo(topRef, centreOf(bottomRef));
    EXPECT_TRUE(controller->handleCenterAlignmentPick(topRef));
    EXPECT_EQ(pcb().bottomFace.alignmentMessage,
              "Bottom aligned to Top reference: X 0.000 mm, Y 0.000 mm.");
    EXPECT_EQ(operation->getPathState(), PathState::None);
}
