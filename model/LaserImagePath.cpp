#include "model/LaserImagePath.h"

#include "model/JsonFields.h"

LaserImagePath::LaserImagePath(const LaserImagePath* other)
    : LaserImagePath(other ? *other : LaserImagePath())
{
}

QJsonObject LaserImagePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["speed"] = static_cast<double>(speed);
    o["laserpower"] = static_cast<double>(laserPower);
    o["forward"] = forward;
    o["branches"] = branches;
    o["bidirectional"] = bidirectional;
    o["lineinterval"] = static_cast<double>(lineInterval);
    o["dpi"] = dpi;
    o["scanangle"] = scanAngle;
    o["zoffset"] = static_cast<double>(zOffset);
    o["passesnum"] = passesNum;
    return o;
}

void LaserImagePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    speed = static_cast<float>(toDouble(o["speed"]));
    laserPower = static_cast<float>(toDouble(o["laserpower"]));
    forward = toBool(o["forward"]);
    branches = toBool(o["branches"]);
    if (o.contains("bidirecttional"))
        bidirectional = toBool(o["bidirecttional"]);
    if (o.contains("bidirectional"))
        bidirectional = toBool(o["bidirectional"]);
    lineInterval = static_cast<float>(toDouble(o["lineinterval"]));
    dpi = toInt32(o["dpi"]);
    scanAngle = toInt32(o["scanangle"]);
    zOffset = static_cast<float>(toDouble(o["zoffset"]));
    passesNum = toInt32(o["passesnum"]);
}
