/*
 * Saves one side's outline choice and makes its members agree again on reading. After the plain
 * reads, fromJson ends in one of three ways: an active contour mode that is enabled keeps its
 * data, one that is not enabled loses what would be cut, and Disabled clears all but the id, the
 * side and the layer state.
 */
#include "pcb/model/PCBOutlineFallbackState.h"

#include "pcb/model/PCBJson.h"

#include "model/JsonFields.h"

#include <QJsonArray>

QJsonObject PCBOutlineFallbackState::toJson() const
{
    QJsonObject o;
    o["fallbackId"] = fallbackId;
    o["side"] = PCBJson::toString(side);
    o["independentLayerState"] = strIndependentLayerState;
    o["enabled"] = enabled;
    o["contourMode"] = PCBJson::toString(contourMode);
    QJsonArray references;
    for (const PCBObjectReference& reference : objectReferences)
        references.append(reference.toJson());
    o["objectReferences"] = references;
    o["executionSide"] = PCBJson::toString(executionSide);
    o["machiningEnabled"] = machiningEnabled;
    o["taskId"] = taskId;
    o["toolId"] = toolId;
    // Written just when set; a missing key reads as false.
    if (copperBox)
        o["copperBox"] = true;
    return o;
}

void PCBOutlineFallbackState::fromJson(const QJsonObject& object)
{
    using namespace PCBJson;
    fallbackId = textOr(object["fallbackId"]);
    taskId = textOr(object["taskId"]);
    toolId = textOr(object["toolId"]);
    strIndependentLayerState = textOr(object["independentLayerState"], QStringLiteral("Unknown"));
    side = executionSideFromString(textOr(object["side"]));
    executionSide = executionSideFromString(textOr(object["executionSide"]));
    enabled = boolOr(object["enabled"], false);
    machiningEnabled = boolOr(object["machiningEnabled"], false);
    copperBox = boolOr(object["copperBox"], false);
    contourMode = outlineFallbackModeFromString(textOr(object["contourMode"]));
    objectReferences.clear();
    for (const QJsonValue element : JsonFields::toArray(object["objectReferences"])) {
        if (!element.isObject())
            continue;
        PCBObjectReference reference;
        reference.fromJson(element.toObject());
        objectReferences.append(reference);
    }

    // Stands before the mode cases because the enabled case returns early and would otherwise skip
    // this check.
    if (side == PCBExecutionSide::Unassigned || executionSide == PCBExecutionSide::Unassigned)
        machiningEnabled = false;
    if (contourMode != PCBOutlineFallbackMode::Disabled) {
        if (enabled)
            return;
        // The contour mode, task and tool are kept. With side Top and no execution side, the
        // execution side becomes Top, but machining stays off.
        machiningEnabled = false;
        copperBox = false;
        objectReferences.clear();
        if (executionSide == PCBExecutionSide::Unassigned)
            executionSide = side;
        return;
    }
    // A missing or unknown contourMode also ends here, and it overrules a stored enabled flag.
    enabled = false;
    machiningEnabled = false;
    copperBox = false;
    objectReferences.clear();
    executionSide = PCBExecutionSide::Unassigned;
    taskId.clear();
    toolId.clear();
}
