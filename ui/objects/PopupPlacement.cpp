/*
 * Re-parents the popup only when it isn't already a child widget of the active window, because
 * setParent hides a widget; the caller shows it afterwards.
 */
#include "ui/objects/PopupPlacement.h"

#include <QApplication>
#include <QMainWindow>

namespace {

constexpr int kRightPanelClearance = 362;

} // namespace

bool placePopupInActiveMainWindow(QWidget* popup, int y)
{
    auto* window = qobject_cast<QMainWindow*>(QApplication::activeWindow());
    if (!window || window == popup)
        return false;
    if (popup->parentWidget() != window || popup->isWindow())
        popup->setParent(window, Qt::Widget);
    // A window 1400 wide and a popup 300 wide give x = 738.
    popup->move(window->width() - popup->width() - kRightPanelClearance, y);
    return true;
}
