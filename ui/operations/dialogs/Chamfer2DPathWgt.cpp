#include "ui/operations/dialogs/Chamfer2DPathWgt.h"

Chamfer2DPathWgt::Chamfer2DPathWgt(QWidget* parent) : BasePathWgt(PathType::Chamfer2D, parent)
{
    showKindTitle(tr("2D Chamfer"));
}
