#include "model/LaserVectorPath.h"

#include "model/JsonFields.h"

LaserVectorPath::LaserVectorPath(const LaserVectorPath* other)
    : LaserVectorPath(other ? *other : LaserVectorPath())
{
}

QJsonObject LaserVectorPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["speed"] = static_cast<double>(speed);
    o["laserpower"] = static_cast<double>(laserPower);
    o["lasermode"] = static_cast<int>(laserMode);
    o["fIndentDistance"] = static_cast<double>(indentDistance);
    o["bidirectional"] = bidirectional;
    o["lineinterval"] = static_cast<double>(lineInterval);
    o["linesperinch"] = linesPerInch;
    o["scanangle"] = scanAngle;
    o["zoffset"] = static_cast<double>(zOffset);
    o["passesnum"] = passesNum;
    return o;
}

void LaserVectorPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    speed = static_cast<float>(toDouble(o["speed"]));
    laserPower = static_cast<float>(toDouble(o["laserpower"]));
    laserMode = static_cast<OutMode>(toInt32(o["lasermode"]));
    if (o.contains("indentdisatance"))
        indentDistance = toBool(o["indentdisatance"]) ? 1.0f : 0.0f;
    if (o.contains("fIndentDistance"))
        indentDistance = static_cast<float>(toDouble(o["fIndentDistance"]));
    if (o.contains("bidirecttional"))
        bidirectional = toBool(o["bidirecttional"]);
    if (o.contains("bidirectional"))
        bidirectional = toBool(o["bidirectional"]);
    lineInterval = static_cast<float>(toDouble(o["lineinterval"]));
    linesPerInch = toInt32(o["linesperinch"]);
    scanAngle = toInt32(o["scanangle"]);
    zOffset = static_cast<float>(toDouble(o["zoffset"]));
    passesNum = toInt32(o["passesnum"]);
}
