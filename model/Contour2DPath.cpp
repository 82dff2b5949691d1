#include "Contour2DPath.h"

#include "ContourKeys.h"

Contour2DPath::Contour2DPath(const Contour2DPath* other) : Contour2DPath(other ? *other : Contour2DPath()) {}

QJsonObject Contour2DPath::toJson() const
{
    QJsonObject object = Paths::toJson();
    ContourKeys::write2D(*this, object);
    return object;
}

void Contour2DPath::fromJson(QJsonObject object)
{
    Paths::fromJson(object);
    ContourKeys::read2D(*this, object);
}
