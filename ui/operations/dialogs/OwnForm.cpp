#include "ui/operations/dialogs/OwnForm.h"

#include "ui/operations/BasePathWgt.h"
#include "ui/operations/panels/PathTitleWidget.h"

#include <QBoxLayout>
#include <QWidget>

void showOwnForm(BasePathWgt& dialog, QWidget* form)
{
    for (QWidget* panel : {static_cast<QWidget*>(dialog.depthPanel()),
                           static_cast<QWidget*>(dialog.safePositionPanel()),
                           static_cast<QWidget*>(dialog.toolPanel())})
        if (panel)
            panel->hide();
    // Right under the title strip, in whichever box holds it.
    auto* title = dialog.findChild<PathTitleWidget*>();
    QWidget* holder = title ? title->parentWidget() : &dialog;
    auto* box = qobject_cast<QBoxLayout*>(holder->layout());
    if (!box) {
        form->setParent(&dialog);
        return;
    }
    const int at = title ? box->indexOf(title) + 1 : 0;
    box->insertWidget(at, form, 1);
}
