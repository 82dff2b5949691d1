#include "model/ClearingBasePath.h"

#include "model/JsonFields.h"

QJsonObject ClearingBasePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["pocket_strategy"] = static_cast<int>(pocketStrategy);
    o["direction"] = static_cast<int>(direction);
    o["pathOrder"] = static_cast<int>(pathOrder);
    o["parallel_angle"] = parallelAngle;
    o["position_offset"] = positionOffset;
    o["Ramping_clear"] = ramping.toJson();
    return o;
}

void ClearingBasePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    pathOrder = static_cast<PathOrderCLear>(toInt32(o["pathOrder"]));
    pocketStrategy = static_cast<PocketStrategy>(toInt32(o["pocket_strategy"]));
    direction = static_cast<Direction>(toInt32(o["direction"]));
    parallelAngle = toDouble(o["parallel_angle"]);
    positionOffset = toDouble(o["position_offset"]);
    ramping.fromJson(toObject(o["Ramping_clear"]));
}
