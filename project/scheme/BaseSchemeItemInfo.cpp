#include "project/scheme/BaseSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemLists.h"

using namespace JsonFields;

QJsonObject BaseSchemeItemInfo::toJson() const
{
    QJsonObject o;
    o["nSelectObjCount"] = nSelectObjCount;
    o["lstSelectMashID"] = fromUtf8List(lstSelectMashID);
    o["stepmesh_face_selection_map"] = FaceSelectionJson::toJson(stepmesh_face_selection_map);
    o["lstTools"] = SchemeItemLists::toJson(lstTools);
    return o;
}

void BaseSchemeItemInfo::fromJson(const QJsonObject& o)
{
    nSelectObjCount = toInt32(o["nSelectObjCount"]);
    lstSelectMashID = toUtf8List(o["lstSelectMashID"]);
    stepmesh_face_selection_map = FaceSelectionJson::fromJson(o["stepmesh_face_selection_map"]);
    lstTools = SchemeItemLists::fromJson<Tool>(o["lstTools"]);
}
