/*
 * Ties a combo box to a parameter row, with the option's text, not its index, as the value.
 */
#include "ui/device/connection/SettingOptionsItem.h"

#include "widgets/CusComboBox.h"

#include <QSignalBlocker>

SettingOptionsItem::SettingOptionsItem(const ParameterConfig& config, QWidget* parent)
    : AbstractSettingItem(config, parent)
{
    combo = new CusComboBox(this);
    combo->setObjectName(QStringLiteral("comboBox_"));
    // Filled before connecting, since the first item added changes the current index and would
    // emit valueChanged().
    combo->addItems(config.options);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { emit valueChanged(this->config().key, getValue()); });
    setupLayout(combo);
}

void SettingOptionsItem::updateui()
{
    const QString value = currentValue();
    const QSignalBlocker blocker(this);
    const int index = combo->findText(value);
    // A value missing from the options leaves the previous selection standing.
    if (index >= 0)
        combo->setCurrentIndex(index);
}

QString SettingOptionsItem::getValue() const
{
    return combo->currentText();
}
