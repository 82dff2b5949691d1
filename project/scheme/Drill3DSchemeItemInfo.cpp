#include "project/scheme/Drill3DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Drill3DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["cutterID"] = cutterID;
    o["drillMethod"] = drillMethod;
    o["sameDiameter"] = sameDiameter;
    o["sameDepth"] = sameDepth;
    o["stepmesh_face_selection_map"] = FaceSelectionJson::toJson(stepmesh_face_selection_map);
    return o;
}

void Drill3DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    cutterID = toText(o["cutterID"]);
    drillMethod = toText(o["drillMethod"]);
    sameDiameter = toBool(o["sameDiameter"]);
    sameDepth = toBool(o["sameDepth"]);
    stepmesh_face_selection_map = FaceSelectionJson::fromJson(o["stepmesh_face_selection_map"]);
}
