#include "TangentialCutPath.h"

#include "ContourKeys.h"

TangentialCutPath::TangentialCutPath(const TangentialCutPath* other) : TangentialCutPath(other ? *other : TangentialCutPath()) {}

QJsonObject TangentialCutPath::toJson() const
{
    QJsonObject object = Paths::toJson();
    ContourKeys::write2D(*this, object);
    return object;
}

void TangentialCutPath::fromJson(QJsonObject object)
{
    Paths::fromJson(object);
    ContourKeys::read2D(*this, object);
}
