// The Design page's edit menu while the wizard shows a page: on the
// alignment pages only moving, undo and redo (and mirroring on the Bottom
// page) stay usable; every state the controller changed is given back when
// the user leaves them. A changed widget keeps its earlier state in
// "pcbOriginalEnabled" until then.
#include "pcb/workflow/PCBWorkflowController.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "project/ProjectInfo.h"

#include <QAbstractButton>
#include <QAction>
#include <QStackedWidget>
#include <QWidget>

namespace {

constexpr const char* kOriginalEnabled = "pcbOriginalEnabled";

// Sets `enabled` on a button or an action, remembering the state it had
// before the first change.
template <typename Target> void overrideEnabled(Target* target, bool enabled)
{
    if (!target->property(kOriginalEnabled).isValid() && target->isEnabled() != enabled)
        target->setProperty(kOriginalEnabled, target->isEnabled());
    target->setEnabled(enabled);
}

template <typename Target> void giveBackEnabled(Target* target)
{
    const QVariant original = target->property(kOriginalEnabled);
    if (!original.isValid())
        return;
    target->setEnabled(original.toBool());
    target->setProperty(kOriginalEnabled, QVariant());
}

bool alignmentMenuEntry(const QString& name, PCBExecutionSide side)
{
    return name == QLatin1String("MenuBtn_Move") || name == QLatin1String("MenuBtn_Undo") ||
           name == QLatin1String("MenuBtn_Redo") ||
           (side == PCBExecutionSide::Bottom && name == QLatin1String("MenuBtn_Mirror"));
}

} // namespace

void PCBWorkflowController::updateMenuState(QWidget* menu, QAction* moveAction, int pageIndex)
{
    menuPageIndex = pageIndex;
    if (pageIndex < 0)
        cancelCenterAlignment();
    if (!menu || !moveAction)
        return;

    const ProjectInfo& project = projectRecord.info();
    const bool partReadOnly = readOnly || project.SchemeInfoPCB.bReadOnly;
    const bool pcbPage = project.emSchemeType == SchemeType::PCB && schemePages && pageIndex >= 0 &&
                         pageIndex < schemePages->count();
    PCBAlignmentWidget* alignmentPage = pcbPage ? alignmentWidgetAt(pageIndex) : nullptr;
    const PCBExecutionSide side =
        alignmentPage ? alignmentPage->side() : PCBExecutionSide::Unassigned;
    const bool onAlignmentPage = side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom;

    const bool keepsHiddenPanel =
        !partReadOnly && ((side == PCBExecutionSide::Top && isRegistrationPinPlacementActive()) ||
                          side == PCBExecutionSide::Bottom);
    if (!keepsHiddenPanel)
        finishHiddenMovePanel();

    for (QAbstractButton* button : menu->findChildren<QAbstractButton*>()) {
        const QString name = button->objectName();
        if (!name.startsWith(QLatin1String("MenuBtn_")) || name == QLatin1String("MenuBtn_Basic"))
            continue;
        if (onAlignmentPage)
            overrideEnabled(button, !partReadOnly && alignmentMenuEntry(name, side));
        else
            giveBackEnabled(button);
    }

    if (pcbPage)
        overrideEnabled(moveAction, (onAlignmentPage && !partReadOnly) || pageIndex == 0);
    else
        giveBackEnabled(moveAction);
}
