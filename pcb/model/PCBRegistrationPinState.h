#pragma once
// The registration (dowel) pins that locate a board for two-sided
// machining, and one pin position with its link to the pin mesh.

#include "pcb/model/PCBEnums.h"
#include "pcb/model/PCBObjectReference.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class PCBPointInfo
{
public:
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    QString pointId;
    double x = 0.0; // world mm
    double y = 0.0;
    PCBObjectReference geometryReference;

    bool operator==(const PCBPointInfo& other) const
    {
        return pointId == other.pointId && x == other.x && y == other.y &&
               geometryReference == other.geometryReference;
    }
};

class PCBRegistrationPinState
{
public:
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    bool enabled = false;
    double diameterMm = 2.0; // above 0 after reading
    QString layoutRuleVersion;
    QString xySemanticsVersion;
    QString strLayoutMode = QStringLiteral("Unspecified");
    double datumX = 0.0; // mm inward from the stock edges
    double datumY = 0.0;
    QList<PCBPointInfo> positions;
    PCBExecutionSide executionSide = PCBExecutionSide::Unassigned;
    // The last layout check's message, for display only: never stored.
    QString strLayoutMessage;

    bool operator==(const PCBRegistrationPinState& other) const
    {
        return enabled == other.enabled && diameterMm == other.diameterMm &&
               layoutRuleVersion == other.layoutRuleVersion &&
               xySemanticsVersion == other.xySemanticsVersion &&
               strLayoutMode == other.strLayoutMode && datumX == other.datumX &&
               datumY == other.datumY && positions == other.positions &&
               executionSide == other.executionSide && strLayoutMessage == other.strLayoutMessage;
    }
};
