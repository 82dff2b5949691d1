/*
 * Saves and loads a laser image step as JSON, adding speed and power to the base item's object.
 */
#include "project/scheme/LaserImageSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject LaserImageSchemeItemInfo::toJson() const
{
    // Own keys join the base keys in one object, so reusing a base name would replace its value.
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("speed"), speed);
    o.insert(QStringLiteral("power"), power);
    return o;
}

void LaserImageSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    speed = toDouble(o[QStringLiteral("speed")]);
    power = toDouble(o[QStringLiteral("power")]);
}
