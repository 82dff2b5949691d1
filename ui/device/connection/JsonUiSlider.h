#pragma once
// A diagnosis card with a level slider of its own over its minimum, value
// and maximum: released, it sends its command with the slider's value
// (raised to the element's default value). Linked to a switch card, it is
// usable only while that switch is on and sends nothing while it is off.
// The page builds none of its own; a slider joined to a switch becomes
// part of that switch's composite card.

#include "ui/device/connection/AbstractJsonWidget.h"
#include "ui/device/connection/CardHoldOff.h"

#include <QPointer>

class QLabel;
class QSlider;

class JsonUiSlider : public AbstractJsonWidget
{
    Q_OBJECT
public:
    JsonUiSlider(const JsonItemConfig& config, QWidget* parent = nullptr);

    void updateUi(const MachineStatusData& data) override;
    // Follows `sw`'s switch clicks; null unlinks.
    void setRelatedSwitch(AbstractJsonWidget* sw);

    QSlider* slider() const { return levelSlider; }
    QLabel* minimumLabel() const { return minimum; }
    QLabel* valueLabel() const { return value; }
    QLabel* maximumLabel() const { return maximum; }
    bool isBusy() const { return busy.isHeld(); }

public slots:
    void onSliderReleased();

private:
    QSlider* levelSlider = nullptr;
    QLabel* minimum = nullptr;
    QLabel* value = nullptr;
    QLabel* maximum = nullptr;
    QPointer<AbstractJsonWidget> relatedSwitch;
    QMetaObject::Connection switchLink;
    CardHoldOff busy;
};
