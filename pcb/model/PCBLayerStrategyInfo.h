#pragma once
// One process of one side of a PCB project (copper isolation, silkscreen
// marking, ...): the sources it uses, its tool and its parameters, which
// the model keeps as an opaque object.

#include "pcb/model/PCBEnums.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class PCBLayerStrategyInfo
{
public:
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    QString strategyId;
    QString taskId;
    PCBExecutionSide executionSide = PCBExecutionSide::Unassigned;
    PCBLayerType layerType = PCBLayerType::Unknown;
    bool machiningEnabled = false;
    QStringList sourceIds;
    QString strProcessType = QStringLiteral("Unspecified");
    QString toolId;
    QString parameterSchemaVersion;
    QJsonObject parameters;

    bool operator==(const PCBLayerStrategyInfo& other) const
    {
        return strategyId == other.strategyId && taskId == other.taskId &&
               executionSide == other.executionSide && layerType == other.layerType &&
               machiningEnabled == other.machiningEnabled && sourceIds == other.sourceIds &&
               strProcessType == other.strProcessType && toolId == other.toolId &&
               parameterSchemaVersion == other.parameterSchemaVersion &&
               parameters == other.parameters;
    }
};
