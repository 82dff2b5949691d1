#include "pcb/workflow/PCBWorkflowController.h"

#include "pcb/services/source/PCBSourceService.h"
#include "widgets/MyMessageBox.h"

#include <QStackedWidget>
#include <QWidget>

PCBWorkflowController::PCBWorkflowController(Interaction* facade, QStackedWidget* schemePages,
                                             QWidget* host, QObject* parent)
    : QObject(parent), facade(facade), schemePages(schemePages), host(host)
{
}

void PCBWorkflowController::setAlignmentPage(QWidget* page, PCBExecutionSide side)
{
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

void PCBWorkflowController::updateMenuState(QWidget* menu, QAction*, int pageIndex)
{
    menuPageIndex = pageIndex;
    if (pageIndex < 0)
        cancelCenterAlignment();
    if (menu && pageIndex >= 0)
        menu->setEnabled(true);
}

bool PCBWorkflowController::importFiles(const QList<QString>& files)
{
    QStringList messages;
    const bool changed = PCBSourceService::importFiles(facade, files, &messages);
    // Each message is a table of its own; the box shows them as rich text.
    if (!messages.isEmpty())
        MyMessageBox::warning(host, tr("PCB import"), messages.join(QStringLiteral("<br>")));
    return changed;
}

void PCBWorkflowController::beginCenterAlignment()
{
    centerAlignment = true;
    centerSource = nullptr;
    emit sigCenterAlignmentRequested();
    emit sigCenterAlignmentStateChanged(true, PCBExecutionSide::Top, false);
}

void PCBWorkflowController::cancelCenterAlignment()
{
    if (!centerAlignment)
        return;
    centerAlignment = false;
    centerSource = nullptr;
    emit sigCenterAlignmentStateChanged(false, pickSide, false);
}

bool PCBWorkflowController::handleCenterAlignmentPick(Mesh* mesh)
{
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
    if (!pinPlacement)
        return;
    pinPlacement = false;
    pinSelection = false;
    emit sigRegistrationPinPlacementModeChanged(false);
}

void PCBWorkflowController::commitRegistrationPinPlacement()
{
    if (!pinPlacement)
        return;
    ++pinCommits;
    pinPlacement = false;
    pinSelection = false;
    emit sigRegistrationPinPlacementModeChanged(false);
}

void PCBWorkflowController::activateRegistrationPinMoveSelection()
{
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

void PCBWorkflowController::finishTopAlignmentMove()
{
    if (!topMove)
        return;
    topMove = false;
    refreshAlignmentAfterTransform();
    emit sigTopAlignmentMoveModeChanged(false);
}

int PCBWorkflowController::nextPageIndex(int page) const
{
    if (!schemePages || page < 0 || page + 1 >= schemePages->count())
        return -1;
    return page + 1;
}
