#pragma once
// Keys that a scheme item reads only when the object holds them; an absent
// key gives the stated value, a present one the usual conversion (so a
// present null gives 0 or false).

#include "model/JsonFields.h"

#include <QJsonObject>

namespace SchemeItemKeys {

inline float floatOr(const QJsonObject& object, const char* key, float absent)
{
    return object.contains(QLatin1String(key)) ? JsonFields::toFloat(object[QLatin1String(key)])
                                               : absent;
}

inline bool boolOr(const QJsonObject& object, const char* key, bool absent)
{
    return object.contains(QLatin1String(key)) ? JsonFields::toBool(object[QLatin1String(key)])
                                               : absent;
}

} // namespace SchemeItemKeys
