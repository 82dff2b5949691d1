// The alignment controller's frame over two real pages: binding, the pages
// by index, read-only projects, the layout rule's mark, the pin previews by
// page, page changes and the Bottom alignment after a Top move.
#include "tests/pcb/PcbAlignmentFixture.h"
#include "tests/pcb/PcbPinGizmo.h"

#include "pcb/workflow/alignment/PCBBottomExecutionMove.h"

#include <QLabel>
#include <QSignalSpy>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Adds one probe to the shared fixture and leaves building the pages to each test. Binding a page
// already runs a refresh that can mark the project and write pin state, so a test that cares about
// that first refresh prepares the project before it calls makePages().
class PcbAlignmentController : public PcbAlignmentFixture
{
protected:
    bool previewsShown()
    {
        // True only when there is at least one preview and each one resolves to a visible mesh. An
        // empty list reads as not shown, so a false answer alone does not tell hidden pins from
        // removed ones.
        const QList<Mesh*> pins = registrationPinPreviewMeshes(scene());
        bool shown = !pins.isEmpty();
        for (Mesh* pin : pins)
            shown = shown && pin && pin->visibility();
        return shown;
    }
};

} // namespace

TEST_F(PcbAlignmentController, OnlyAlignmentPagesAreBoundAndFoundByIndex)
{
    // A plain label takes index 0, which makes 0 a valid stack index that is still not an
    // alignment page.
    stack = std::make_unique<QStackedWidget>();
    auto* other = new QLabel();
    stack->addWidget(other);
    controller = std::make_unique<::PCBAlignmentController>(&facade, projectRecord(),
                                                            boundPinGizmo(facade), stack.get());
    controller->bindPage(other);
    // The layout rule version serves as the trace of a refresh: it starts empty and is filled once
    // a real page is bound further down.
    EXPECT_TRUE(pcb().registrationPins.layoutRuleVersion.isEmpty()) << "no refresh ran";
    EXPECT_FALSE(changed());
    EXPECT_EQ(controller->alignmentWidgetAt(0), nullptr);
    EXPECT_EQ(controller->currentAlignmentWidget(), nullptr);

    topPage = new PCBAlignmentWidget();
    stack->addWidget(topPage);
    controller->bindPage(topPage);
    EXPECT_FALSE(pcb().registrationPins.layoutRuleVersion.isEmpty());
    EXPECT_EQ(controller->alignmentWidgetAt(1), topPage);
    EXPECT_EQ(controller->alignmentWidgetAt(-1), nullptr);
    // The stack holds two widgets here, so -1 and 2 are the nearest indices outside the valid 0 to
    // 1.
    EXPECT_EQ(controller->alignmentWidgetAt(stack->count()), nullptr);
    ::PCBAlignmentController without(&facade, projectRecord(), boundPinGizmo(facade), nullptr);
    EXPECT_EQ(without.alignmentWidgetAt(0), nullptr);
    EXPECT_EQ(without.currentAlignmentWidget(), nullptr);
}

TEST_F(PcbAlignmentController, ARead_onlyPartIsNeitherChangedNorMarked)
{
    makePages();
    // The copy is taken after makePages(), because binding refreshes the pins while the project is
    // still writable. Clearing the changed flag next keeps that refresh out of the checks.
    const PCBRegistrationPinState before = pcb().registrationPins;
    pcb().bReadOnly = true;
    ProjectManager::getInstance().setIsProjectChanged(false);
    // The signals are emitted directly, so they reach the controller even though a read-only page
    // would disable the controls that normally send them.
    emit topPage->sigRegistrationPinDiameterChanged(6.0);
    emit topPage->sigRegistrationPinsEnabledChanged(false);
    emit topPage->sigRegistrationPinOffsetChanged(12.0, 13.0);
    EXPECT_EQ(pcb().registrationPins, before);
    EXPECT_FALSE(changed());
    // A refresh shows the pages read-only and leaves the pins as they are.
    controller->refreshWidgets(true);
    EXPECT_EQ(pcb().registrationPins, before);
    EXPECT_FALSE(changed());
    EXPECT_FALSE(topPage->findChild<QWidget*>("chkSwitchRegistrationPins")->isEnabled());
}

TEST_F(PcbAlignmentController, AnOldLayoutRuleIsMarkedOnTheFirstRefreshUnlessRead_only)
{
    struct Case
    {
        const char* version;
        bool readOnly;
        bool marked;
    };
    const Case cases[] = {{"", false, true},
                          {"horizontal_stock_y_axis_mirror_v0", false, true},
                          {"horizontal_stock_y_axis_mirror_v1", false, false},
                          {"", true, false}};
    for (const Case& c : cases) {
        // The old controller must go first: makePages() replaces the stack, and with it deletes
        // the old pages, before it assigns a new controller.
        controller.reset();
        pcb().registrationPins = PCBRegistrationPinState();
        pcb().registrationPins.layoutRuleVersion = QLatin1String(c.version);
        // Held equal in all cases, so that only the layout version and the read-only flag can
        // account for a different outcome.
        pcb().registrationPins.xySemanticsVersion =
            QStringLiteral("stock_front_left_inward_offset_v1");
        pcb().registrationPins.enabled = true;
        pcb().registrationPins.datumX = 5.0;
        pcb().registrationPins.datumY = 5.0;
        pcb().bReadOnly = c.readOnly;
        ProjectManager::getInstance().setIsProjectChanged(false);
        // Binding inside makePages() is the first refresh this pin state meets, so everything
        // above has to be in place by now.
        makePages();
        EXPECT_EQ(changed(), c.marked) << c.version << " read-only " << c.readOnly;
        // Positions are filled in whenever the project is writable, even for the v1 row that
        // leaves the project unchanged. Only the read-only row keeps them empty.
        EXPECT_EQ(pcb().registrationPins.positions.isEmpty(), c.readOnly) << c.version;
    }
}

TEST_F(PcbAlignmentController, PinPreviewsShowOnlyOnTheTopPage)
{
    makePages();
    controller->refreshWidgets(true);
    EXPECT_TRUE(previewsShown());
    controller->refreshWidgets(false);
    EXPECT_FALSE(previewsShown());
    controller->refreshWidgets(true);
    stack->setCurrentWidget(bottomPage);
    // The argument is true, as in the call that showed the pins, so the current page in the stack
    // is what hides them now.
    controller->refreshWidgets(true);
    EXPECT_FALSE(previewsShown());

    // The page change does the same, and back on the Top page they return.
    controller->handlePageChanged(0, PCBExecutionSide::Top);
    // The page change is repeated once the stack really is on the Top page. The call before it
    // named the Top side while the Bottom page was still current.
    stack->setCurrentWidget(topPage);
    controller->handlePageChanged(0, PCBExecutionSide::Top);
    EXPECT_TRUE(previewsShown());
    controller->reset();
    EXPECT_FALSE(previewsShown());
    // The check on the list shows that reset() forgets the pins, which hidden previews alone would
    // not prove.
    EXPECT_TRUE(registrationPinMeshLists().machiningUuids.isEmpty());
}

TEST_F(PcbAlignmentController, EnteringTheBottomPageDimsTheTopLayersAndLeavingRestoresThem)
{
    importAndPlaceBoard();
    makePages();
    const QList<Mesh*> topCopper = meshesOf("board-top.gtl", PCBExecutionSide::Top);
    ASSERT_FALSE(topCopper.isEmpty());
    stack->setCurrentWidget(bottomPage);
    controller->handlePageChanged(1, PCBExecutionSide::Bottom);
    for (Mesh* mesh : topCopper) {
        // The Top copper stays visible because the page's Top reference switch starts checked;
        // entering the Bottom page takes away only the picking.
        EXPECT_TRUE(mesh->visibility());
        EXPECT_FALSE(mesh->pickable);
    }
    stack->setCurrentWidget(topPage);
    controller->handlePageChanged(0, PCBExecutionSide::Top);
    for (Mesh* mesh : topCopper) {
        EXPECT_TRUE(mesh->visibility());
        EXPECT_TRUE(mesh->pickable);
    }
}

TEST_F(PcbAlignmentController, AMovedTopPlacementResetsTheBottomAlignmentBeyondATenThousandth)
{
    importAndPlaceBoard();
    makePages();
    const PCBAlignmentDatumPair pair =
        PCBSourceService::alignmentDatumPair(project(), scene(), nullptr);
    ASSERT_TRUE(pair.top.valid) << pair.message.toStdString();
    // The centre of the Top datum box is the reference: a placement whose translation equals it
    // counts as not moved.
    const double centreX = (pair.top.minX + pair.top.maxX) / 2.0;
    const double centreY = (pair.top.minY + pair.top.maxY) / 2.0;
    struct Case
    {
        double dx, dy;
        bool kept;
    };
    // Offsets of 0.00005 mm lie within the tolerance and 0.0005 mm beyond it. X and Y are each
    // exceeded alone, one upwards and one downwards, so neither axis nor sign can be left out of
    // the comparison.
    const Case cases[] = {
        {0.0, 0.0, true}, {0.00005, -0.00005, true}, {0.0005, 0.0, false}, {0.0, -0.0005, false}};
    for (const Case& c : cases) {
        PCBFaceState& bottom = pcb().bottomFace;
        // All three fields are filled again on each pass, since a case that resets the alignment
        // empties them for the next one.
        bottom.alignmentState = PCBAlignmentState::Aligned;
        bottom.alignmentAlgorithmVersion = QStringLiteral("v");
        bottom.alignmentMessage = QStringLiteral("m");
        PCBTransformInfo& placement = pcb().topFace.placementTransform;
        placement.state = PCBTransformState::Configured;
        placement.matrix = PCBTransformInfo::identityMatrix();
        // Elements 12 and 13 of the column-major matrix are the X and Y translation.
        placement.matrix[12] = centreX + c.dx;
        placement.matrix[13] = centreY + c.dy;
        ProjectManager::getInstance().setIsProjectChanged(false);
        controller->refreshAfterTransform();
        EXPECT_EQ(bottom.alignmentState,
                  c.kept ? PCBAlignmentState::Aligned : PCBAlignmentState::NotChecked)
            << c.dx << " " << c.dy;
        EXPECT_EQ(bottom.alignmentMessage.isEmpty(), !c.kept);
        EXPECT_EQ(bottom.alignmentAlgorithmVersion.isEmpty(), !c.kept);
        EXPECT_EQ(changed(), !c.kept);
    }
    // On the Bottom page a transform leaves the Bottom alignment alone.
    stack->setCurrentWidget(bottomPage);
    pcb().bottomFace.alignmentState = PCBAlignmentState::Aligned;
    // A shift of 1 mm is far beyond what reset the alignment on the Top page, so only the current
    // page can be protecting it.
    pcb().topFace.placementTransform.matrix[12] = centreX + 1.0;
    controller->refreshAfterTransform();
    EXPECT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::Aligned);
}

TEST_F(PcbAlignmentController, EnteringTheBottomPageAlignsOnlyATwoSidedBoard)
{
    importAndPlaceBoard();
    makePages();
    // The Top page's button has nothing to align.
    emit topPage->sigAutoAlignmentRequested();
    EXPECT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::NotChecked);

    stack->setCurrentWidget(bottomPage);
    controller->handlePageChanged(1, PCBExecutionSide::Bottom);
    EXPECT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::Aligned);

    // Moved by hand and entered again: aligned again.
    controller->handlePageChanged(0, PCBExecutionSide::Top);
    // The Bottom graphics are pushed 2 mm along X while the Top page is active. The result must be
    // above zero, or nothing was moved and the next entry would have nothing to correct.
    ASSERT_GT(transformBottomExecutionGraphics(
                  project(), scene(), glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, 0.0f, 0.0f))),
              0);
    controller->handlePageChanged(1, PCBExecutionSide::Bottom);
    // The message gives the correction that was applied, which is the opposite of the push: +2 mm
    // by hand is answered by -2.000 mm.
    EXPECT_TRUE(pcb().bottomFace.alignmentMessage.contains("X -2.000 mm"))
        << pcb().bottomFace.alignmentMessage.toStdString();

    // A single-sided board is not aligned on entry.
    pcb().bottomFace = PCBFaceState();
    // The face is put back to its default first, so that the Aligned state from the two-sided
    // entry cannot pass for a new result.
    pcb().boardMode = PCBBoardMode::SingleTop;
    controller->handlePageChanged(1, PCBExecutionSide::Bottom);
    EXPECT_EQ(pcb().bottomFace.alignmentState, PCBAlignmentState::NotChecked);
}
