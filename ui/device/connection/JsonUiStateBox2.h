#pragma once
// A diagnosis card with a lamp and the value as text, through the element's
// format; gray and "Null" while there is no value.

#include "ui/device/connection/AbstractJsonWidget.h"

class QLabel;

class JsonUiStateBox2 : public AbstractJsonWidget
{
    Q_OBJECT
public:
    JsonUiStateBox2(const JsonItemConfig& config, QWidget* parent = nullptr);

    void updateUi(const MachineStatusData& data) override;

    QLabel* lamp() const { return light; }
    QLabel* valueLabel() const { return text; }

private:
    QLabel* light = nullptr;
    QLabel* text = nullptr;
};
