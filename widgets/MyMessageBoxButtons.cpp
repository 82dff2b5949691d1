/*
 * Keeps a message box's buttons and turns a click into the dialog's result code. Each addButton()
 * overload ends in the one taking a QAbstractButton, which lists the button, places it in the row,
 * connects its click and records its role; standard buttons are also entered in standardMap.
 * Removal runs through forgetButton(), which clears those records and the clicked, default and
 * escape pointers before the button is deleted. A click reaches onButtonClicked(), which closes
 * the dialog with the standard button's value or else with the role.
 */
#include "widgets/MessageBoxButtons.h"
#include "widgets/MyMessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

MyMessageBox::ButtonRole MyMessageBox::toMyButtonRole(QMessageBox::ButtonRole role)
{
    // The case labels are Qt's roles, the returned names this class's own. Mapping them by name
    // means the two enums need not share numeric values.
    switch (role) {
    case QMessageBox::AcceptRole:
        return AcceptRole;
    case QMessageBox::RejectRole:
        return RejectRole;
    case QMessageBox::DestructiveRole:
        return DestructiveRole;
    case QMessageBox::ActionRole:
        return ActionRole;
    case QMessageBox::HelpRole:
        return HelpRole;
    case QMessageBox::YesRole:
        return YesRole;
    case QMessageBox::NoRole:
        return NoRole;
    case QMessageBox::ResetRole:
        return ResetRole;
    case QMessageBox::ApplyRole:
        return ApplyRole;
    default:
        return InvalidRole;
    }
}

// Translates at call time, in the fixed "MyMessageBox" context. A button without an entry in the
// table gets an empty text.
QString MyMessageBox::getStandardButtonText(QMessageBox::StandardButton which)
{
    const StandardButtonInfo* info = standardButtonInfo(which);
    return info ? QCoreApplication::translate("MyMessageBox", info->source) : QString();
}

// Adding a button twice only changes its role: a second connection would run the click handler
// twice for one click. A null button is ignored.
void MyMessageBox::addButton(QAbstractButton* button, ButtonRole role)
{
    if (!button)
        return;
    if (!buttonList.contains(button)) {
        buttonList.append(button);
        buttonRow->addWidget(button, 0);
        // The connection ends with the button, so a deleted one never calls.
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { onButtonClicked(button); });
    }
    roles.insert(button, role);
}

QPushButton* MyMessageBox::addButton(const QString& text, ButtonRole role)
{
    auto* created = new QPushButton(text, this);
    addButton(created, role);
    return created;
}

QPushButton* MyMessageBox::addButton(const QString& text, QMessageBox::ButtonRole role)
{
    return addButton(text, toMyButtonRole(role));
}

// A standard button missing from the table is still added, with ActionRole and an empty label.
QPushButton* MyMessageBox::addButton(QMessageBox::StandardButton which)
{
    const StandardButtonInfo* info = standardButtonInfo(which);
    return addButton(which, info ? info->role : ActionRole);
}

QPushButton* MyMessageBox::addButton(QMessageBox::StandardButton which, ButtonRole role)
{
    auto* created = new QPushButton(getStandardButtonText(which), this);
    standardMap.insert(which, created); // replaces an earlier entry

    addButton(created, role);
    return created;
}

// Replaces all listed buttons, including those added by text, not just the standard ones.
void MyMessageBox::setStandardButtons(QMessageBox::StandardButtons wanted)
{
    // Loops over a copy, because forgetButton() removes entries from buttonList on the way.
    const QList<QAbstractButton*> old = buttonList;
    for (QAbstractButton* b : old) {
        forgetButton(b);
        b->deleteLater(); // a click handler of this very button may still run
    }
    // The order on screen comes from standardButtonOrder(), not from the order in which the caller
    // combined the flags.
    for (const StandardButtonInfo& info : standardButtonOrder()) {
        if (wanted.testFlag(info.which))
            addButton(info.which);
    }
}

// Buttons added by text have no entry in standardMap and so add nothing to the result.
QMessageBox::StandardButtons MyMessageBox::standardButtons() const
{
    QMessageBox::StandardButtons result;
    for (auto it = standardMap.constBegin(); it != standardMap.constEnd(); ++it)
        result |= it.key();
    return result;
}

QPushButton* MyMessageBox::button(QMessageBox::StandardButton which) const
{
    return standardMap.value(which, nullptr);
}

QMessageBox::StandardButton MyMessageBox::standardButton(QAbstractButton* b) const
{
    for (auto it = standardMap.constBegin(); it != standardMap.constEnd(); ++it) {
        if (it.value() == b)
            return it.key();
    }
    return QMessageBox::NoButton;
}

MyMessageBox::ButtonRole MyMessageBox::buttonRole(QAbstractButton* b) const
{
    return roles.value(b, InvalidRole);
}

void MyMessageBox::removeButton(QAbstractButton* b)
{
    if (!b || !buttonList.contains(b))
        return;
    forgetButton(b);
    b->deleteLater();
}

// Removes all traces of the button but does not delete it; the callers do that with deleteLater().
void MyMessageBox::forgetButton(QAbstractButton* b)
{
    buttonList.removeAll(b);
    roles.remove(b);
    for (auto it = standardMap.begin(); it != standardMap.end();) {
        if (it.value() == b)
            it = standardMap.erase(it);
        else
            ++it;
    }
    // These three pointers would otherwise outlive the button they point to.
    if (clickedBtn == b)
        clickedBtn = nullptr;
    if (defaultBtn == b)
        defaultBtn = nullptr;
    if (escapeBtn == b)
        escapeBtn = nullptr;
    buttonRow->removeWidget(b);
    // Deletion waits for the event loop, so without this the button would stay visible outside the
    // layout until then.
    b->hide();
}

void MyMessageBox::setButtonText(QMessageBox::StandardButton which, const QString& text)
{
    QPushButton* b = standardMap.value(which, nullptr);
    if (!b)
        return;
    b->setText(text);
    if (isVisible())
        adjustSizeToContent();
}

void MyMessageBox::setDefaultButton(QPushButton* b)
{
    defaultBtn = b;
    if (b) {
        b->setDefault(true);
        b->setFocus(Qt::OtherFocusReason);
    }
}

// A standard button that is not in the box leaves the present default unchanged.
void MyMessageBox::setDefaultButton(QMessageBox::StandardButton which)
{
    if (QPushButton* b = standardMap.value(which, nullptr))
        setDefaultButton(b);
}

void MyMessageBox::setEscapeButton(QAbstractButton* b)
{
    escapeBtn = b;
}

// Unlike setDefaultButton(), naming a standard button that is not in the box clears the escape
// button.
void MyMessageBox::setEscapeButton(QMessageBox::StandardButton which)
{
    escapeBtn = standardMap.value(which, nullptr);
}

// The box owns its check box: setting another one deletes the old, and null just removes it.
void MyMessageBox::setCheckBox(QCheckBox* box)
{
    // Without this test, setting the same check box again would delete it and then add the
    // dangling pointer to the layout.
    if (checkBoxWidget == box)
        return;
    if (checkBoxWidget) {
        checkBoxLayout->removeWidget(checkBoxWidget);
        delete checkBoxWidget;
    }
    checkBoxWidget = box;
    if (box)
        checkBoxLayout->addWidget(box);
}

void MyMessageBox::open(QObject* receiver, const char* member)
{
    // The string form of connect() needs `member` wrapped in SLOT() or SIGNAL().
    if (receiver && member)
        connect(this, SIGNAL(finished(int)), receiver, member);
    QDialog::open();
}

void MyMessageBox::onButtonClicked(QAbstractButton* b)
{
    // Stored before the signal, so that handlers of buttonClicked() already find the clicked
    // button.
    clickedBtn = b;
    emit buttonClicked(b);
    // The role is the fallback result; an entry in standardMap overrides it. A click on the
    // standard Ok button ends with QMessageBox::Ok (1024), a button added by text with its role's
    // value.
    int result = roles.value(b, InvalidRole);
    for (auto it = standardMap.constBegin(); it != standardMap.constEnd(); ++it) {
        if (it.value() == b) {
            if (it.key() != QMessageBox::NoButton)
                result = it.key();
            break;
        }
    }
    done(result);
}

void MyMessageBox::onCloseButtonClicked()
{
    reject();
}
