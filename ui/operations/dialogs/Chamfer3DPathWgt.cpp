#include "ui/operations/dialogs/Chamfer3DPathWgt.h"

#include "model/Chamfer3DPath.h"
#include "ui/operations/panels/PathToolWidget.h"
#include "ui_Chamfer3DPathWgt.h"
#include "widgets/MyMessageBox.h"

namespace {

Chamfer3DPath* chamferOf(Paths* path)
{
    return dynamic_cast<Chamfer3DPath*>(path);
}

} // namespace

Chamfer3DPathWgt::Chamfer3DPathWgt(QWidget* parent)
    : BasePathWgt(PathType::Chamfer3D, parent, OwnForm{}),
      ui(std::make_unique<Ui::Chamfer3DPathWgt>())
{
    ui->setupUi(this);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel_2;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.strategy = ui->widget_Strategy;
    parts.retranslate = [this] { ui->retranslateUi(this); };
    adoptForm(parts);
}

Chamfer3DPathWgt::~Chamfer3DPathWgt() = default;

void Chamfer3DPathWgt::reset()
{
    showKindTitle(tr("3D Chamfer"));
}

bool Chamfer3DPathWgt::acceptsToolValues()
{
    if (toolPanel()->isValid())
        return true;
    MyMessageBox::information(nullptr, tr("Tips"), tr("Input data error."));
    return false;
}

void Chamfer3DPathWgt::applied(int result)
{
    if (Chamfer3DPath* chamfer = chamferOf(getPathInfo()); chamfer && result == 0)
        chamfer->isReturnedToList = true;
}

void Chamfer3DPathWgt::leaving()
{
    if (Chamfer3DPath* chamfer = chamferOf(getPathInfo()))
        chamfer->isReturnedToList = false;
}
