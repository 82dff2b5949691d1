#include "project/scheme/LaserVectorSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject LaserVectorSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["speed"] = speed;
    o["power"] = power;
    o["autoSelectObj"] = autoSelectObj;
    o["laserMode"] = laserMode;
    return o;
}

void LaserVectorSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    speed = toDouble(o["speed"]);
    power = toDouble(o["power"]);
    autoSelectObj = toBool(o["autoSelectObj"]);
    laserMode = toInt32(o["laserMode"]);
}
