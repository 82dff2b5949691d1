#pragma once
// One imported Gerber or Excellon file of a PCB project: identity, names,
// board side and layer type, classification and mapping, mechanical
// attributes, the scene geometry built from it, its content hash and its
// parser state. Reading withdraws machining from a source that cannot back
// it.

#include "pcb/model/PCBEnums.h"
#include "pcb/model/PCBObjectReference.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One of the two scene layers an imported Gerber file makes.
struct PCBImportedLayerInfo
{
    QString role; // "basic" or "pad"; other roles are dropped on reading
    PCBObjectReference objectReference;

    bool operator==(const PCBImportedLayerInfo& other) const
    {
        return role == other.role && objectReference == other.objectReference;
    }
};

class PCBSourceRecord
{
public:
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    QString sourceId;
    QString strSourceKind = QStringLiteral("Unknown");
    QString originalFileName;
    QString originalFilePath;
    QString displayName;
    PCBSourceSide sourceSide = PCBSourceSide::Unknown;
    PCBExecutionSide executionSide = PCBExecutionSide::Unassigned;
    PCBLayerType layerType = PCBLayerType::Unknown;
    PCBClassificationSource classificationSource = PCBClassificationSource::Unknown;
    bool machiningEnabled = false;
    QString strMappingState = QStringLiteral("Unclassified");
    QString mappingReason;
    bool preserveImportMappingPosition = false;

    // "mechanicalAttributes": stored and restored as they are.
    QString function;
    QString layerSpanStart;
    QString layerSpanEnd;
    QString strPlating = QStringLiteral("Unknown");
    QString strViaKind = QStringLiteral("Unknown");
    QString strOperationKind = QStringLiteral("Unknown");
    bool projectLevelShared = false;
    bool singleGenerationEligible = false;

    QString executionAssignmentSource;
    int executionRuleVersion = 0;
    PCBObjectReference objectReference;
    QList<PCBImportedLayerInfo> importedLayers;
    QString importContentSha256;
    PCBObjectReference sharedBottomObjectReference;

    // "parserState"
    PCBParseStatus status = PCBParseStatus::Unknown;
    QString capabilityVersion;
    QStringList unsupportedConstructs;
    QString reason;
    bool usesRelativeCoordinates = false;

    bool operator==(const PCBSourceRecord& other) const;
    bool operator!=(const PCBSourceRecord& other) const { return !(*this == other); }
};
