/*
 * Adds the V-carving settings to the JSON object that ClearingBasePath fills, under keys that
 * toJson and fromJson must share.
 */
#include "model/VCarvePath.h"

#include "model/JsonFields.h"

// A null pointer gives an operation with default settings, since a temporary one is then passed to
// the copy constructor.
VCarvePath::VCarvePath(const VCarvePath* other) : VCarvePath(other ? *other : VCarvePath())
{
}

QJsonObject VCarvePath::toJson() const
{
    QJsonObject o = ClearingBasePath::toJson();
    o.insert(QStringLiteral("enableclear"), enableClear);
    o.insert(QStringLiteral("path_direction"), static_cast<int>(kniteRotateDirection));
    o.insert(QStringLiteral("maxDepth"), maxDepth);
    return o;
}

void VCarvePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    ClearingBasePath::fromJson(o);
    enableClear = toBool(o[QStringLiteral("enableclear")]);
    kniteRotateDirection = static_cast<PathDirection>(toInt32(o[QStringLiteral("path_direction")]));
    maxDepth = toDouble(o[QStringLiteral("maxDepth")]);
}
