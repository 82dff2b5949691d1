/*
 * Ties a check box to a parameter row: a user's toggle goes out as valueChanged(), while a value
 * loaded by updateui() does not.
 */
#include "ui/device/connection/SettingBoolItem.h"

#include <QCheckBox>
#include <QSignalBlocker>

SettingBoolItem::SettingBoolItem(const ParameterConfig& config, QWidget* parent)
    : AbstractSettingItem(config, parent)
{
    box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("chkSwitch_"));
    connect(box, &QCheckBox::stateChanged, this,
            [this] { emit valueChanged(this->config().key, getValue()); });
    setupLayout(box);
}

void SettingBoolItem::updateui()
{
    const QString value = currentValue();
    // It is the row that is blocked, not the box: the box still reports its change, but the
    // valueChanged() that follows is swallowed.
    const QSignalBlocker blocker(this);
    box->setChecked(value.toLower() == QLatin1String("true") || value == QLatin1String("1"));
}

QString SettingBoolItem::getValue() const
{
    return box->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
}
