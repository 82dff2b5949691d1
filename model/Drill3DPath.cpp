#include "model/Drill3DPath.h"

#include "model/JsonFields.h"

Drill3DPath::Drill3DPath(const Drill3DPath* other) : Drill3DPath(other ? *other : Drill3DPath())
{
}

QJsonObject Drill3DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["enablestartposition"] = enableStartPosition;
    o["retract_position"] = static_cast<int>(retractPosition);
    o["retract_distance"] = retractDistance;
    o["retract_z"] = retractZ;
    o["offset"] = offset;
    return o;
}

void Drill3DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableStartPosition = toBool(o["enablestartposition"]);
    retractPosition = static_cast<RetractPosition3D>(toInt32(o["retract_position"]));
    retractDistance = toDouble(o["retract_distance"]);
    retractZ = toDouble(o["retract_z"]);
    offset = toDouble(o["offset"]);
}
