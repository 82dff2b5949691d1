/*
 * Stores one machining side's placement, manual correction and alignment result as JSON and reads
 * them back, with a neutral value for each entry that is missing or has the wrong type.
 */
#include "pcb/model/PCBFaceState.h"

#include "pcb/model/PCBJson.h"

#include "model/JsonFields.h"

QJsonObject PCBFaceState::toJson() const
{
    QJsonObject o;
    o["side"] = PCBJson::toString(side);
    o["placementTransform"] = placementTransform.toJson();
    o["manualCorrectionTransform"] = manualCorrectionTransform.toJson();
    o["alignmentState"] = PCBJson::toString(alignmentState);
    o["alignmentAlgorithmVersion"] = alignmentAlgorithmVersion;
    o["manualMirrorApplied"] = manualMirrorApplied;
    o["alignmentMessage"] = alignmentMessage;
    return o;
}

void PCBFaceState::fromJson(const QJsonObject& object, PCBExecutionSide faceSide)
{
    side = faceSide;
    placementTransform.fromJson(JsonFields::toObject(object["placementTransform"]));
    manualCorrectionTransform.fromJson(JsonFields::toObject(object["manualCorrectionTransform"]));
    // A stored Aligned or Confirmed is taken over as it stands; unlike the Valid of a
    // PCBObjectReference, it is not lowered on reading.
    alignmentState = PCBJson::alignmentStateFromString(PCBJson::textOr(object["alignmentState"]));
    alignmentAlgorithmVersion = PCBJson::textOr(object["alignmentAlgorithmVersion"]);
    manualMirrorApplied = PCBJson::boolOr(object["manualMirrorApplied"], false);
    alignmentMessage = PCBJson::textOr(object["alignmentMessage"]);
}
