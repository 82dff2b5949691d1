#include "project/scheme/LaserImageSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject LaserImageSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["speed"] = speed;
    o["power"] = power;
    return o;
}

void LaserImageSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    speed = toDouble(o["speed"]);
    power = toDouble(o["power"]);
}
