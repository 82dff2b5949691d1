#pragma once
// A group of holes or slots cut with one tool on one side, and its member
// features. Reading drops features that cannot be cut and rebuilds the
// features of groups stored in the older flat form.

#include "pcb/model/PCBEnums.h"
#include "pcb/model/PCBObjectReference.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class PCBDrillFeatureInfo
{
public:
    // A known kind, a finite size above 0 and something in the scene.
    bool isValid() const;
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    PCBDrillFeatureType featureType = PCBDrillFeatureType::Unknown;
    double featureSizeMm = -1.0; // hole diameter or slot width
    PCBObjectReference objectReference;

    bool operator==(const PCBDrillFeatureInfo& other) const
    {
        return featureType == other.featureType && featureSizeMm == other.featureSizeMm &&
               objectReference == other.objectReference;
    }
};

class PCBDrillGroupInfo
{
public:
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    QString groupId;
    QString taskId;
    QString groupKey;
    PCBExecutionSide executionSide = PCBExecutionSide::Unassigned;
    bool machiningEnabled = false;
    double nominalToolDiameterMm = -1.0; // -1 while no tool is set
    bool roundedSmallHoleGroup = false;
    QList<PCBDrillFeatureInfo> features; // authoritative
    PCBDrillFeatureType featureType = PCBDrillFeatureType::RoundHole;
    // The flat form groups were stored in before `features` existed.
    QList<double> holeDiametersMm;
    QList<PCBObjectReference> holeReferences;
    QString toolId;

    bool operator==(const PCBDrillGroupInfo& other) const
    {
        return groupId == other.groupId && taskId == other.taskId && groupKey == other.groupKey &&
               executionSide == other.executionSide && machiningEnabled == other.machiningEnabled &&
               nominalToolDiameterMm == other.nominalToolDiameterMm &&
               roundedSmallHoleGroup == other.roundedSmallHoleGroup && features == other.features &&
               featureType == other.featureType && holeDiametersMm == other.holeDiametersMm &&
               holeReferences == other.holeReferences && toolId == other.toolId;
    }
};
