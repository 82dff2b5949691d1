#pragma once
// A diagnosis card joining an output switch and the level slider that
// belongs to it: the switch sits in the header, the slider with its range
// labels below. Takes two rows of the page's grid.

#include "ui/device/connection/AbstractJsonWidget.h"
#include "ui/device/connection/CardHoldOff.h"

class QCheckBox;
class QLabel;
class QSlider;

class JsonUiCompositeCard : public AbstractJsonWidget
{
    Q_OBJECT
public:
    JsonUiCompositeCard(const JsonItemConfig& switchConfig, const JsonItemConfig& sliderConfig,
                        QWidget* parent = nullptr);

    void updateUi(const MachineStatusData& data) override;
    int rowSpan() const override;

    QCheckBox* checkBox() const { return box; }
    QSlider* slider() const { return levelSlider; }
    QLabel* valueLabel() const { return value; }

public slots:
    void onSliderReleased();

private:
    void onClicked(bool on);

    JsonItemConfig sliderItem;
    QCheckBox* box = nullptr;
    QSlider* levelSlider = nullptr;
    QLabel* value = nullptr;
    CardHoldOff switchBusy;
    CardHoldOff sliderBusy;
};
