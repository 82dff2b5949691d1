/*
 * Converts the ramp settings to a JSON object and back. Both directions must use the same key
 * spellings, and the ramp type travels as a plain integer.
 */
#include "model/Ramping.h"

#include "model/JsonFields.h"

// A null pointer gives the defaults: ramping off and every number zero.
Ramping::Ramping(const Ramping* other) : Ramping(other ? *other : Ramping())
{
}

QJsonObject Ramping::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("useRamping"), useRamping);
    object.insert(QStringLiteral("rampingType"), static_cast<int>(rampingType));
    object.insert(QStringLiteral("angle"), angle);
    object.insert(QStringLiteral("rampingZ"), rampingZ);
    object.insert(QStringLiteral("rampingdistance"), rampingDistance);
    return object;
}

// Every field is assigned whether or not its key is present, so no earlier setting survives a
// load.
void Ramping::fromJson(const QJsonObject& object)
{
    useRamping = JsonFields::toBool(object[QStringLiteral("useRamping")]);
    rampingType =
        static_cast<RampingType>(JsonFields::toInt32(object[QStringLiteral("rampingType")]));
    angle = JsonFields::toDouble(object[QStringLiteral("angle")]);
    rampingZ = JsonFields::toDouble(object[QStringLiteral("rampingZ")]);
    rampingDistance = JsonFields::toDouble(object[QStringLiteral("rampingdistance")]);
}
