/*
 * Adds the clearing fields to the JSON of Paths and reads them back, so that derived operations
 * share one set of keys.
 */
#include "model/ClearingBasePath.h"

#include "model/JsonFields.h"

QJsonObject ClearingBasePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    // These keys are spelled differently from those in Contour3DPath, such as "pocketStrategy" and
    // "parallelAngle", so the two forms cannot be interchanged.
    o.insert(QStringLiteral("pocket_strategy"), static_cast<int>(pocketStrategy));
    o.insert(QStringLiteral("direction"), static_cast<int>(direction));
    o.insert(QStringLiteral("pathOrder"), static_cast<int>(pathOrder));
    o.insert(QStringLiteral("parallel_angle"), parallelAngle);
    o.insert(QStringLiteral("position_offset"), positionOffset);
    // Nested as an object of its own, which keeps the ramping keys apart from the ones here.
    o.insert(QStringLiteral("Ramping_clear"), ramping.toJson());
    return o;
}

void ClearingBasePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    pathOrder = static_cast<PathOrderCLear>(toInt32(o[QStringLiteral("pathOrder")]));
    pocketStrategy = static_cast<PocketStrategy>(toInt32(o[QStringLiteral("pocket_strategy")]));
    direction = static_cast<Direction>(toInt32(o[QStringLiteral("direction")]));
    parallelAngle = toDouble(o[QStringLiteral("parallel_angle")]);
    positionOffset = toDouble(o[QStringLiteral("position_offset")]);
    ramping.fromJson(toObject(o[QStringLiteral("Ramping_clear")]));
}
