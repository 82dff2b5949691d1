#include "ui/operations/dialogs/Chamfer3DPathWgt.h"

#include "model/Chamfer3DPath.h"
#include "ui/operations/panels/PathToolWidget.h"
#include "widgets/MyMessageBox.h"

namespace {

Chamfer3DPath* chamferOf(Paths* path)
{
    return dynamic_cast<Chamfer3DPath*>(path);
}

} // namespace

Chamfer3DPathWgt::Chamfer3DPathWgt(QWidget* parent) : BasePathWgt(PathType::Chamfer3D, parent)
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
