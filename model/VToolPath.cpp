/*
 * Extends the JSON of Paths with the five settings of this operation, the two enums as plain
 * numbers. Renumbering their enumerators would therefore change the meaning of stored operations.
 */
#include "model/VToolPath.h"

#include "model/JsonFields.h"

VToolPath::VToolPath()
{
    setType(PathType::VTool);
}

// A null pointer gives a default operation, which already has the VTool type from the default
// constructor.
VToolPath::VToolPath(const VToolPath* other) : VToolPath(other ? *other : VToolPath())
{
}

QJsonObject VToolPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("stepDepth"), stepDepth);
    o.insert(QStringLiteral("path_direction"), static_cast<int>(pathDirection));
    o.insert(QStringLiteral("position_offset"), positionOffset);
    o.insert(QStringLiteral("pathOrder"), static_cast<int>(pathOrder));
    o.insert(QStringLiteral("enablestartposition"), enableStartPosition);
    return o;
}

void VToolPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    // The base reads its own fields from the same object.
    Paths::fromJson(o);
    stepDepth = toDouble(o[QStringLiteral("stepDepth")]);
    pathDirection = static_cast<PathDirection>(toInt32(o[QStringLiteral("path_direction")]));
    positionOffset = toDouble(o[QStringLiteral("position_offset")]);
    pathOrder = static_cast<PathOrderCLear>(toInt32(o[QStringLiteral("pathOrder")]));
    enableStartPosition = toBool(o[QStringLiteral("enablestartposition")]);
}
