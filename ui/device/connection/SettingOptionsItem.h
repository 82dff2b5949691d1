/*
 * Declares a parameter row whose value is the text currently selected in its combo box, so no
 * second copy is kept.
 */
#pragma once
// A row choosing one of the description's options.

#include "ui/device/connection/AbstractSettingItem.h"

class CusComboBox;

class SettingOptionsItem : public AbstractSettingItem
{
    Q_OBJECT
public:
    SettingOptionsItem(const ParameterConfig& config, QWidget* parent = nullptr);

    void updateui() override;
    QString getValue() const override;

    CusComboBox* comboBox() const { return combo; }

private:
    // Created with this row as parent, which deletes it.
    CusComboBox* combo = nullptr;
};
