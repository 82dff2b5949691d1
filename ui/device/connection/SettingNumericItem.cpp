/*
 * Ties a decimal field to a parameter row, passing the field's text on as it stands, without
 * converting it to a number.
 */
#include "ui/device/connection/SettingNumericItem.h"

#include "widgets/UnitDoubleSpinBox.h"

#include <QSignalBlocker>

SettingNumericItem::SettingNumericItem(const ParameterConfig& config, QWidget* parent)
    : AbstractSettingItem(config, parent)
{
    field = new UnitDoubleSpinBox(this);
    field->setObjectName(QStringLiteral("doubleSpin_"));
    field->setCustomUnit(QString());
    connect(field, &UnitDoubleSpinBox::textChanged, this,
            [this](const QString& text) { emit valueChanged(this->config().key, text); });
    setupLayout(field);
}

void SettingNumericItem::updateui()
{
    // Blocks the row's own signals, so loading the current value is not reported as an edit by the
    // user.
    const QSignalBlocker blocker(this);
    field->setText(currentValue());
}

QString SettingNumericItem::getValue() const
{
    return field->text();
}
