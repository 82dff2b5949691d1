/*
 * Extends the millimetre field with its own text formatting, applied after each setValue and once
 * editing has ended. The text depends on the value and on bUserEdited, which typing sets and
 * nothing here clears.
 */
#include "pcb/workflow/alignment/PCBRegistrationPinDiameterSpinBox.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

PCBRegistrationPinDiameterSpinBox::PCBRegistrationPinDiameterSpinBox(QWidget* parent)
    : PCBMillimeterInput(parent)
{
    // textEdited fires for typing but not for setText, so refreshDisplay does not mark the field
    // as edited.
    if (auto* edit = findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, [this] { bUserEdited = true; });
    // Queued: the base writes its own text when editing ends; ours follows.
    connect(this, &UnitDoubleSpinBox::editingFinished, this,
            &PCBRegistrationPinDiameterSpinBox::refreshDisplay, Qt::QueuedConnection);
    connect(this, &UnitDoubleSpinBox::returnPress, this,
            &PCBRegistrationPinDiameterSpinBox::refreshDisplay, Qt::QueuedConnection);
}

void PCBRegistrationPinDiameterSpinBox::refreshDisplay()
{
    auto* edit = findChild<QLineEdit*>();
    if (!edit)
        return;
    const QLocale locale = edit->locale();
    const double value = getValue();
    QString text = locale.toString(value, 'f', getDecimals());
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator))
        text.remove(locale.groupSeparator());
    // An untouched 2.0 keeps its full decimals; a typed 2 is shortened to "2".
    if (bUserEdited || std::isnan(value) || value != 2.0) {
        const QString point(locale.decimalPoint());
        const QString zero(locale.zeroDigit());
        // "2.500" becomes "2.5", and "10.000" becomes "10." and then "10". The test for the point
        // protects a text without decimals, where "10" would otherwise shrink to "1".
        while (text.endsWith(zero) && text.contains(point))
            text.chop(zero.size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    edit->setText(text);
}

void PCBRegistrationPinDiameterSpinBox::setValue(double value)
{
    PCBMillimeterInput::setValue(value);
    refreshDisplay();
}
