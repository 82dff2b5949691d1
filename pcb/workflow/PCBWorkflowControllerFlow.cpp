// The wizard's flow: page ids, which page follows or precedes which for the
// board at hand, whether the main button is enabled and what it does first,
// and the strategy pages' generation marks.
#include "pcb/workflow/PCBWorkflowController.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "pcb/workflow/PCBWizardPages.h"
#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "project/ProjectInfo.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QWidget>

namespace {

// Says only that a source is not a drill layer, so Ignore and Outline pass as well; callers pair
// it with isMachiningEligible.
bool isProcessLayer(const PCBSourceRecord& source)
{
    return source.layerType != PCBLayerType::Drill;
}

// Both conditions are needed: positions kept while the pins are switched off do not count, nor do
// enabled pins without positions.
bool hasLaidOutPins(const SchemeInfoPCB& pcb)
{
    return pcb.registrationPins.enabled && !pcb.registrationPins.positions.isEmpty();
}

// The mapping page's check of one source that is not skipped.
bool mappingIsUsable(const PCBSourceRecord& source)
{
    if (source.status == PCBParseStatus::Unsupported || source.status == PCBParseStatus::Error)
        return false;
    // These block a source even when its parse status is neither of the two above.
    if (source.usesRelativeCoordinates || !source.unsupportedConstructs.isEmpty())
        return false;
    if (source.strMappingState == QLatin1String("NeedsReview") ||
        source.strMappingState == QLatin1String("Conflict"))
        return false;
    if (source.sourceSide == PCBSourceSide::Unknown || source.layerType == PCBLayerType::Unknown)
        return false;
    // A shared mechanical source passes only as Drill or Outline; a source on another known side
    // passes with any known type.
    return source.sourceSide != PCBSourceSide::SharedMechanical ||
           source.layerType == PCBLayerType::Drill || source.layerType == PCBLayerType::Outline;
}

// One unusable source blocks the page, while skipped ones neither block nor help. Two usable
// layers and one Ignore layer pass, given a known board mode; a project of Ignore layers alone
// fails, because anyPassed stays false.
bool mappingCanAdvance(const SchemeInfoPCB& pcb)
{
    if (pcb.sources.isEmpty())
        return false;
    int outlines = 0;
    // Counted over every source, before Empty ones are skipped below: one filled and one empty
    // outline make 2 and block the page. Having no outline is accepted.
    for (const PCBSourceRecord& source : pcb.sources)
        outlines += source.layerType == PCBLayerType::Outline ? 1 : 0;
    if (outlines >= 2)
        return false;
    bool anyPassed = false;
    for (const PCBSourceRecord& source : pcb.sources) {
        if (source.layerType == PCBLayerType::Ignore || source.status == PCBParseStatus::Empty)
            continue;
        if (!mappingIsUsable(source))
            return false;
        anyPassed = true;
    }
    // The board mode must be known because nextPageIndex and previousPageIndex choose the
    // alignment pages by it.
    return anyPassed && pcb.boardMode != PCBBoardMode::Unknown;
}

} // namespace

QWidget* PCBWorkflowController::pageAt(int index) const
{
    // The index lookups of the flow rest on this check: an index outside the stack becomes a null
    // page, which the casts and callers treat as no page.
    if (!schemePages || index < 0 || index >= schemePages->count())
        return nullptr;
    return schemePages->widget(index);
}

QString PCBWorkflowController::pageId(int index) const
{
    // Index 0 is the setup page whatever widget stands there. An index outside the stack also
    // reads as "setup", so a caller that must tell the two apart tests pageAt first.
    const QString id = index == 0 ? QString() : pcbwizard::ownPageId(pageAt(index));
    return id.isEmpty() ? QStringLiteral("setup") : id;
}

int PCBWorkflowController::pageIndex(const QString& id) const
{
    if (!schemePages || id.isEmpty())
        return -1;
    // The first match wins, so "setup" gives 0 in any stack that has pages, even if a later page
    // without an id of its own reads as "setup" too.
    for (int i = 0; i < schemePages->count(); ++i)
        if (pageId(i) == id)
            return i;
    return -1;
}

int PCBWorkflowController::indexOrNone(const char* id) const
{
    return pageIndex(QString::fromLatin1(id));
}

bool PCBWorkflowController::hasProcessSource(PCBExecutionSide side) const
{
    const SchemeInfoPCB& pcb = projectRecord.info().SchemeInfoPCB;
    for (const PCBSourceRecord& source : pcb.sources)
        if (source.executionSide == side && isProcessLayer(source) &&
            PCBSourceService::isMachiningEligible(source))
            return true;
    // Pins are asked about only when no Top source matched: a board with just a drill file and
    // laid-out pins still has Top work.
    return side == PCBExecutionSide::Top && hasLaidOutPins(pcb);
}

bool PCBWorkflowController::hasDrillProcessSource() const
{
    // The source's side is not looked at, so a drill file of either side brings in the drill page.
    for (const PCBSourceRecord& source : projectRecord.info().SchemeInfoPCB.sources)
        if (!isProcessLayer(source) && PCBSourceService::isMachiningEligible(source))
            return true;
    return false;
}

// Walks from id to id and passes over strategy pages without work. A double-sided board with Top
// and drill work but no Bottom work goes setup, layer_mapping, alignment_top, alignment_bottom,
// strategy_top, strategy_drill. The result -1 means the flow ends here or the page wanted is not
// in the stack.
int PCBWorkflowController::nextPageIndex(int index) const
{
    // Without this check an index outside the stack would read as "setup" and lead to the mapping
    // page.
    if (!pageAt(index))
        return -1;
    const QString id = pageId(index);
    const bool doubleSided =
        projectRecord.info().SchemeInfoPCB.boardMode == PCBBoardMode::DoubleSided;
    // Shared by each branch that has no milling page left to offer.
    const auto drillOrNone = [this] {
        return hasDrillProcessSource() ? indexOrNone("strategy_drill") : -1;
    };
    if (id == QLatin1String("setup"))
        return indexOrNone("layer_mapping");
    if (id == QLatin1String("layer_mapping"))
        return indexOrNone(projectRecord.info().SchemeInfoPCB.boardMode ==
                                   PCBBoardMode::SingleBottom
                               ? "alignment_bottom"
                               : "alignment_top");
    if (id == QLatin1String("alignment_top")) {
        // Both sides are aligned before either gets its strategy page, so Top work is taken up
        // again from the Bottom alignment page.
        if (doubleSided)
            return indexOrNone("alignment_bottom");
        return hasProcessSource(PCBExecutionSide::Top) ? indexOrNone("strategy_top")
                                                       : drillOrNone();
    }
    if (id == QLatin1String("alignment_bottom")) {
        if (doubleSided && hasProcessSource(PCBExecutionSide::Top))
            return indexOrNone("strategy_top");
        return hasProcessSource(PCBExecutionSide::Bottom) ? indexOrNone("strategy_bottom")
                                                          : drillOrNone();
    }
    if (id == QLatin1String("strategy_top"))
        return hasProcessSource(PCBExecutionSide::Bottom) ? indexOrNone("strategy_bottom")
                                                          : drillOrNone();
    if (id == QLatin1String("strategy_bottom"))
        return drillOrNone();
    return -1;
}

int PCBWorkflowController::previousPageIndex(int index) const
{
    // The setup page has nothing before it, and an index outside the stack must not be taken for
    // it.
    if (index <= 0 || !pageAt(index))
        return -1;
    const QString id = pageId(index);
    const PCBBoardMode mode = projectRecord.info().SchemeInfoPCB.boardMode;
    const bool doubleSided = mode == PCBBoardMode::DoubleSided;
    if (id == QLatin1String("layer_mapping"))
        return 0;
    if (id == QLatin1String("alignment_top"))
        return indexOrNone("layer_mapping");
    if (id == QLatin1String("alignment_bottom"))
        return indexOrNone(doubleSided ? "alignment_top" : "layer_mapping");
    if (id == QLatin1String("strategy_top"))
        return indexOrNone(doubleSided ? "alignment_bottom" : "alignment_top");
    // Passes over the Top strategy page when Top has no work, as the way forward does.
    if (id == QLatin1String("strategy_bottom"))
        return indexOrNone(doubleSided && hasProcessSource(PCBExecutionSide::Top)
                               ? "strategy_top"
                               : "alignment_bottom");
    if (id == QLatin1String("strategy_drill")) {
        // Bottom is asked first because its strategy page follows Top's on the way forward, which
        // makes it the nearer one.
        if (hasProcessSource(PCBExecutionSide::Bottom))
            return indexOrNone("strategy_bottom");
        if (hasProcessSource(PCBExecutionSide::Top))
            return indexOrNone("strategy_top");
        // With no milling work the drill page follows the last alignment page: Top on a SingleTop
        // board, Bottom in the other modes.
        return indexOrNone(mode == PCBBoardMode::SingleTop ? "alignment_top" : "alignment_bottom");
    }
    return -1;
}

// A page is terminal when its own work exists and no later strategy page has any. With Top and
// Bottom work but no drilling, strategy_top is not terminal and strategy_bottom is; adding a drill
// file moves the end to strategy_drill.
bool PCBWorkflowController::isTerminalPage(int index) const
{
    if (!pageAt(index))
        return false;
    const QString id = pageId(index);
    const bool drill = hasDrillProcessSource();
    if (id == QLatin1String("strategy_drill"))
        return drill;
    // Pins count as Top work but never as Bottom work.
    const bool bottom = hasProcessSource(PCBExecutionSide::Bottom);
    if (id == QLatin1String("strategy_bottom"))
        return bottom && !drill;
    if (id == QLatin1String("strategy_top"))
        return hasProcessSource(PCBExecutionSide::Top) && !bottom && !drill;
    return false;
}

bool PCBWorkflowController::canAdvance(int index, QString* why) const
{
    // Cleared first, so that a false answer given without a reason does not leave an old text
    // behind.
    if (why)
        why->clear();
    if (!schemePages || index < 0)
        return false;
    // Must come before the next-page test: the last page has no next one, and its -1 would keep
    // Generate disabled for good.
    if (isTerminalPage(index))
        return PCBToolpathGeneration().canGenerateConfiguration(boardScene(), why);
    if (nextPageIndex(index) < 0)
        return false;
    if (!pcbwizard::isMappingPage(pageAt(index)))
        return true;
    return mappingCanAdvance(projectRecord.info().SchemeInfoPCB);
}

void PCBWorkflowController::applyMainButtonState(QAbstractButton& button,
                                                 const PCBWorkflowController* pcb, int index)
{
    // A disabled Generate button alone does not tell the user what to fix.
    QString why;
    // A null controller skips canAdvance, so the button is enabled. Before the last page
    // canAdvance gives no reason, and the disabled button then has an empty tooltip.
    const bool ready = !pcb || pcb->canAdvance(index, &why);
    button.setEnabled(ready);
    button.setToolTip(ready ? QString() : why);
    // The page the button closes says it too, where the user looks.
    if (pcb && pcb->isTerminalPage(index))
        if (auto* strategy = qobject_cast<PCBStrategyWidget*>(pcb->pageAt(index)))
            strategy->setGenerationBlocked(ready ? QString() : why);
}

// Each kind of page has its own work: setup drops orphaned sources, the mapping page places the
// layers, and the last page checks that generation can run. Other pages are left without any.
bool PCBWorkflowController::prepareToAdvance(int index)
{
    if (!pageAt(index))
        return false;
    const QString id = pageId(index);
    if (id == QLatin1String("setup")) {
        const bool removed =
            PCBSourceService::removeOrphanedSources(projectRecord, pcbScene.context());
        // Follows the removal so that the panel lists only what remains; it is refilled even when
        // nothing was removed.
        refreshMappingPanel();
        if (removed)
            notifyPCBDataChanged(true, true);
        return true;
    }
    if (isTerminalPage(index)) {
        QString error;
        PCBExecutionSide side = PCBExecutionSide::Unassigned;
        PCBLayerType layer = PCBLayerType::Unknown;
        // canAdvance asks canGenerateConfiguration for the button's state; this call also returns
        // the side and layer that failed, which are needed to show the right page.
        if (PCBToolpathGeneration().canGenerate(boardScene(), &error, &side, &layer))
            return true;
        // Marks of an earlier attempt go first, so that only the failure found now stays marked.
        clearGenerationErrors();
        // The failing page first, so the warning is read over it.
        if (side != PCBExecutionSide::Unassigned && layer != PCBLayerType::Unknown)
            focusGenerationError(side, layer);
        MyMessageBox::warning(host, tr("Warning"),
                              error.isEmpty() ? tr("Generate Toolpath Failed!") : error,
                              QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
    if (pcbwizard::isMappingPage(pageAt(index))) {
        QString error;
        if (PCBSourceService::reconcileCoordinatePlacement(projectRecord, pcbScene.context(),
                                                           &error)) {
            // Placement may change what the view shows, so a repaint is asked for, but the signal
            // for mapping validity is not sent.
            notifyPCBDataChanged(false, true);
            return true;
        }
        MyMessageBox::warning(host, tr("Tip"),
                              error.isEmpty()
                                  ? tr("The PCB layers could not be placed on their mapped sides.")
                                  : error,
                              QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
    return true;
}

PCBExecutionSide PCBWorkflowController::executionViewSideAt(int index) const
{
    if (PCBAlignmentWidget* alignmentPage = alignmentWidgetAt(index))
        return alignmentPage->side();
    if (PCBStrategyWidget* strategy = strategyWidgetAt(index))
        return strategy->side();
    return PCBExecutionSide::Unassigned;
}

void PCBWorkflowController::clearGenerationErrors()
{
    if (!schemePages)
        return;
    for (int i = 0; i < schemePages->count(); ++i)
        if (PCBStrategyWidget* page = strategyWidgetAt(i))
            page->clearGenerationError();
}

void PCBWorkflowController::focusGenerationError(PCBExecutionSide side, PCBLayerType layer)
{
    if (!schemePages)
        return;
    PCBStrategyWidget* target = nullptr;
    // A drill failure goes to the drill page whatever side it names. If the stack has none, the
    // loop below falls back to the page of that side.
    if (layer == PCBLayerType::Drill) {
        PCBStrategyWidget* drill = drillStrategyWidget();
        if (drill && schemePages->indexOf(drill) >= 0)
            target = drill;
    }
    // Does not run when the drill page was found, and stops at the first match. Drill pages are
    // left out because they have a side too and could be taken for that side's milling page.
    for (int i = 0; !target && i < schemePages->count(); ++i) {
        PCBStrategyWidget* page = strategyWidgetAt(i);
        if (page && !page->isDrillPage() && page->side() == side)
            target = page;
    }
    if (!target)
        return;
    schemePages->setCurrentWidget(target);
    target->focusGenerationError(layer);
}

void PCBWorkflowController::restoreProjectPage(const QString& savedId)
{
    ProjectInfo& project = projectRecord.info();
    // Falls back in steps: a saved "strategy_drill" that is no longer in the stack leads to the
    // mapping page when there are sources, and to index 0 when there are none or the mapping page
    // is missing as well.
    int index = pageIndex(savedId);
    if (index < 0)
        index = project.SchemeInfoPCB.sources.isEmpty()
                    ? 0
                    : pageIndex(QStringLiteral("layer_mapping"));
    if (index < 0)
        index = 0;
    // Read back from the index instead of reusing savedId, so that the index and id written into
    // the project name the same page after a fallback.
    const QString id = pageId(index);
    alignment->restoreProjectState(id);
    project.nSchemePageIndex = index;
    project.SchemeInfoPCB.strCurrentWizardPageId = id;
}

void PCBWorkflowController::refreshStrategyPages()
{
    if (!schemePages)
        return;
    for (int i = 0; i < schemePages->count(); ++i)
        if (PCBStrategyWidget* page = strategyWidgetAt(i))
            page->refreshFromProject();
}

void PCBWorkflowController::refreshMappingPanel()
{
    // Does nothing when the stack has no mapping page, so callers need not check for one.
    if (PCBLayerMappingPanel* panel = mappingPanel())
        panel->setSources(projectRecord.info().SchemeInfoPCB.sources);
}

PCBLayerMappingPanel* PCBWorkflowController::mappingPanel() const
{
    if (!schemePages)
        return nullptr;
    for (int i = 0; i < schemePages->count(); ++i)
        if (auto* panel = qobject_cast<PCBLayerMappingPanel*>(schemePages->widget(i)))
            return panel;
    return nullptr;
}

PCBAlignmentWidget* PCBWorkflowController::alignmentWidgetAt(int index) const
{
    // Null both for an index outside the stack and for a page of another kind, so loops can use
    // the result as their filter.
    return qobject_cast<PCBAlignmentWidget*>(pageAt(index));
}

PCBStrategyWidget* PCBWorkflowController::strategyWidgetAt(int index) const
{
    return qobject_cast<PCBStrategyWidget*>(pageAt(index));
}

PCBStrategyWidget* PCBWorkflowController::drillStrategyWidget() const
{
    if (!schemePages)
        return nullptr;
    // isDrillPage decides here, not the side, which a drill page may share with a milling page.
    for (int i = 0; i < schemePages->count(); ++i)
        if (PCBStrategyWidget* page = strategyWidgetAt(i); page && page->isDrillPage())
            return page;
    return nullptr;
}

// Data listeners hear of the change before the mapping is judged again and before the repaint.
// Asking for the view update also runs the constructor's revision check, which may emit
// sigDerivedLayersChanged.
void PCBWorkflowController::notifyPCBDataChanged(bool mappingValidity, bool viewUpdate)
{
    emit sigPCBDataChanged();
    if (mappingValidity)
        emit sigMappingValidityChanged();
    if (viewUpdate)
        emit sigViewUpdateRequested();
}
