#pragma once
// A diagnosis card with a lamp: blue while its value reads as a non-zero
// integer, gray otherwise.

#include "ui/device/connection/AbstractJsonWidget.h"

class QLabel;

class JsonUiStateBox : public AbstractJsonWidget
{
    Q_OBJECT
public:
    JsonUiStateBox(const JsonItemConfig& config, QWidget* parent = nullptr);

    void updateUi(const MachineStatusData& data) override;

    QLabel* lamp() const { return light; }

private:
    QLabel* light = nullptr;
};
