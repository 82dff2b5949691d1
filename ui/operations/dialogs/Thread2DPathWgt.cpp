/*
 * Joins the shared base panels to the thread panel for a 2D thread operation. Loading fills the
 * base panels and then the thread panel; storing is split between storeBeforeToolCommit for the
 * depths and storeKindFields for the thread choices.
 */
#include "ui/operations/dialogs/Thread2DPathWgt.h"

#include "model/Thread2DPath.h"
#include "ui/operations/dialogs/ThreadDialogSteps.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathThreadTypeWidget.h"
#include "ui_Thread2DPathWgt.h"

Thread2DPathWgt::Thread2DPathWgt(QWidget* parent)
    : BasePathWgt(PathType::Thread2D, parent), ui(std::make_unique<Ui::Thread2DPathWgt>())
{
    ui->setupUi(this);
    ui->widget_ThreadType->setCurrentPathType(PathType::Thread2D);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.strategy = ui->widget_Strategy;
    adoptForm(parts);
}

Thread2DPathWgt::~Thread2DPathWgt() = default;

void Thread2DPathWgt::reset()
{
    showKindTitle(tr("2D Thread"));
}

PathThreadTypeWidget* Thread2DPathWgt::threadPanel() const
{
    return ui->widget_ThreadType;
}

void Thread2DPathWgt::setPathInfo(Paths* path)
{
    BasePathWgt::setPathInfo(path);
    // Skipped for null or when the base holds another operation. The base load has to come first,
    // because the thread size is read from the tool panel and not from the operation.
    if (path && getPathInfo() == path)
        loadThreadPanel(*ui->widget_ThreadType, *toolPanel(), *path);
}

void Thread2DPathWgt::storeBeforeToolCommit(Paths& operation)
{
    ui->widget_Depth->setCurrentPathDepth(&operation);
}

void Thread2DPathWgt::storeKindFields(Paths& operation)
{
    storeThreadPanel(*ui->widget_ThreadType, operation);
}
