#include "ObjectDialogs.h"

#include "Graphics.h"

#include <QVariant>

MoveDlg::MoveDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("MoveDlg"), parent)
{
    // 2 while the dialog moves the top objects of a board alignment.
    setProperty("pcbAlignmentMoveTarget", 0);
}

void MoveDlg::sltCloseWindow()
{
    FloatingObjectDialog::sltCloseWindow();
    emit sigCenterToCenter(false);
}

void MoveDlg::sltUpdateMoveDlgInfo(int)
{
}

void ObjectDlg::add2DLayer(Graphics* layer, int index)
{
    if (!layer)
        return;
    if (index < 0 || index > layerIds.size())
        index = layerIds.size();
    layerIds.insert(index, layer->getId());
}
