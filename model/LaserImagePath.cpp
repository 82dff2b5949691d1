/*
 * Saves the image engraving settings on top of the Paths record and reads them back. A field of
 * this class whose key is missing becomes 0 or false on loading, except for the bidirectional
 * switch, which keeps its value.
 */
#include "model/LaserImagePath.h"

#include "model/JsonFields.h"

LaserImagePath::LaserImagePath(const LaserImagePath* other)
    : LaserImagePath(other ? *other : LaserImagePath())
{
}

QJsonObject LaserImagePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("speed"), static_cast<double>(speed));
    o.insert(QStringLiteral("laserpower"), static_cast<double>(laserPower));
    o.insert(QStringLiteral("forward"), forward);
    o.insert(QStringLiteral("branches"), branches);
    o.insert(QStringLiteral("bidirectional"), bidirectional);
    // Widening to double is exact: 0.1f is written as about 0.10000000149, and the cast in
    // fromJson gives the same float back.
    o.insert(QStringLiteral("lineinterval"), static_cast<double>(lineInterval));
    o.insert(QStringLiteral("dpi"), dpi);
    o.insert(QStringLiteral("scanangle"), scanAngle);
    o.insert(QStringLiteral("zoffset"), static_cast<double>(zOffset));
    o.insert(QStringLiteral("passesnum"), passesNum);
    return o;
}

void LaserImagePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    speed = static_cast<float>(toDouble(o[QStringLiteral("speed")]));
    laserPower = static_cast<float>(toDouble(o[QStringLiteral("laserpower")]));
    forward = toBool(o[QStringLiteral("forward")]);
    branches = toBool(o[QStringLiteral("branches")]);
    // The other spelling is read second so that it wins: true here and false there ends as false.
    // contains has to come before operator[], which would add the missing key as null and so turn
    // the switch off.
    if (o.contains("bidirecttional"))
        bidirectional = toBool(o[QStringLiteral("bidirecttional")]);
    if (o.contains("bidirectional"))
        bidirectional = toBool(o[QStringLiteral("bidirectional")]);
    lineInterval = static_cast<float>(toDouble(o[QStringLiteral("lineinterval")]));
    dpi = toInt32(o[QStringLiteral("dpi")]);
    scanAngle = toInt32(o[QStringLiteral("scanangle")]);
    zOffset = static_cast<float>(toDouble(o[QStringLiteral("zoffset")]));
    passesNum = toInt32(o[QStringLiteral("passesnum")]);
}
