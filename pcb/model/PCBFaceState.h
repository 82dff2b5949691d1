#pragma once
// The placement and alignment state of one machining side. The side comes
// from where the PCB part keeps the face, never from the stored text.

#include "pcb/model/PCBEnums.h"
#include "pcb/model/PCBTransformInfo.h"

#include <QJsonObject>
#include <QString>

class PCBFaceState
{
public:
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object, PCBExecutionSide faceSide);

    PCBExecutionSide side = PCBExecutionSide::Unassigned;
    PCBTransformInfo placementTransform;
    PCBTransformInfo manualCorrectionTransform;
    PCBAlignmentState alignmentState = PCBAlignmentState::NotChecked;
    QString alignmentAlgorithmVersion;
    bool manualMirrorApplied = false;
    QString alignmentMessage;

    bool operator==(const PCBFaceState& other) const
    {
        return side == other.side && placementTransform == other.placementTransform &&
               manualCorrectionTransform == other.manualCorrectionTransform &&
               alignmentState == other.alignmentState &&
               alignmentAlgorithmVersion == other.alignmentAlgorithmVersion &&
               manualMirrorApplied == other.manualMirrorApplied &&
               alignmentMessage == other.alignmentMessage;
    }
};
