/*
 * Adds the start position switch, the direction and the spiral choice to the JSON of the clearing
 * base, which writes and reads its own keys first.
 */
#include "model/Pocket2DPath.h"

#include "model/JsonFields.h"

// A null pointer copies a temporary new operation, so the result has default settings and a fresh
// id.
Pocket2DPath::Pocket2DPath(const Pocket2DPath* other)
    : Pocket2DPath(other ? *other : Pocket2DPath())
{
}

QJsonObject Pocket2DPath::toJson() const
{
    QJsonObject o = ClearingBasePath::toJson();
    o.insert(QStringLiteral("enablestartposition"), enableStartPosition);
    o.insert(QStringLiteral("path_direction"), static_cast<int>(pathDirection));
    o.insert(QStringLiteral("spiral"), spiral);
    return o;
}

void Pocket2DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    ClearingBasePath::fromJson(o);
    enableStartPosition = toBool(o[QStringLiteral("enablestartposition")]);
    spiral = toBool(o[QStringLiteral("spiral")]);
    pathDirection = static_cast<PathDirection>(toInt32(o[QStringLiteral("path_direction")]));
}
