/*
 * Joins a switch and its level slider in one card. User actions go out through sendCommand, and
 * status reports come back through updateUi. Each control has its own busy hold, taken when its
 * command is sent; while it lasts, updateUi leaves that control's value alone, so an older report
 * does not undo what the user just set. The switch item is the base class's config, and the slider
 * item is kept here.
 */
#include "ui/device/connection/JsonUiCompositeCard.h"

#include "ui/device/connection/SliderCommandText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The page scrolls when the wheel turns over a card's slider.
class WheelPassingSlider : public QSlider
{
public:
    using QSlider::QSlider;

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// The fans stall below this level.
constexpr int kLowestFanLevel = 20;

} // namespace

JsonUiCompositeCard::JsonUiCompositeCard(const JsonItemConfig& switchConfig,
                                         const JsonItemConfig& sliderConfig, QWidget* parent)
    : AbstractJsonWidget(switchConfig, parent), sliderItem(sliderConfig),
      switchBusy(defaultClock()), sliderBusy(defaultClock())
{
    setFixedHeight(120);
    box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("chkSwitch_") + switchConfig.id);
    box->setCursor(Qt::PointingHandCursor);
    setRightControl(box);

    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("label_line_card"));
    line->setFixedHeight(1);
    contentLayout()->addWidget(line);

    levelSlider = new WheelPassingSlider(Qt::Horizontal, this);
    levelSlider->setObjectName(QStringLiteral("slider_") + sliderConfig.id);
    levelSlider->setMinimumHeight(13);
    levelSlider->setCursor(Qt::PointingHandCursor);
    // The slider works in whole numbers, so the bounds are truncated, 99.5 to 99, while the end
    // labels print the configured values.
    levelSlider->setRange(static_cast<int>(sliderConfig.minValue),
                          static_cast<int>(sliderConfig.maxValue));
    levelSlider->setSingleStep(static_cast<int>(sliderConfig.step));
    contentLayout()->addWidget(levelSlider);

    auto* labels = new QHBoxLayout;
    auto* minimum = new QLabel(QString::number(sliderConfig.minValue, 'g', 6), this);
    minimum->setObjectName(QStringLiteral("lbl_slider_min") + sliderConfig.id);
    value = new QLabel(QStringLiteral("0"), this);
    value->setObjectName(QStringLiteral("lbl_slider_value") + sliderConfig.id);
    auto* maximum = new QLabel(QString::number(sliderConfig.maxValue, 'g', 6), this);
    maximum->setObjectName(QStringLiteral("lbl_slider_max") + sliderConfig.id);
    labels->addWidget(minimum);
    labels->addStretch();
    labels->addWidget(value);
    labels->addStretch();
    labels->addWidget(maximum);
    contentLayout()->addLayout(labels);

    // clicked fires for the user's action but not for the setChecked in updateUi, so a report
    // never sends a command back.
    connect(box, &QCheckBox::clicked, this, &JsonUiCompositeCard::onClicked);
    connect(levelSlider, &QSlider::valueChanged, this,
            [this](int level) { value->setText(QString::number(level)); });
    // Sending on release gives one command per drag, while the label follows each step.
    connect(levelSlider, &QSlider::sliderReleased, this, &JsonUiCompositeCard::onSliderReleased);
}

int JsonUiCompositeCard::rowSpan() const
{
    return 2;
}

void JsonUiCompositeCard::onClicked(bool on)
{
    levelSlider->setEnabled(on);
    value->setEnabled(on);
    // The hold comes before the emit, so a report handled inside a connected slot already finds
    // it.
    switchBusy.hold();
    emit sendCommand(on ? config().cmdOn : config().cmdOff);
}

void JsonUiCompositeCard::onSliderReleased()
{
    if (!box->isChecked())
        return;
    sliderBusy.hold();
    int level = levelSlider->value();
    const QString& id = config().id;
    // Only these two switches have the floor: a slider released at 5 sends 20 but keeps its own
    // position.
    if ((id == QLatin1String("sw_spindlefan") || id == QLatin1String("sw_powerFan")) &&
        level < kLowestFanLevel)
        level = kLowestFanLevel;
    emit sendCommand(sliderCommandText(sliderItem.cmd, level));
}

void JsonUiCompositeCard::updateUi(const MachineStatusData& data)
{
    const bool disabled = shouldBeDisabled(data);
    box->setDisabled(disabled);
    levelSlider->setDisabled(disabled);
    value->setDisabled(disabled);
    if (!switchBusy.isHeld()) {
        const QVariant on =
            data.getTypedValue(config().valueKey, config().valueIndex, config().valueType);
        // A report without this value leaves the switch as it was.
        if (on.isValid()) {
            const QSignalBlocker blocker(box);
            box->setChecked(on.toBool());
            // A disabled card stays disabled whatever the switch says.
            levelSlider->setEnabled(on.toBool() && !disabled);
            value->setEnabled(on.toBool() && !disabled);
        }
    }
    // A report must not pull the handle away during a drag, nor replace a level that was just
    // sent.
    if (levelSlider->isSliderDown() || sliderBusy.isHeld())
        return;
    const QVariant level =
        data.getTypedValue(sliderItem.valueKey, sliderItem.valueIndex, sliderItem.valueType);
    if (!level.isValid())
        return;
    {
        // The blocker also silences the lambda that updates the label, so its text is set by hand
        // below. A report of 120 on a 0 to 100 slider moves it to 100 while the label shows 120.
        const QSignalBlocker blocker(levelSlider);
        levelSlider->setValue(level.toInt());
    }
    value->setText(level.toString());
}
