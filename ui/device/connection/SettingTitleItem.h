#pragma once
// A heading row of the parameter page: its title only.

#include "ui/device/connection/AbstractSettingItem.h"

class SettingTitleItem : public AbstractSettingItem
{
    Q_OBJECT
public:
    SettingTitleItem(const ParameterConfig& config, QWidget* parent = nullptr);

    void updateui() override {}
    QString getValue() const override { return {}; }
};
