#include "ui/operations/dialogs/Chamfer2DPathWgt.h"

#include "model/Chamfer2DPath.h"

Chamfer2DPathWgt::Chamfer2DPathWgt(QWidget* parent) : BasePathWgt(PathType::Chamfer2D, parent)
{
    showKindTitle(tr("2D Chamfer"));
}

void Chamfer2DPathWgt::storeKindFields(Paths& operation)
{
    if (auto* chamfer = dynamic_cast<Chamfer2DPath*>(&operation))
        chamfer->setPathOrder(PathOrder{});
}
