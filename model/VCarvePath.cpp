#include "VCarvePath.h"

#include "JsonFields.h"

VCarvePath::VCarvePath(const VCarvePath* other) : VCarvePath(other ? *other : VCarvePath()) {}

QJsonObject VCarvePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["enableclear"] = enableClear;
    o["path_direction"] = static_cast<int>(kniteRotateDirection);
    o["pocket_strategy"] = static_cast<int>(pocketStrategy);
    o["direction"] = static_cast<int>(direction);
    o["pathOrder"] = static_cast<int>(pathOrder);
    o["parallel_angle"] = parallelAngle;
    o["position_offset"] = positionOffset;
    o["Ramping_clear"] = ramping.toJson();
    o["maxDepth"] = maxDepth;
    return o;
}

void VCarvePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableClear = toBool(o["enableclear"]);
    kniteRotateDirection = static_cast<PathDirection>(toInt32(o["path_direction"]));
    pathOrder = static_cast<PathOrderCLear>(toInt32(o["pathOrder"]));
    pocketStrategy = static_cast<PocketStrategy>(toInt32(o["pocket_strategy"]));
    direction = static_cast<Direction>(toInt32(o["direction"]));
    parallelAngle = toDouble(o["parallel_angle"]);
    positionOffset = toDouble(o["position_offset"]);
    ramping.fromJson(toObject(o["Ramping_clear"]));
    maxDepth = toDouble(o["maxDepth"]);
}
