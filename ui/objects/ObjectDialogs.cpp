#include "ObjectDialogs.h"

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
