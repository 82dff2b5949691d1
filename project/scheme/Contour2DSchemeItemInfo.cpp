#include "project/scheme/Contour2DSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemKeys.h"

using namespace JsonFields;

QJsonObject Contour2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["startDepth"] = startDepth;
    o["endDepth"] = endDepth;
    o["enableTab"] = enableTab;
    o["cutThrough"] = cutThrough;
    o["contourPosition"] = contourPosition;
    o["minCornerRadius"] = static_cast<double>(minCornerRadius);
    o["minLineSpacing"] = static_cast<double>(minLineSpacing);
    return o;
}

void Contour2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o["startDepth"]);
    endDepth = toDouble(o["endDepth"]);
    enableTab = toBool(o["enableTab"]);
    cutThrough = SchemeItemKeys::boolOr(o, "cutThrough", true);
    contourPosition = toInt32(o["contourPosition"]);
    minCornerRadius = SchemeItemKeys::floatOr(o, "minCornerRadius", -1.0f);
    minLineSpacing = SchemeItemKeys::floatOr(o, "minLineSpacing", -1.0f);
}
