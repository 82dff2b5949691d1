#include "model/Pocket2DPath.h"

#include "model/JsonFields.h"

Pocket2DPath::Pocket2DPath(const Pocket2DPath* other)
    : Pocket2DPath(other ? *other : Pocket2DPath())
{
}

QJsonObject Pocket2DPath::toJson() const
{
    QJsonObject o = ClearingBasePath::toJson();
    o["enablestartposition"] = enableStartPosition;
    o["path_direction"] = static_cast<int>(pathDirection);
    o["spiral"] = spiral;
    return o;
}

void Pocket2DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    ClearingBasePath::fromJson(o);
    enableStartPosition = toBool(o["enablestartposition"]);
    spiral = toBool(o["spiral"]);
    pathDirection = static_cast<PathDirection>(toInt32(o["path_direction"]));
}
