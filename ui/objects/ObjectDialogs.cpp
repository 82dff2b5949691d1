#include "ui/objects/ObjectDialogs.h"

#include "model/Graphics.h"

#include <QVariant>

MoveDlg::MoveDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("MoveDlg"), parent)
{
    // The board alignment step the wizard opened the dialog for (0 none).
    setProperty("pcbAlignmentMoveTarget", 0);
}

void MoveDlg::setObjPos(const float& x, const float& y, const float& z)
{
    pos = {x, y, z};
}

void MoveDlg::on_btnAlignCenter_clicked()
{
    centerToCenter = !centerToCenter;
    infoStep = 0;
    emit sigCenterToCenter(centerToCenter);
}

void MoveDlg::sltCloseWindow()
{
    FloatingObjectDialog::sltCloseWindow();
    centerToCenter = false;
    infoStep = 0;
    emit sigCenterToCenter(false);
}

void MoveDlg::sltUpdateMoveDlgInfo(int mode)
{
    infoStep = mode;
    // The alignment is over once its move is done.
    if (mode == 2)
        centerToCenter = false;
}
