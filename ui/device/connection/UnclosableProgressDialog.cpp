/*
 * Strips a QProgressDialog of its ways out: both constructors end in makeUnclosable(), which takes
 * away the buttons, and the two event handlers then drop Escape and window-system close requests,
 * handing everything else to the base class.
 */
#include "ui/device/connection/UnclosableProgressDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

UnclosableProgressDialog::UnclosableProgressDialog(QWidget* parent) : QProgressDialog(parent)
{
    makeUnclosable();
}

UnclosableProgressDialog::UnclosableProgressDialog(const QString& labelText,
                                                   const QString& cancelButtonText, int minimum,
                                                   int maximum, QWidget* parent)
    : QProgressDialog(labelText, cancelButtonText, minimum, maximum, parent)
{
    makeUnclosable();
}

void UnclosableProgressDialog::makeUnclosable()
{
    // This also removes the button the base class made from cancelButtonText, so that text is not
    // shown.
    setCancelButton(nullptr);
    // CustomizeWindowHint turns off the default title bar buttons, leaving the title alone.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::WindowModal);
}

void UnclosableProgressDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QProgressDialog::keyPressEvent(event);
}

void UnclosableProgressDialog::closeEvent(QCloseEvent* event)
{
    // A spontaneous event comes from the window system, such as Alt+F4; the program's own close()
    // is not spontaneous and passes.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QProgressDialog::closeEvent(event);
}
