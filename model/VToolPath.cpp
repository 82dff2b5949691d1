#include "model/VToolPath.h"

#include "model/JsonFields.h"

VToolPath::VToolPath()
{
    setType(PathType::VTool);
}

VToolPath::VToolPath(const VToolPath* other) : VToolPath(other ? *other : VToolPath())
{
}

QJsonObject VToolPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["stepDepth"] = stepDepth;
    o["path_direction"] = static_cast<int>(pathDirection);
    o["position_offset"] = positionOffset;
    o["pathOrder"] = static_cast<int>(pathOrder);
    o["enablestartposition"] = enableStartPosition;
    return o;
}

void VToolPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    stepDepth = toDouble(o["stepDepth"]);
    pathDirection = static_cast<PathDirection>(toInt32(o["path_direction"]));
    positionOffset = toDouble(o["position_offset"]);
    pathOrder = static_cast<PathOrderCLear>(toInt32(o["pathOrder"]));
    enableStartPosition = toBool(o["enablestartposition"]);
}
