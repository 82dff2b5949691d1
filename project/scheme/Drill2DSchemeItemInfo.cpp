#include "project/scheme/Drill2DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Drill2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["machiningModel"] = machiningModel;
    o["tipDepth"] = tipDepth;
    o["sameDiameter"] = sameDiameter;
    o["minDiameter"] = minDiameter;
    o["toolSelected"] = toolSelected.toJson();
    return o;
}

void Drill2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    machiningModel = toInt32(o["machiningModel"]);
    tipDepth = toDouble(o["tipDepth"]);
    sameDiameter = toBool(o["sameDiameter"]);
    minDiameter = toDouble(o["minDiameter"]);
    toolSelected.fromJson(toObject(o["toolSelected"]));
}
