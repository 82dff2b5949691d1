/*
 * Saves a link to scene geometry and, on reading, works out which state the link may still claim.
 */
#include "pcb/model/PCBObjectReference.h"

#include "pcb/model/PCBJson.h"

QJsonObject PCBObjectReference::toJson() const
{
    QJsonObject o;
    o["graphicsId"] = graphicsId;
    o["meshUuids"] = PCBJson::stringListToJson(meshUuids);
    o["referenceState"] = PCBJson::toString(referenceState);
    o["reason"] = reason;
    return o;
}

void PCBObjectReference::fromJson(const QJsonObject& object)
{
    graphicsId = PCBJson::intOr(object["graphicsId"], -1);
    meshUuids = PCBJson::stringListFromJson(object["meshUuids"]);
    reason = PCBJson::textOr(object["reason"]);
    const PCBReferenceState stored =
        PCBJson::referenceStateFromString(PCBJson::textOr(object["referenceState"]));
    // Tested after graphicsId and meshUuids are set, because hasReference looks at both. An id of
    // 12 stored as Valid becomes Unresolved; Invalid without id or uuids becomes Missing.
    if (!hasReference())
        referenceState = PCBReferenceState::Missing;
    else if (stored == PCBReferenceState::Invalid || stored == PCBReferenceState::NeedsRemap)
        referenceState = stored;
    else
        referenceState = PCBReferenceState::Unresolved;
}
