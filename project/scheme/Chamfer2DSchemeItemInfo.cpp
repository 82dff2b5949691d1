#include "project/scheme/Chamfer2DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Chamfer2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["startDepth"] = startDepth;
    o["endDepth"] = endDepth;
    o["contourPosition"] = contourPosition;
    o["toolSelected"] = toolSelected.toJson();
    return o;
}

void Chamfer2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o["startDepth"]);
    endDepth = toDouble(o["endDepth"]);
    contourPosition = toInt32(o["contourPosition"]);
    toolSelected.fromJson(toObject(o["toolSelected"]));
}
