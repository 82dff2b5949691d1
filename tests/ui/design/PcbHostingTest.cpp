// Hosting the PCB wizard on the Design page: the move dialog lent to an
// alignment step remembers the step and is closed only by its own step's
// end, a cancelled centre alignment opens nothing, and the right panel's
// page reaches the wizard's menu state.
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/design/DesignPageFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVariant>

namespace {

using designpage::DesignPageTest;
using testwait::pumpUntil;

// Plays the wizard's controller and the page's move dialog against each other, with a property on
// the dialog telling which step it is lent to: 0 for none, 1 for pin placement, 2 for the top-side
// move and 3 for centre alignment. After a step begins, the tests pump events until the dialog is
// visible with the right number. The end may come from the controller, the dialog, the right panel
// or an emptied selection, and its effects are checked at once. The import test stands apart and
// feeds the page a broken archive.
class PcbHosting : public DesignPageTest
{
protected:
    void SetUp() override
    {
        DesignPageTest::SetUp();
        project().emSchemeType = SchemeType::PCB;
        showPageWithoutView();
        controller = page->findChild<PCBWorkflowController*>();
        move = page->findChild<MoveDlg*>();
        ASSERT_TRUE(controller && move);
    }

    // A property that was never set reads as 0, so a dialog not yet lent to a step gives the same
    // answer as one handed back.
    int moveTarget() const { return move->property("pcbAlignmentMoveTarget").toInt(); }

    PCBWorkflowController* controller = nullptr;
    MoveDlg* move = nullptr;
};

TEST_F(PcbHosting, EndingPinPlacementClosesOnlyAMoveDialogOpenedForIt)
{
    controller->beginRegistrationPinPlacement();
    ASSERT_TRUE(pumpUntil("the move dialog opened for pin placement",
                          [&] { return move->isVisible() && moveTarget() == 1; }));
    controller->cancelRegistrationPinPlacement();
    EXPECT_FALSE(move->isVisible());
    EXPECT_EQ(moveTarget(), 0);

    // Opened by the user: the end of a placement leaves it.
    page->sltMenubuttonClickedById(4, QPoint());
    ASSERT_TRUE(move->isVisible());
    ASSERT_EQ(moveTarget(), 0);
    // No placement is running at this point, so its end is signalled by hand. With the target at 0
    // the page must not take the dialog for its own.
    emit controller->sigRegistrationPinPlacementModeChanged(false);
    EXPECT_TRUE(move->isVisible());
}

TEST_F(PcbHosting, LeavingTheMoveModeEndsTheStepTheDialogWasLentFor)
{
    controller->beginRegistrationPinPlacement();
    ASSERT_TRUE(pumpUntil("the move dialog opened for pin placement",
                          [&] { return move->isVisible() && moveTarget() == 1; }));
    move->sltCloseWindow();
    EXPECT_FALSE(controller->isRegistrationPinPlacementActive());
    // Closing the dialog completes the placement instead of cancelling it: the one placement begun
    // above gives a count of 1.
    EXPECT_EQ(controller->committedPinPlacements(), 1);
    EXPECT_EQ(moveTarget(), 0);
}

TEST_F(PcbHosting, ACentreAlignmentCancelledBeforeTheQueuedStepOpensNothing)
{
    controller->beginCenterAlignment();
    controller->cancelCenterAlignment();
    // A later queued call marks that the page's queued step has run.
    bool later = false;
    QTimer::singleShot(0, [&] { later = true; });
    // Without this wait the checks below could pass merely because the queued step had not run
    // yet.
    ASSERT_TRUE(pumpUntil("the queued steps", [&] { return later; }));
    EXPECT_FALSE(move->isVisible());
    EXPECT_EQ(moveTarget(), 0);
}

TEST_F(PcbHosting, CentreAlignmentOpensTheDialogInCentreModeWithoutTogglingAnOnOption)
{
    struct Row
    {
        bool alreadyOn;
    };
    for (const Row row : {Row{false}, Row{true}}) {
        if (row.alreadyOn)
            emit move->sigCenterToCenter(true); // the page's option on, dialog closed
        // The spy is created after the signal that turns the option on, so that signal is not
        // counted and a toggle seen here comes from beginning the alignment.
        QSignalSpy toggles(move, &MoveDlg::sigCenterToCenter);
        controller->beginCenterAlignment();
        ASSERT_TRUE(pumpUntil("the move dialog opened for centre alignment",
                              [&] { return move->isVisible() && moveTarget() == 3; }));
        EXPECT_EQ(controller->centerAlignmentPickSide(), PCBExecutionSide::Bottom);
        if (row.alreadyOn) {
            EXPECT_TRUE(toggles.isEmpty()) << "the option was toggled";
        } else {
            // With the option off, exactly one signal carrying true is expected; with it on, a
            // further toggle would switch centre mode off again.
            ASSERT_EQ(toggles.size(), 1);
            EXPECT_TRUE(toggles.front().at(0).toBool());
        }
        // The wizard ends it: the dialog it lent closes.
        controller->cancelCenterAlignment();
        EXPECT_FALSE(move->isVisible());
        EXPECT_EQ(moveTarget(), 0);
    }
}

TEST_F(PcbHosting, TheOperationListOnTheRightPanelEndsACentreAlignment)
{
    auto* panel = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(panel, nullptr);
    // Starting on page 1 makes the later switch to page 2 a real change, since a stacked widget
    // does not signal when its current index stays the same.
    panel->setCurrentIndex(1);
    controller->beginCenterAlignment();
    panel->setCurrentIndex(2);
    // Panel page 2 reaches the wizard as -1, meaning none of its menu pages, while page 0 below
    // arrives as 0.
    EXPECT_EQ(controller->lastMenuPage(), -1);
    EXPECT_FALSE(controller->isCenterAlignmentActive());
    panel->setCurrentIndex(0);
    EXPECT_EQ(controller->lastMenuPage(), 0);
}

TEST_F(PcbHosting, TopSideMoveEndsWhenTheSelectionIsEmptied)
{
    controller->beginTopAlignmentMove();
    ASSERT_TRUE(pumpUntil("the move dialog opened for the top-side move",
                          [&] { return move->isVisible() && moveTarget() == 2; }));
    // No events are pumped after this, so the step has to end and the dialog has to close within
    // the call itself.
    Sigs::get()->sigSelectMeshes({});
    EXPECT_FALSE(controller->isTopAlignmentMoveActive());
    EXPECT_FALSE(move->isVisible());
}

TEST_F(PcbHosting, BoardFilesGoToThePcbImportWhichWarnsOnce)
{
    QTemporaryDir folder;
    const QString bad = folder.filePath("<b>board<i>.zip");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not an archive");
    out.close();
    ModalScript boxes;
    // Cleared first, so that the last check shows that a failed import does not mark the project
    // as changed.
    ProjectManager::getInstance().setIsProjectChanged(false);
    page->importModelFiles({bad});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "PCB import");
    // The file name is shown as text, never as markup.
    EXPECT_TRUE(
        boxes.boxes[0].text.contains("&lt;b&gt;board&lt;i&gt;.zip: Cannot open the ZIP file."));
    EXPECT_TRUE(project().SchemeInfoPCB.sources.isEmpty());
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
}

} // namespace
