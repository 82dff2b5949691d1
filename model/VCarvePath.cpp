#include "model/VCarvePath.h"

#include "model/JsonFields.h"

VCarvePath::VCarvePath(const VCarvePath* other) : VCarvePath(other ? *other : VCarvePath())
{
}

QJsonObject VCarvePath::toJson() const
{
    QJsonObject o = ClearingBasePath::toJson();
    o["enableclear"] = enableClear;
    o["path_direction"] = static_cast<int>(kniteRotateDirection);
    o["maxDepth"] = maxDepth;
    return o;
}

void VCarvePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    ClearingBasePath::fromJson(o);
    enableClear = toBool(o["enableclear"]);
    kniteRotateDirection = static_cast<PathDirection>(toInt32(o["path_direction"]));
    maxDepth = toDouble(o["maxDepth"]);
}
