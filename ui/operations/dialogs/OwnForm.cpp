#include "ui/operations/dialogs/OwnForm.h"

#include "ui/operations/BasePathWgt.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathSafePositionWidget.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/operations/panels/PathToolWidget.h"

#include <QBoxLayout>
#include <QWidget>

void showOwnForm(BasePathWgt& dialog, QWidget* form)
{
    for (QWidget* panel : {static_cast<QWidget*>(dialog.depthPanel()),
                           static_cast<QWidget*>(dialog.safePositionPanel()),
                           static_cast<QWidget*>(dialog.toolPanel())})
        if (panel)
            panel->hide();
    // At the top of the panels' scroll area, so it scrolls as they would.
    if (auto* panels = dialog.findChild<QWidget*>(QStringLiteral("scrollAreaWidgetContents_2")))
        if (auto* column = qobject_cast<QBoxLayout*>(panels->layout())) {
            column->insertWidget(0, form, 1);
            return;
        }
    // Otherwise right under the title strip, in whichever box holds it.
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
