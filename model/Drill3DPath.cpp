/*
 * Saves and restores the 3D drilling settings on top of the Paths record, the depth offset among
 * them.
 */
#include "model/Drill3DPath.h"

#include "model/JsonFields.h"

Drill3DPath::Drill3DPath(const Drill3DPath* other) : Drill3DPath(other ? *other : Drill3DPath())
{
}

QJsonObject Drill3DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("enablestartposition"), enableStartPosition);
    o.insert(QStringLiteral("retract_position"), static_cast<int>(retractPosition));
    o.insert(QStringLiteral("retract_distance"), retractDistance);
    o.insert(QStringLiteral("retract_z"), retractZ);
    o.insert(QStringLiteral("offset"), offset);
    return o;
}

// The object is a copy, so the null members that the non-const operator[] adds for missing keys
// stay in here. The fields of such keys end up 0 or false, not at their earlier values.
void Drill3DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableStartPosition = toBool(o[QStringLiteral("enablestartposition")]);
    retractPosition =
        static_cast<RetractPosition3D>(toInt32(o[QStringLiteral("retract_position")]));
    retractDistance = toDouble(o[QStringLiteral("retract_distance")]);
    retractZ = toDouble(o[QStringLiteral("retract_z")]);
    offset = toDouble(o[QStringLiteral("offset")]);
}
