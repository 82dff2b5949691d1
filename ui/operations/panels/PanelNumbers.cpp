/*
 * Configures number fields, converts between numbers and C-locale text, and gathers the range
 * errors of a whole dialog. The error scan asks each field for its finding and keeps it only if
 * the field is in use.
 */
#include "ui/operations/panels/PanelNumbers.h"

#include "ui/operations/panels/PanelFrame.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "widgets/UnitSpinBox.h"

#include <QWidget>

namespace {

// Hidden on its own or by a container other than a folded panel's body.
bool hiddenBelow(const QWidget* field, const QWidget* dialog)
{
    // isHidden() reports an explicit hide, unlike isVisible(), so the result holds even before the
    // dialog is shown. The dialog itself is not tested.
    for (const QWidget* up = field; up && up != dialog; up = up->parentWidget())
        if (up->isHidden() && up->objectName() != QLatin1String(kFoldBodyName))
            return true;
    return false;
}

bool inUse(const QWidget* field, const QWidget* dialog)
{
    return !hiddenBelow(field, dialog) && field->isEnabledTo(const_cast<QWidget*>(dialog));
}

} // namespace

void setUpNumberField(UnitDoubleSpinBox* field, const QString& label, int decimals, double minimum,
                      double maximum, bool allowNegative)
{
    field->setRangeChecked(true);
    field->setFieldLabel(label);
    field->setDecimals(decimals);
    field->setRange(minimum, maximum);
    field->setAllowNegative(allowNegative);
}

void setUpNumberField(UnitDoubleSpinBox* field, const QString& label)
{
    field->setRangeChecked(true);
    field->setFieldLabel(label);
}

QString fixedText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

double fieldNumber(const UnitDoubleSpinBox* field)
{
    return field->text().toDouble();
}

QStringList panelErrors(QWidget* dialog)
{
    QStringList errors;
    if (!dialog)
        return errors;
    // The search is recursive, so fields nested in any panel are found.
    for (const QWidget* child : dialog->findChildren<QWidget*>()) {
        QString error;
        if (const auto* decimal = qobject_cast<const UnitDoubleSpinBox*>(child))
            error = decimal->rangeError();
        else if (const auto* whole = qobject_cast<const UnitSpinBox*>(child))
            error = whole->rangeError();
        if (!error.isEmpty() && inUse(child, dialog))
            errors.append(error);
    }
    return errors;
}
