/*
 * Closing hides the panel without deleting it, after emitting its name, which the constructor also
 * sets as object name.
 */
#include "ui/objects/FloatingObjectDialog.h"

FloatingObjectDialog::FloatingObjectDialog(const QString& name, QWidget* parent)
    : BaseRoundedWgt(parent), name(name)
{
    setObjectName(name);
}

void FloatingObjectDialog::sltCloseWindow()
{
    emit sigcloseBtnCheckable(name);
    hide();
}
