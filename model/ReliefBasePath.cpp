#include "model/ReliefBasePath.h"

#include "model/JsonFields.h"

QJsonObject ReliefBasePath::toJson() const
{
    using namespace JsonFields;
    QJsonObject o = Paths::toJson();
    o["enablestartposition"] = enableStartPosition;
    o["machining_allowance"] = fromDoubleList(machiningAllowance);
    o["finishing"] = fromBoolList(finishing);
    o["bounding"] = static_cast<int>(boundType);
    o["bound_offset"] = static_cast<double>(boundOffset);
    o["pocket_strategy"] = static_cast<int>(pocketStrategy);
    o["direction"] = static_cast<int>(direction);
    o["parallel_angle"] = parallelAngle;
    o["path_direction"] = static_cast<int>(pathDirection);
    o["toolcontainment"] = static_cast<int>(toolContainment);
    o["Ramping_clear"] = ramping.toJson();
    o["reliefdirection"] = reliefDirection;
    return o;
}

void ReliefBasePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableStartPosition = toBool(o["enablestartposition"]);
    machiningAllowance = toDoubleList(o["machining_allowance"]);
    finishing = toBoolList(o["finishing"]);
    boundType = static_cast<BoundType>(toInt32(o["bounding"]));
    boundOffset = static_cast<float>(toDouble(o["bound_offset"]));
    pocketStrategy = static_cast<PocketStrategy>(toInt32(o["pocket_strategy"]));
    direction = static_cast<Direction>(toInt32(o["direction"]));
    parallelAngle = toDouble(o["parallel_angle"]);
    pathDirection = static_cast<PathDirection>(toInt32(o["path_direction"]));
    toolContainment = static_cast<ToolContainment>(toInt32(o["toolcontainment"]));
    ramping.fromJson(toObject(o["Ramping_clear"]));
    reliefDirection = toInt32(o["reliefdirection"]);
}
