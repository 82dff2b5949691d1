#include "ui/device/connection/JsonUiStateBox.h"

#include "ui/device/connection/DiagnosisLamp.h"

#include <QLabel>

JsonUiStateBox::JsonUiStateBox(const JsonItemConfig& config, QWidget* parent)
    : AbstractJsonWidget(config, parent)
{
    applySingleRowLayout();
    light = new QLabel(this);
    light->setObjectName(QStringLiteral("lamp_") + config.id);
    light->setFixedSize(12, 12);
    light->setStyleSheet(diagnosis_lamp::kGray);
    setRightControl(light);
}

void JsonUiStateBox::updateUi(const MachineStatusData& data)
{
    const QVariant value =
        data.getTypedValue(config().valueKey, config().valueIndex, config().valueType);
    light->setStyleSheet(value.isValid() && value.toInt() != 0 ? diagnosis_lamp::kBlue
                                                               : diagnosis_lamp::kGray);
}
