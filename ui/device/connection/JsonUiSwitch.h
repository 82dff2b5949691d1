#pragma once
// A diagnosis card with one output switch at the right of its header.

#include "ui/device/connection/AbstractJsonWidget.h"
#include "ui/device/connection/CardHoldOff.h"

class QCheckBox;

class JsonUiSwitch : public AbstractJsonWidget
{
    Q_OBJECT
public:
    JsonUiSwitch(const JsonItemConfig& config, QWidget* parent = nullptr);

    void updateUi(const MachineStatusData& data) override;
    QVariant getCurrentValue() const override;

    QCheckBox* checkBox() const { return box; }

private:
    void onClicked(bool on);

    QCheckBox* box = nullptr;
    CardHoldOff busy;
};
