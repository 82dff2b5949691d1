#include "model/SafePosition.h"

#include "model/JsonFields.h"

SafePosition::SafePosition(const SafePosition* other)
    : SafePosition(other ? *other : SafePosition())
{
}

QJsonObject SafePosition::toJson() const
{
    QJsonObject object;
    object["safeZ"] = safeZ;
    object["startX"] = startX;
    object["startY"] = startY;
    object["startZ"] = startZ;
    return object;
}

void SafePosition::fromJson(const QJsonObject& object)
{
    safeZ = JsonFields::toDouble(object["safeZ"]);
    startX = JsonFields::toDouble(object["startX"]);
    startY = JsonFields::toDouble(object["startY"]);
    startZ = JsonFields::toDouble(object["startZ"]);
}
