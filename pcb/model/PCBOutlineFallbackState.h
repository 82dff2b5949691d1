#pragma once
// The board-outline choice of one side: how the outline is given, which
// scene contours form it, and whether and with what it is cut. Reading
// normalises a state that contradicts itself.

#include "pcb/model/PCBEnums.h"
#include "pcb/model/PCBObjectReference.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class PCBOutlineFallbackState
{
public:
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    QString fallbackId;
    PCBExecutionSide side = PCBExecutionSide::Unassigned;
    QString strIndependentLayerState = QStringLiteral("Unknown");
    bool enabled = false;
    PCBOutlineFallbackMode contourMode = PCBOutlineFallbackMode::Disabled;
    QList<PCBObjectReference> objectReferences;
    PCBExecutionSide executionSide = PCBExecutionSide::Unassigned;
    bool machiningEnabled = false;
    QString taskId;
    QString toolId;
    // The outline is the box around every layer's copper, drawn from the
    // copper itself: objectReferences stays empty.
    bool copperBox = false;

    bool operator==(const PCBOutlineFallbackState& other) const
    {
        return fallbackId == other.fallbackId && side == other.side &&
               strIndependentLayerState == other.strIndependentLayerState &&
               enabled == other.enabled && contourMode == other.contourMode &&
               objectReferences == other.objectReferences && executionSide == other.executionSide &&
               machiningEnabled == other.machiningEnabled && taskId == other.taskId &&
               toolId == other.toolId && copperBox == other.copperBox;
    }
};
