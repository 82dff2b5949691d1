/*
 * Binds the wizard's pages and runs its alignment modes. A mode can live in two places, in the
 * flags kept here or in the alignment controller, so the queries report either one and the cancel
 * calls end both, the alignment controller's first. Signals of the alignment controller are passed
 * on as this object's own, so listeners need only one sender. The begin, cancel and commit calls
 * change their flags before they emit, so a slot that asks back sees the new state.
 */
#include "pcb/workflow/PCBWorkflowController.h"

#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "project/ProjectManager.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QStackedWidget>
#include <QWidget>

Scene* PCBWorkflowController::boardScene() const
{
    return facade ? facade->getScene() : nullptr;
}

PCBWorkflowController::PCBWorkflowController(Interaction* facade, PCBPinGizmo pinGizmo,
                                             QStackedWidget* schemePages, QWidget* host,
                                             QObject* parent)
    : QObject(parent), facade(facade),
      projectRecord(openProjectRecord(ProjectManager::getInstance())), pcbScene(facade),
      schemePages(schemePages), host(host)
{
    // Made before the connections below, which take it as their sender.
    alignment =
        new PCBAlignmentController(facade, projectRecord, std::move(pinGizmo), schemePages, this);
    // A repaint request is where derived layers (pins, outline) show their
    // changes; their revision tells whether any did.
    connect(this, &PCBWorkflowController::sigViewUpdateRequested, this, [this] {
        // Requests passed on from the alignment controller arrive here too, since this listens to
        // the controller's own signal. Starting from 0, a request at revision 3 emits once and
        // stores 3; the next one at 3 emits nothing.
        const qint64 revision = PCBSourceService::derivedLayerRevision();
        if (revision == lastDerivedLayerRevision)
            return;
        // Stored before the emit, so a slot that asks for another repaint stops at the check above
        // unless the layers changed again.
        lastDerivedLayerRevision = revision;
        emit sigDerivedLayersChanged();
    });
    connect(alignment, &PCBAlignmentController::sigViewUpdateRequested, this,
            &PCBWorkflowController::sigViewUpdateRequested);
    connect(alignment, &PCBAlignmentController::sigValidityMayHaveChanged, this,
            &PCBWorkflowController::sigMappingValidityChanged);
    connect(alignment, &PCBAlignmentController::sigCenterAlignmentStateChanged, this,
            &PCBWorkflowController::sigCenterAlignmentStateChanged);
    connectMovePanelHandOffs();
}

bool PCBWorkflowController::alignmentPageShown() const
{
    return alignment->currentAlignmentWidget() != nullptr;
}

void PCBWorkflowController::bindPage(QWidget* page)
{
    boundPages.append(page);
    // A page added twice keeps one set of connections.
    if (!page || page->property("pcbWorkflowControllerBound").toBool())
        return;
    if (auto* mapping = qobject_cast<PCBLayerMappingPanel*>(page)) {
        page->setProperty("pcbWorkflowControllerBound", true);
        bindMappingPanel(mapping);
        return;
    }
    if (auto* strategy = qobject_cast<PCBStrategyWidget*>(page)) {
        page->setProperty("pcbWorkflowControllerBound", true);
        bindStrategyPage(strategy);
        return;
    }
    if (auto* alignmentPage = qobject_cast<PCBAlignmentWidget*>(page)) {
        page->setProperty("pcbWorkflowControllerBound", true);
        // The side is registered before the page's signals are connected, so alignmentPageSide can
        // already answer when the first one arrives.
        setAlignmentPage(page, alignmentPage->side());
        bindAlignmentPage(alignmentPage);
        alignment->bindPage(page);
    }
}

void PCBWorkflowController::resetAlignment()
{
    // Comes before the alignment controller's reset, because closing the hidden dialog commits
    // pins placed while it was held, and the reset ends the placement.
    finishHiddenMovePanel();
    topAlignmentEntryPending = false;
    centerAlignment = false;
    alignment->reset();
}

void PCBWorkflowController::prepareForToolpathGeneration()
{
    alignment->prepareForToolpathGeneration();
}

bool PCBWorkflowController::isCenterAlignmentActive() const
{
    return centerAlignment || alignment->isCenterAlignmentActive();
}

bool PCBWorkflowController::isRegistrationPinPlacementActive() const
{
    return pinPlacement || alignment->isRegistrationPinPlacementActive();
}

void PCBWorkflowController::selectAlignmentGraphics(PCBExecutionSide side)
{
    selectedSide = side;
    alignment->selectGraphics(side);
}

void PCBWorkflowController::refreshAlignmentAfterTransform()
{
    ++alignmentRefreshes;
    alignment->refreshAfterTransform();
}

void PCBWorkflowController::setAlignmentPage(QWidget* page, PCBExecutionSide side)
{
    // Erasing keeps one meaning for "no side": a page missing from the map and one set to
    // Unassigned both read as Unassigned, and isAlignmentPage is false for both.
    if (side == PCBExecutionSide::Unassigned)
        alignmentPages.erase(page);
    else
        alignmentPages[page] = side;
}

bool PCBWorkflowController::isAlignmentPage(QWidget* page) const
{
    return page && alignmentPages.count(page) != 0;
}

PCBExecutionSide PCBWorkflowController::alignmentPageSide(QWidget* page) const
{
    const auto found = alignmentPages.find(page);
    return found == alignmentPages.end() ? PCBExecutionSide::Unassigned : found->second;
}

void PCBWorkflowController::beginCenterAlignment()
{
    // On an alignment page the mode runs in the alignment controller and the flag here stays as it
    // was; the signals below are for a start from elsewhere.
    if (alignmentPageShown()) {
        alignment->beginCenterAlignment();
        return;
    }
    centerAlignment = true;
    centerSource = nullptr;
    emit sigCenterAlignmentRequested();
    emit sigCenterAlignmentStateChanged(true, PCBExecutionSide::Top, false);
}

void PCBWorkflowController::cancelCenterAlignment()
{
    // Called whatever the flag here says, since the mode may run in the alignment controller
    // alone; the return below then keeps this object from announcing the end of a mode it did not
    // start.
    alignment->cancelCenterAlignment(true);
    if (!centerAlignment)
        return;
    centerAlignment = false;
    centerSource = nullptr;
    emit sigCenterAlignmentStateChanged(false, pickSide, false);
}

void PCBWorkflowController::setCenterAlignmentPickSide(PCBExecutionSide side)
{
    pickSide = side;
    alignment->setCenterAlignmentPickSide(side);
}

bool PCBWorkflowController::handleCenterAlignmentPick(Mesh* mesh)
{
    // A mode running on an alignment page takes the pick first. Otherwise the mesh is only
    // remembered here, and a later pick replaces it.
    if (alignment->isCenterAlignmentActive())
        return alignment->handleCenterAlignmentPick(mesh);
    if (!centerAlignment)
        return false;
    centerSource = mesh;
    return true;
}

void PCBWorkflowController::beginRegistrationPinPlacement()
{
    if (pinPlacement)
        return;
    pinPlacement = true;
    emit sigRegistrationPinPlacementModeChanged(true);
}

void PCBWorkflowController::cancelRegistrationPinPlacement()
{
    alignment->cancelRegistrationPinPlacement();
    if (!pinPlacement)
        return;
    pinPlacement = false;
    pinSelection = false;
    emit sigRegistrationPinPlacementModeChanged(false);
}

void PCBWorkflowController::commitRegistrationPinPlacement()
{
    alignment->commitRegistrationPinPlacement();
    if (!pinPlacement)
        return;
    // Counts only placements begun here; a commit handled by the alignment controller alone has
    // returned above.
    ++pinCommits;
    pinPlacement = false;
    pinSelection = false;
    emit sigRegistrationPinPlacementModeChanged(false);
}

void PCBWorkflowController::activateRegistrationPinMoveSelection()
{
    alignment->activateRegistrationPinMoveSelection();
    // Pins count as selected only while a placement begun here runs; cancel and commit clear this
    // together with the placement.
    pinSelection = pinPlacement;
}

void PCBWorkflowController::beginTopAlignmentMove()
{
    if (topMove)
        return;
    topMove = true;
    emit sigTopAlignmentMoveRequested();
    emit sigTopAlignmentMoveModeChanged(true);
}
