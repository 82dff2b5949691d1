#include "widgets/QuietProgress.h"

#include <QProgressBar>
#include <QProgressDialog>

void setProgressQuietly(QProgressDialog& dialog, int value)
{
    // The dialog's own bar holds its value: value() reads it back, and its
    // range is the dialog's.
    auto* bar = dialog.findChild<QProgressBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) {
        dialog.setValue(value);
        return;
    }
    bar->setValue(value);
    if (dialog.autoReset() && bar->value() == bar->maximum() && bar->maximum() > bar->minimum())
        dialog.reset();
}
