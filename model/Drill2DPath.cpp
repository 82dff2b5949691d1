/*
 * Writes the drilling settings into the JSON record that Paths builds and reads them back from the
 * same keys, with the base class going first on both sides.
 */
#include "model/Drill2DPath.h"

#include "model/JsonFields.h"

// A null pointer gives a drill path with default settings, because the copy constructor is then
// handed a fresh object.
Drill2DPath::Drill2DPath(const Drill2DPath* other) : Drill2DPath(other ? *other : Drill2DPath())
{
}

QJsonObject Drill2DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("enablestartposition"), enableStartPosition);
    o.insert(QStringLiteral("retract_position"), static_cast<int>(retractPosition));
    o.insert(QStringLiteral("retract_distance"), retractDistance);
    o.insert(QStringLiteral("retract_z"), retractZ);
    return o;
}

void Drill2DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    enableStartPosition = toBool(o[QStringLiteral("enablestartposition")]);
    // Cast without a range check; a missing or fractional number becomes 0, no retract.
    retractPosition = static_cast<RetractPosition>(toInt32(o[QStringLiteral("retract_position")]));
    retractDistance = toDouble(o[QStringLiteral("retract_distance")]);
    retractZ = toDouble(o[QStringLiteral("retract_z")]);
}
