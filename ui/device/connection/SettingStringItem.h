#pragma once
// A text row: a button showing the value; a click asks for a new text in an
// input dialog. The rows of the keys "restore" and "default" are action rows:
// what the user types is only handed on, as a confirmation word.

#include "ui/device/connection/AbstractSettingItem.h"

class QPushButton;

class SettingStringItem : public AbstractSettingItem
{
    Q_OBJECT
public:
    // The machine keeps its name in 23 characters.
    static constexpr int kMachineNameLength = 23;

    SettingStringItem(const ParameterConfig& config, QWidget* parent = nullptr);

    void updateui() override;
    QString getValue() const override { return stored; }

    QPushButton* button() const { return btn; }

private:
    bool isActionRow() const;
    void askForText();

    QPushButton* btn = nullptr;
    QString stored;
};
