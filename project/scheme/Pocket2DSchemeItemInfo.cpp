#include "project/scheme/Pocket2DSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemKeys.h"

using namespace JsonFields;

QJsonObject Pocket2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["startDepth"] = startDepth;
    o["endDepth"] = endDepth;
    o["sameSize"] = sameSize;
    o["minCornerRadius"] = static_cast<double>(minCornerRadius);
    o["minLineSpacing"] = static_cast<double>(minLineSpacing);
    return o;
}

void Pocket2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o["startDepth"]);
    endDepth = toDouble(o["endDepth"]);
    sameSize = toBool(o["sameSize"]);
    minCornerRadius = SchemeItemKeys::floatOr(o, "minCornerRadius", -1.0f);
    minLineSpacing = SchemeItemKeys::floatOr(o, "minLineSpacing", -1.0f);
}
