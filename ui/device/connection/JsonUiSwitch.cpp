#include "ui/device/connection/JsonUiSwitch.h"

#include "machine/protocol/CNCStateManager.h"

#include <QCheckBox>
#include <QSignalBlocker>

JsonUiSwitch::JsonUiSwitch(const JsonItemConfig& config, QWidget* parent)
    : AbstractJsonWidget(config, parent), busy(defaultClock())
{
    applySingleRowLayout();
    box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("chkSwitch_") + config.id);
    box->setCursor(Qt::PointingHandCursor);
    setRightControl(box);
    connect(box, &QCheckBox::clicked, this, &JsonUiSwitch::onClicked);
}

void JsonUiSwitch::onClicked(bool on)
{
    emit switchClicked(on);
    busy.hold();
    emit sendCommand(on ? config().cmdOn : config().cmdOff);
}

void JsonUiSwitch::updateUi(const MachineStatusData& data)
{
    box->setDisabled(shouldBeDisabled(data));
    if (busy.isHeld())
        return;
    bool on = false;
    if (config().id == QLatin1String("sw_anti-static")) {
        // The anti-static output is the status record's, not the report's.
        on = CNCStateManager::getInstance().getCurrentStatus().spindleFlag10;
    } else {
        const QVariant value =
            data.getTypedValue(config().valueKey, config().valueIndex, config().valueType);
        if (!value.isValid())
            return;
        on = value.toBool();
    }
    {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    emit switchClicked(on);
}

QVariant JsonUiSwitch::getCurrentValue() const
{
    return box->isChecked();
}
