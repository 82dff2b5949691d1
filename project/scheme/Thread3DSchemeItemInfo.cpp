#include "project/scheme/Thread3DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Thread3DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["bEnableDrilling"] = bEnableDrilling;
    o["bDrillMethod"] = bDrillMethod;
    o["sameDiameter"] = sameDiameter;
    o["sameDepth"] = sameDepth;
    o["cutterID"] = cutterID;
    o["drillID"] = drillID;
    o["stepmesh_face_selection_map"] = FaceSelectionJson::toJson(stepmesh_face_selection_map);
    return o;
}

void Thread3DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    const QJsonValue enableDrilling = o["bEnableDrilling"];
    bEnableDrilling = enableDrilling.isBool() ? enableDrilling.toBool() : true;
    bDrillMethod = toBool(o["bDrillMethod"]);
    sameDiameter = toBool(o["sameDiameter"]);
    sameDepth = toBool(o["sameDepth"]);
    cutterID = toText(o["cutterID"]);
    drillID = toText(o["drillID"]);
    stepmesh_face_selection_map = FaceSelectionJson::fromJson(o["stepmesh_face_selection_map"]);
}
