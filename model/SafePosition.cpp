#include "model/SafePosition.h"

#include "model/JsonFields.h"

SafePosition::SafePosition(const SafePosition* other)
    : SafePosition(other ? *other : SafePosition())
{
}

QJsonObject SafePosition::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("safeZ"), safeZ);
    object.insert(QStringLiteral("startX"), startX);
    object.insert(QStringLiteral("startY"), startY);
    object.insert(QStringLiteral("startZ"), startZ);
    return object;
}

void SafePosition::fromJson(const QJsonObject& object)
{
    safeZ = JsonFields::toDouble(object[QStringLiteral("safeZ")]);
    startX = JsonFields::toDouble(object[QStringLiteral("startX")]);
    startY = JsonFields::toDouble(object[QStringLiteral("startY")]);
    startZ = JsonFields::toDouble(object[QStringLiteral("startZ")]);
}
