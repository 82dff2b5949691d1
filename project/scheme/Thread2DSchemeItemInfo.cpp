#include "project/scheme/Thread2DSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemKeys.h"

using namespace JsonFields;

QJsonObject Thread2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["startDepth"] = startDepth;
    o["endDepth"] = endDepth;
    o["inSide"] = inSide;
    o["toolSelected"] = toolSelected.toJson();
    o["isSetUpToolPath"] = isSetUpToolPath;
    o["openingMethod"] = openingMethod;
    o["toolSelectedDrill"] = toolSelectedDrill.toJson();
    o["sameDiameter"] = sameDiameter;
    o["minDiameter"] = minDiameter;
    o["minCornerRadius"] = static_cast<double>(minCornerRadius);
    o["minLineSpacing"] = static_cast<double>(minLineSpacing);
    return o;
}

void Thread2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o["startDepth"]);
    endDepth = toDouble(o["endDepth"]);
    inSide = toBool(o["inSide"]);
    toolSelected.fromJson(toObject(o["toolSelected"]));
    isSetUpToolPath = toBool(o["isSetUpToolPath"]);
    openingMethod = toBool(o["openingMethod"]);
    toolSelectedDrill.fromJson(toObject(o["toolSelectedDrill"]));
    sameDiameter = toBool(o["sameDiameter"]);
    minDiameter = toDouble(o["minDiameter"]);
    minCornerRadius = SchemeItemKeys::floatOr(o, "minCornerRadius", -1.0f);
    minLineSpacing = SchemeItemKeys::floatOr(o, "minLineSpacing", -1.0f);
}
