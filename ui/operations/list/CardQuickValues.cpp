#include "ui/operations/list/CardQuickValues.h"

#include "model/DepthMarks.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QString>

namespace {

// The range of the dialogs' depth fields.
constexpr double kLengthLimit = 9999.0;

} // namespace

void setUpCardLength(UnitDoubleSpinBox* field, const QString& label)
{
    setUpNumberField(field, label, 3, -kLengthLimit, kLengthLimit);
    field->setUnit(UnitDoubleSpinBox::Millimeter);
}

void showCardDepth(UnitDoubleSpinBox* field, double depth)
{
    field->setText(isDepthNotSet(depth) ? QStringLiteral("-") : fixedText(depth));
}

bool cardLengthValue(UnitDoubleSpinBox* field, double& value)
{
    // A machine finding shown on the field is no reason to refuse the value,
    // only the field's own range and number findings are; the caller shows
    // the machine's finding again for what it stored.
    field->setCheckError(QString());
    if (field->isNotSet() || !field->rangeError().isEmpty())
        return false;
    value = fieldNumber(field);
    return true;
}
