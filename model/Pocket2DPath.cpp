#include "Pocket2DPath.h"

#include "JsonFields.h"

Pocket2DPath::Pocket2DPath(const Pocket2DPath* other) : Pocket2DPath(other ? *other : Pocket2DPath()) {}

QJsonObject Pocket2DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["enablestartposition"] = enableStartPosition;
    o["path_direction"] = static_cast<int>(pathDirection);
    o["pocket_strategy"] = static_cast<int>(pocketStrategy);
    o["direction"] = static_cast<int>(direction);
    o["spiral"] = spiral;
    o["pathOrder"] = static_cast<int>(pathOrder);
    o["parallel_angle"] = parallelAngle;
    o["position_offset"] = positionOffset;
    o["Ramping_clear"] = ramping.toJson();
    return o;
}

void Pocket2DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableStartPosition = toBool(o["enablestartposition"]);
    spiral = toBool(o["spiral"]);
    pathDirection = static_cast<PathDirection>(toInt32(o["path_direction"]));
    pathOrder = static_cast<PathOrderCLear>(toInt32(o["pathOrder"]));
    pocketStrategy = static_cast<PocketStrategy>(toInt32(o["pocket_strategy"]));
    direction = static_cast<Direction>(toInt32(o["direction"]));
    parallelAngle = toDouble(o["parallel_angle"]);
    positionOffset = toDouble(o["position_offset"]);
    ramping.fromJson(toObject(o["Ramping_clear"]));
}
