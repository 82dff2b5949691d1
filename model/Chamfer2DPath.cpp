#include "model/Chamfer2DPath.h"

#include "model/JsonFields.h"

Chamfer2DPath::Chamfer2DPath(const Chamfer2DPath* other)
    : Chamfer2DPath(other ? *other : Chamfer2DPath())
{
}

QJsonObject Chamfer2DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["contourPosition"] = static_cast<int>(contourPosition);
    o["workDirection"] = static_cast<int>(workDirection);
    o["pathOrder"] = static_cast<int>(pathOrder);
    o["groupid"] = groupId;
    o["bEnableStartPosition"] = enableStartPosition;
    o["chamferTipOffset"] = chamferTipOffset;
    return o;
}

void Chamfer2DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    contourPosition = static_cast<ContourPosition>(toInt32(o["contourPosition"]));
    workDirection = static_cast<WorkDirection>(toInt32(o["workDirection"]));
    pathOrder = static_cast<PathOrder>(toInt32(o["pathOrder"]));
    groupId = toInt32(o["groupid"]);
    enableStartPosition = toBool(o["bEnableStartPosition"]);
    chamferTipOffset = toDouble(o["chamferTipOffset"]);
}
