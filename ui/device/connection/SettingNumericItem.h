#pragma once
// A numeric row: a decimal field whose C-locale text is the value sent.

#include "ui/device/connection/AbstractSettingItem.h"

class UnitDoubleSpinBox;

class SettingNumericItem : public AbstractSettingItem
{
    Q_OBJECT
public:
    SettingNumericItem(const ParameterConfig& config, QWidget* parent = nullptr);

    void updateui() override;
    QString getValue() const override;

    UnitDoubleSpinBox* spinBox() const { return field; }

private:
    UnitDoubleSpinBox* field = nullptr;
};
