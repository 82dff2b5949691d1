#pragma once
// The step a road takes to answer a box that the modal seam hands it, kept
// apart from the window's other road steps so that a road over a page whose
// headers clash with the scene's (the storage browser's file kinds) takes it
// too.

#include "tests/app/window/ByHand.h"
#include "tests/support/ModalScript.h"

#include <QAbstractButton>
#include <QDialog>
#include <QString>

namespace roadsteps {

// Answers a box by hand: shown, its visible button of that text clicked,
// hidden again; the box's result.
inline int clickInBox(QDialog& box, const QString& text)
{
    box.show();
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (button->text() == text && button->isVisible()) {
            byhand::click(button);
            break;
        }
    const int result = box.result();
    box.hide();
    return result;
}

// Answers a dialog by hand: shown, its button of that object name clicked,
// hidden again; the dialog's result.
inline int clickNamedInBox(QDialog& dialog, const QString& objectName)
{
    dialog.show();
    byhand::click(&dialog, objectName);
    const int result = dialog.result();
    dialog.hide();
    return result;
}

// The step that answers the next dialog with a click on its button of that
// object name.
inline ModalScript::Step clickingNamed(const QString& objectName)
{
    return [objectName](QDialog& dialog, const ModalSeam::BoxRecord&) {
        return clickNamedInBox(dialog, objectName);
    };
}

} // namespace roadsteps
