// The strategy pages bound to the project (their edits, the board outline
// chosen in the canvas, the "current layer only" view) and what a page
// change sets up in the scene: the outline pick filter and previews, the
// page's visibility, and the automatic Top move on entering the Top
// alignment page.
#include "pcb/workflow/PCBWorkflowControllerStrategyBinding.h"

#include "pcb/model/PCBOutlineFallbackState.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"
#include "scene/Mesh.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QJsonArray>
#include <QStackedWidget>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// The outline the board is cut by, previewed on `side` when the page's
// current layer is the outline and a usable choice exists.
void showOutlinePreview(const ProjectRecord& record, Scene* scene, const PCBStrategyWidget& page,
                        PCBExecutionSide side)
{
    // No preview is drawn for any other layer. Callers hide all previews first, so leaving here
    // also removes one that was on screen.
    if (!page.currentLayerShowsOutline())
        return;
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    // The state is looked up by the side the outline is taken from, while `side` only says where
    // it is drawn. With the outline taken from Top and a Bottom page shown, the Top state is
    // previewed on Bottom.
    const PCBOutlineFallbackState* state =
        PCBOutlineSelectionService::fallbackState(pcb, PCBOutlineSelectionService::sourceSide(pcb));
    if (state && state->enabled && state->contourMode != PCBOutlineFallbackMode::Disabled)
        PCBOutlineCenterlineService::showRepresentation(scene, record, *state, side);
}

} // namespace

// Forgets the tool choice of every copper strategy, whichever side it belongs to; strategies of
// other layer types keep theirs. Only the project data is edited, so a strategy page that is on
// screen must be refreshed afterwards, as both callers do.
void resetCopperToolSelection(SchemeInfoPCB& pcb)
{
    for (PCBLayerStrategyInfo& strategy : pcb.layerStrategies) {
        if (strategy.layerType != PCBLayerType::Copper)
            continue;
        // Inserting under an existing key replaces its value: an earlier list of tools becomes
        // empty instead of being added to, and the second tool is hidden again along with it.
        strategy.parameters.insert(QStringLiteral("copperToolIds"), QJsonArray());
        strategy.parameters.insert(QStringLiteral("copperSecondToolVisible"), false);
        strategy.toolId.clear();
    }
}

// Works in two steps: the visibility for the page's side is set first, then narrowed to the
// current layer's sources when the page asks for that layer only. Without a scene context nothing
// happens.
void applyStrategyPageVisibility(const ProjectInfo& project, const PCBStrategyWidget& page,
                                 PcbSceneContext* interaction)
{
    if (!interaction)
        return;
    PCBSourceService::applyStrategyVisibility(project, page.side(), interaction);
    if (page.currentLayerOnlyVisible())
        PCBSourceService::applySourcesVisibility(project, page.side(), page.currentLayerSourceIds(),
                                                 interaction);
}

// Connects one strategy page to the project. The handlers keep `page` as a plain pointer, which
// holds because the page is also the sender: its connections end when it is destroyed. The outline
// handlers share one pattern: refuse when the project is read-only, let the service change the
// outline, and refresh only if it reports success.
void PCBWorkflowController::bindStrategyPage(PCBStrategyWidget* page)
{
    // An edit on a strategy page can change whether Generate is enabled.
    connect(page, &PCBStrategyWidget::sigStrategyChanged, this,
            [this] { notifyPCBDataChanged(true, false); });
    connect(page, &PCBStrategyWidget::sigCopperToolReplaced, this, [this, page] {
        // A page in the background, or one that isTerminalPage() does not accept, stays silent
        // here; the signal is meant for the page the user is looking at.
        if (schemePages && schemePages->currentWidget() == page &&
            isTerminalPage(schemePages->currentIndex()))
            emit sigMappingValidityChanged();
    });

    // After an outline change every strategy page shows the new outline;
    // the copper tools were recommended for the old one.
    const auto outlineChanged = [this, page](bool keepModePosition, bool resetCopper,
                                             bool applyVisibility) {
        projectRecord.markChanged();
        // The position has to be remembered before refreshStrategyPages() below rebuilds what the
        // pages show from the project.
        if (keepModePosition)
            page->rememberOutlineModePosition();
        // The reset also comes before the refresh, so that the pages read the emptied tool choice
        // and not the old one.
        if (resetCopper)
            resetCopperToolSelection(projectRecord.info().SchemeInfoPCB);
        refreshStrategyPages();
        // Runs after the refresh because the preview depends on whether the page's current layer
        // shows the outline.
        refreshOutlineInteraction(page, page->side(), applyVisibility);
        notifyPCBDataChanged(true, true);
    };
    connect(page, &PCBStrategyWidget::sigOutlineUseCurrentSelectionRequested, this,
            [this, outlineChanged](int side) {
                if (projectRecord.info().SchemeInfoPCB.bReadOnly)
                    return;
                QString error;
                // On failure the service's reason is shown and the handler ends: the project is
                // not marked as changed and the copper tools stay chosen.
                if (!PCBOutlineSelectionService::useCurrentSelection(
                        projectRecord.info(), pcbScene.context(), PCBExecutionSide(side), &error)) {
                    MyMessageBox::warning(host, tr("Tip"), error, QMessageBox::Ok,
                                          QMessageBox::NoButton);
                    return;
                }
                outlineChanged(true, true, true);
            });
    connect(page, &PCBStrategyWidget::sigOutlineCopperBoxRequested, this,
            [this, outlineChanged](int side) {
                if (projectRecord.info().SchemeInfoPCB.bReadOnly)
                    return;
                QString error;
                if (!PCBOutlineSelectionService::useCopperBox(boardScene(), projectRecord.info(),
                                                              PCBExecutionSide(side), &error)) {
                    MyMessageBox::warning(host, tr("Tip"), error, QMessageBox::Ok,
                                          QMessageBox::NoButton);
                    return;
                }
                outlineChanged(true, true, true);
            });
    connect(page, &PCBStrategyWidget::sigOutlineSelectionCleared, this,
            [this, outlineChanged](int side) {
                // A false result from clearSelection() ends the handler without marking the
                // project changed.
                if (projectRecord.info().SchemeInfoPCB.bReadOnly ||
                    !PCBOutlineSelectionService::clearSelection(boardScene(), projectRecord.info(),
                                                                PCBExecutionSide(side), false))
                    return;
                // Clearing keeps the copper tools and the layer visibility as they are; only the
                // pick filter, the previews and the pages are renewed.
                outlineChanged(false, false, false);
            });
    connect(page, &PCBStrategyWidget::sigOutlineModeChanged, this,
            [this, page, outlineChanged](int side, int mode) {
                if (projectRecord.info().SchemeInfoPCB.bReadOnly ||
                    !PCBOutlineSelectionService::setMode(boardScene(), projectRecord.info(),
                                                         PCBExecutionSide(side),
                                                         PCBOutlineFallbackMode(mode)))
                    return;
                outlineChanged(true, true, false);
                // Picking starts last, once outlineChanged() has put the pick filter for the new
                // mode in place.
                page->startOutlineSelectionIfAvailable();
            });
    connect(page, &PCBStrategyWidget::sigOutlineSourceSideChanged, this,
            [this, page, outlineChanged](int side) {
                if (projectRecord.info().SchemeInfoPCB.bReadOnly ||
                    !PCBOutlineSelectionService::setSourceSide(boardScene(), projectRecord.info(),
                                                               PCBExecutionSide(side)))
                    return;
                // Another source side brings other files into view, so the visibility is applied
                // again, while the copper tools are kept.
                outlineChanged(false, false, true);
                page->startOutlineSelectionIfAvailable();
            });
    connect(page, &PCBStrategyWidget::sigOutlineSourceFileChanged, this,
            [this, page](int side, const QString& sourceId) {
                if (projectRecord.info().SchemeInfoPCB.bReadOnly)
                    return;
                // False skips only this block: choosing the same file again does not mark the
                // project changed, but the filter, visibility and picking below are still set up.
                if (PCBOutlineSelectionService::setSelectedSourceId(
                        boardScene(), projectRecord.info(), PCBExecutionSide(side), sourceId)) {
                    projectRecord.markChanged();
                    page->refreshFromProject();
                    notifyPCBDataChanged(true, false);
                }
                // The pick filter follows the chosen file even when it was
                // already the chosen one.
                refreshOutlineInteraction(page, PCBExecutionSide(side), true);
                page->startOutlineSelectionIfAvailable();
                emit sigViewUpdateRequested();
            });

    connect(page, &PCBStrategyWidget::sigCurrentLayerOnlyVisibilityChanged, this,
            [this, page](int side, bool) {
                // The scene is shared by all pages, so a page that is not shown, or a signal for
                // another side, must not alter it.
                if (!schemePages || schemePages->currentWidget() != page ||
                    PCBExecutionSide(side) != page->side())
                    return;
                // The pick filter clears the selection; contours the user is
                // picking for the outline stay selected.
                std::vector<std::string> picked;
                // The uuids are copied before the filter below runs, since the selection they come
                // from will be gone by then.
                if (page->outlineSelectionInProgress() && facade)
                    for (const Mesh* mesh : facade->getSelectedMeshes())
                        if (mesh && !mesh->uuid.empty())
                            picked.push_back(mesh->uuid);
                applyStrategyPageVisibility(projectRecord.info(), *page, pcbScene.context());
                PCBOutlineCenterlineService::hideAll(boardScene(), projectRecord.info());
                showOutlinePreview(projectRecord, boardScene(), *page, page->side());
                PCBOutlineSelectionService::applySelectionFilter(
                    projectRecord.info(), pcbScene.context(), PCBExecutionSide(side));
                // `picked` is filled only when `facade` exists, so a non-empty list also means the
                // pointer can be used.
                if (!picked.empty())
                    facade->selectedMeshes(picked);
                emit sigViewUpdateRequested();
            });
}

// Brings the scene in line with the page after an outline change: pick filter, visibility if asked
// for, then previews. Old previews are hidden first, so at most the one for the present choice
// remains.
void PCBWorkflowController::refreshOutlineInteraction(PCBStrategyWidget* page,
                                                      PCBExecutionSide side, bool applyVisibility)
{
    if (!page)
        return;
    PCBOutlineSelectionService::applySelectionFilter(projectRecord.info(), pcbScene.context(),
                                                     side);
    if (applyVisibility)
        applyStrategyPageVisibility(projectRecord.info(), *page, pcbScene.context());
    PCBOutlineCenterlineService::hideAll(boardScene(), projectRecord.info());
    showOutlinePreview(projectRecord, boardScene(), *page, side);
}

// Sets up the scene for the page at index `page`. What the previous page left behind, its pick
// filter and outline previews, is removed first; then the alignment controller is told, and the
// new page applies its own view. It can run again for the same page.
void PCBWorkflowController::handleAlignmentPageChanged(int page)
{
    ProjectInfo& project = projectRecord.info();
    // An outline whose generated layer the user deleted is gone, and with
    // it the area the copper tools were chosen for.
    if (PCBOutlineSelectionService::synchronizeDeletedLayer(boardScene(), project))
        resetCopperToolSelection(project.SchemeInfoPCB);
    PCBOutlineSelectionService::restoreSelectionFilter(pcbScene.context());
    PCBOutlineCenterlineService::hideAll(boardScene(), project);
    alignment->handlePageChanged(page, executionViewSideAt(page));

    // The page entered shows the layers it is about, as the project now is.
    PCBAlignmentWidget* alignmentPage = alignmentWidgetAt(page);
    if (auto* mapping = qobject_cast<PCBLayerMappingPanel*>(pageAt(page))) {
        PCBSourceService::applyMappingVisibility(project, mapping->hiddenSources(),
                                                 pcbScene.context());
    } else if (PCBStrategyWidget* strategy = strategyWidgetAt(page)) {
        // The page is refreshed first because the visibility and the preview below ask it for its
        // current layer.
        strategy->refreshFromProject();
        applyStrategyPageVisibility(project, *strategy, pcbScene.context());
        PCBOutlineSelectionService::applySelectionFilter(project, pcbScene.context(),
                                                         strategy->side());
        showOutlinePreview(projectRecord, boardScene(), *strategy, strategy->side());
    }

    // Entering the Top alignment page moves the Top layers by themselves
    // when they lie outside the stock; once per entry, after the page change
    // has been handled, and only while that page is still shown.
    if (!alignmentPage || alignmentPage->side() != PCBExecutionSide::Top) {
        // Leaving the page arms the automatic move again. If Top alignment is page 2, entering it
        // queues one check, a repeated call for page 2 queues none, and going to page 3 and back
        // queues another.
        topAlignmentEntryPending = false;
    } else if (!topAlignmentEntryPending) {
        topAlignmentEntryPending = true;
        QTimer::singleShot(0, this, [this, page] {
            PCBAlignmentWidget* shown = alignmentWidgetAt(page);
            if (!schemePages || schemePages->currentIndex() != page || !shown ||
                shown->side() != PCBExecutionSide::Top || isReadOnly() ||
                projectRecord.info().SchemeInfoPCB.bReadOnly)
                return;
            // The stock test looks at the selection, so the Top layers are selected first. If they
            // lie within the stock, the selection is dropped again and no move starts.
            alignment->selectGraphics(PCBExecutionSide::Top);
            if (facade && facade->isSelectedOutOfStockXY()) {
                // finishTopAlignmentMove() reads this state to recognise a running move and end
                // it.
                shown->setTopObjectsMoveActive(true);
                emit sigTopAlignmentMoveRequested();
            } else if (facade) {
                facade->unSelectedMeshes();
            }
        });
    }
    emit sigViewUpdateRequested();
}

// Applies the current page's set-up again without a page change. On a Top alignment page already
// entered, this does not queue the automatic move a second time.
void PCBWorkflowController::restoreCurrentPageView()
{
    if (schemePages)
        handleAlignmentPageChanged(schemePages->currentIndex());
}
