/*
 * Saves and loads a laser vector step as JSON, its own speed, power and selection settings lying
 * beside the base item's keys.
 */
#include "project/scheme/LaserVectorSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject LaserVectorSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("speed"), speed);
    o.insert(QStringLiteral("power"), power);
    o.insert(QStringLiteral("autoSelectObj"), autoSelectObj);
    // Stored as the bare number, so renumbering line and fill would change the meaning of steps
    // already saved.
    o.insert(QStringLiteral("laserMode"), laserMode);
    return o;
}

void LaserVectorSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    speed = toDouble(o[QStringLiteral("speed")]);
    power = toDouble(o[QStringLiteral("power")]);
    autoSelectObj = toBool(o[QStringLiteral("autoSelectObj")]);
    laserMode = toInt32(o[QStringLiteral("laserMode")]);
}
