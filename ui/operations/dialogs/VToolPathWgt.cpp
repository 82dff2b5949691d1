#include "ui/operations/dialogs/VToolPathWgt.h"

#include "model/VToolPath.h"
#include "ui_VToolPathWgt.h"

VToolPathWgt::VToolPathWgt(QWidget* parent)
    : BasePathWgt(PathType::VTool, parent), ui(std::make_unique<Ui::VToolPathWgt>())
{
    ui->setupUi(this);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.strategy = ui->widget_Strategy;
    parts.retranslate = [this] { ui->retranslateUi(this); };
    adoptForm(parts);
    // Without defaults the dialog still holds an operation for Calculate
    // to write, under the kind title.
    if (!getPathInfo()) {
        fresh = std::make_unique<VToolPath>();
        setPathInfo(fresh.get());
        reset();
    }
}

VToolPathWgt::~VToolPathWgt()
{
    // The panels outlive this body: nothing they send may reach `fresh`.
    setPathInfo(nullptr);
}

void VToolPathWgt::reset()
{
    showKindTitle(tr("VToolPath"));
}

void VToolPathWgt::storeBeforeToolCommit(Paths& operation)
{
    ui->widget_Depth->setCurrentPathDepth(&operation);
    ui->widget_SafePosition->setCurrentPathSafePosition(&operation);
}
