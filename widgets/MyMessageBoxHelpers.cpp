/*
 * Static one-call message boxes: each builds a box on the stack, runs it through
 * ModalSeam::execBox() and, except for about(), returns the int that call yields. The four kinds
 * exist in two forms, and the type of the first button argument picks between them. A
 * QMessageBox::StandardButtons set goes to withButtons(), where the last argument names the
 * default button. A single StandardButton goes to withTwoButtons(), where the last argument is a
 * second button to show.
 */
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QPushButton>

int MyMessageBox::withButtons(Icon kind, QWidget* parent, const QString& title, const QString& text,
                              QMessageBox::StandardButtons buttons,
                              QMessageBox::StandardButton defaultButton)
{
    MyMessageBox box(kind, title, text, buttons, parent,
                     Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // button() gives null for a button that is not in the box, NoButton included, and then no
    // default is set here.
    if (QPushButton* b = box.button(defaultButton))
        box.setDefaultButton(b);
    return ModalSeam::execBox(box, box.modalRecord());
}

// The buttons appear in argument order, since addButton() appends to the row. No default button is
// chosen here, and NoButton as `button1` leaves a box with one button.
int MyMessageBox::withTwoButtons(Icon kind, QWidget* parent, const QString& title,
                                 const QString& text, QMessageBox::StandardButton button0,
                                 QMessageBox::StandardButton button1)
{
    MyMessageBox box(parent);
    box.setIcon(kind);
    box.setWindowTitle(title);
    box.setText(text);
    box.addButton(button0);
    if (button1 != QMessageBox::NoButton)
        box.addButton(button1);
    // Comes after the icon, text and buttons, so that the size is worked out with all of them in
    // place.
    box.adjustSizeToContent();
    return ModalSeam::execBox(box, box.modalRecord());
}

int MyMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton)
{
    return withButtons(Critical, parent, title, text, buttons, defaultButton);
}

int MyMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                              QMessageBox::StandardButtons buttons,
                              QMessageBox::StandardButton defaultButton)
{
    return withButtons(Information, parent, title, text, buttons, defaultButton);
}

// With Yes | No and then No, this form shows both buttons and makes No the default.
int MyMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton)
{
    return withButtons(Question, parent, title, text, buttons, defaultButton);
}

int MyMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                          QMessageBox::StandardButtons buttons,
                          QMessageBox::StandardButton defaultButton)
{
    return withButtons(Warning, parent, title, text, buttons, defaultButton);
}

int MyMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButton button0, QMessageBox::StandardButton button1)
{
    return withTwoButtons(Critical, parent, title, text, button0, button1);
}

int MyMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                              QMessageBox::StandardButton button0,
                              QMessageBox::StandardButton button1)
{
    return withTwoButtons(Information, parent, title, text, button0, button1);
}

// With Yes and then No as two plain arguments, overload resolution lands here: both are shown, but
// neither is made the default. Joining them with | selects the other form.
int MyMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButton button0, QMessageBox::StandardButton button1)
{
    return withTwoButtons(Question, parent, title, text, button0, button1);
}

int MyMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                          QMessageBox::StandardButton button0, QMessageBox::StandardButton button1)
{
    return withTwoButtons(Warning, parent, title, text, button0, button1);
}

// Shows a text with a single button and drops the result, as there is nothing to choose.
void MyMessageBox::about(QWidget* parent, const QString& title, const QString& text)
{
    MyMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.adjustSizeToContent();
    box.setIcon(NoIcon);
    // Added by text and role, so it looks like a standard Ok button but has no entry in
    // standardMap: button(QMessageBox::Ok) returns null for this box, and a click ends it with
    // AcceptRole.
    box.addButton(getStandardButtonText(QMessageBox::Ok), AcceptRole);
    ModalSeam::execBox(box, box.modalRecord());
}
