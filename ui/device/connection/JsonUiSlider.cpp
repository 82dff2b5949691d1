#include "ui/device/connection/JsonUiSlider.h"

#include "ui/device/connection/SliderCommandText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* rangeLabel(const QString& name, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setFixedWidth(50);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

JsonUiSlider::JsonUiSlider(const JsonItemConfig& config, QWidget* parent)
    : AbstractJsonWidget(config, parent), busy(defaultClock())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* block = new QWidget(this);
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    levelSlider = new QSlider(Qt::Horizontal, block);
    levelSlider->setObjectName(QStringLiteral("slider_") + config.id);
    levelSlider->setCursor(Qt::PointingHandCursor);
    levelSlider->setRange(static_cast<int>(config.minValue), static_cast<int>(config.maxValue));
    levelSlider->setSingleStep(static_cast<int>(config.step));
    column->addWidget(levelSlider);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    minimum = rangeLabel(QStringLiteral("lbl_slider_min") + config.id, Qt::AlignLeft, block);
    value = rangeLabel(QStringLiteral("lbl_slider_value") + config.id, Qt::AlignHCenter, block);
    maximum = rangeLabel(QStringLiteral("lbl_slider_max") + config.id, Qt::AlignRight, block);
    row->addWidget(minimum);
    row->addStretch(1);
    row->addWidget(value);
    row->addStretch(1);
    row->addWidget(maximum);
    column->addLayout(row);
    setRightControl(block);

    connect(levelSlider, &QSlider::valueChanged, this,
            [this](int level) { value->setText(QString::number(level)); });
    connect(levelSlider, &QSlider::sliderReleased, this, &JsonUiSlider::onSliderReleased);
}

void JsonUiSlider::setRelatedSwitch(AbstractJsonWidget* sw)
{
    disconnect(switchLink);
    relatedSwitch = sw;
    if (sw)
        switchLink =
            connect(sw, &AbstractJsonWidget::switchClicked, levelSlider, &QSlider::setEnabled);
}

void JsonUiSlider::onSliderReleased()
{
    if (relatedSwitch && !relatedSwitch->getCurrentValue().toBool())
        return;
    busy.hold();
    int level = levelSlider->value();
    const QVariant lowest = config().defaultValue;
    if (lowest.isValid())
        level = std::max(level, lowest.toInt());
    emit sendCommand(sliderCommandText(config().cmd, level));
}

void JsonUiSlider::updateUi(const MachineStatusData& data)
{
    setDisabled(shouldBeDisabled(data));
    if (levelSlider->isSliderDown() || busy.isHeld())
        return;
    const QVariant level =
        data.getTypedValue(config().valueKey, config().valueIndex, config().valueType);
    if (!level.isValid())
        return;
    {
        const QSignalBlocker blocker(levelSlider);
        levelSlider->setValue(level.toInt());
    }
    value->setText(QString::number(level.toInt()));
    minimum->setText(QString::number(config().minValue, 'g', 6));
    maximum->setText(QString::number(config().maxValue, 'g', 6));
}
