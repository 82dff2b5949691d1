#include "ui/device/connection/JsonUiStateBox2.h"

#include "ui/device/connection/DiagnosisLamp.h"

#include <QHBoxLayout>
#include <QLabel>

JsonUiStateBox2::JsonUiStateBox2(const JsonItemConfig& config, QWidget* parent)
    : AbstractJsonWidget(config, parent)
{
    applySingleRowLayout();
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    light = new QLabel(holder);
    light->setObjectName(QStringLiteral("lamp_") + config.id);
    light->setFixedSize(12, 12);
    light->setStyleSheet(diagnosis_lamp::kGray);
    text = new QLabel(QStringLiteral("Null"), holder);
    text->setObjectName(QStringLiteral("label_value_") + config.id);
    row->addWidget(light);
    row->addWidget(text);
    setRightControl(holder);
}

void JsonUiStateBox2::updateUi(const MachineStatusData& data)
{
    const QVariant value =
        data.getTypedValue(config().valueKey, config().valueIndex, config().valueType);
    QString shown;
    if (value.isValid()) {
        shown = value.toString();
        if (!config().format.isEmpty())
            shown = QString(config().format)
                        .replace(QStringLiteral("{value}"), shown)
                        .replace(QStringLiteral("{unit}"), config().unit);
    }
    const bool present = !shown.isEmpty();
    light->setStyleSheet(present ? diagnosis_lamp::kBlue : diagnosis_lamp::kGray);
    text->setText(present ? shown : QStringLiteral("Null"));
}
