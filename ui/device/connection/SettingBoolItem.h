/*
 * Declares a parameter row whose value lives in its check box alone, with no separate copy to keep
 * in step.
 */
#pragma once
// An on/off row: "true" or "false".

#include "ui/device/connection/AbstractSettingItem.h"

class QCheckBox;

class SettingBoolItem : public AbstractSettingItem
{
    Q_OBJECT
public:
    SettingBoolItem(const ParameterConfig& config, QWidget* parent = nullptr);

    void updateui() override;
    QString getValue() const override;

    QCheckBox* checkBox() const { return box; }

private:
    // Created with this row as parent, which deletes it.
    QCheckBox* box = nullptr;
};
