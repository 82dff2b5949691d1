/*
 * Saves and restores the settings of one process. Reading overwrites every member, so an object
 * can be read into again without a reset. The parameters pass through unchecked, which leaves
 * their meaning to the code that uses them.
 */
#include "pcb/model/PCBLayerStrategyInfo.h"

#include "pcb/model/PCBJson.h"

#include "model/JsonFields.h"

QJsonObject PCBLayerStrategyInfo::toJson() const
{
    QJsonObject o;
    o["strategyId"] = strategyId;
    o["taskId"] = taskId;
    o["executionSide"] = PCBJson::toString(executionSide);
    o["layerType"] = PCBJson::toString(layerType);
    o["machiningEnabled"] = machiningEnabled;
    o["sourceIds"] = PCBJson::stringListToJson(sourceIds);
    o["processType"] = strProcessType;
    o["toolId"] = toolId;
    o["parameterSchemaVersion"] = parameterSchemaVersion;
    o["parameters"] = parameters;
    return o;
}

void PCBLayerStrategyInfo::fromJson(const QJsonObject& object)
{
    using namespace PCBJson;
    strategyId = textOr(object["strategyId"]);
    taskId = textOr(object["taskId"]);
    toolId = textOr(object["toolId"]);
    parameterSchemaVersion = textOr(object["parameterSchemaVersion"]);
    strProcessType = textOr(object["processType"], QStringLiteral("Unspecified"));
    executionSide = executionSideFromString(textOr(object["executionSide"]));
    layerType = layerTypeFromString(textOr(object["layerType"]));
    machiningEnabled = boolOr(object["machiningEnabled"], false);
    sourceIds = stringListFromJson(object["sourceIds"]);
    parameters = JsonFields::toObject(object["parameters"]);
    // Needs the side and layer type read above. A record stored as enabled with the layer type
    // "copper" reads as Unknown because of the lower case, so it comes back switched off, with its
    // sources, tool and parameters kept.
    if (executionSide == PCBExecutionSide::Unassigned || layerType == PCBLayerType::Unknown ||
        layerType == PCBLayerType::Ignore)
        machiningEnabled = false;
}
