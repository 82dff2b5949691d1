#include "project/scheme/Contour3DSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemKeys.h"

using namespace JsonFields;

QJsonObject Contour3DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["startDepth"] = startDepth;
    o["endDepth"] = endDepth;
    o["bAddSupportTab"] = bAddSupportTab;
    o["cutThrough"] = cutThrough;
    o["nModelObjCount"] = nModelObjCount;
    o["nChooseType"] = nChooseType;
    o["selectModel"] = selectModel;
    o["lstModelMeshID"] = fromUtf8List(lstModelMeshID);
    o["lstContourMeshID"] = fromUtf8List(lstContourMeshID);
    o["stepmesh_face_selection_map"] = FaceSelectionJson::toJson(stepmesh_face_selection_map);
    o["cutterID"] = cutterID;
    return o;
}

void Contour3DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o["startDepth"]);
    endDepth = toDouble(o["endDepth"]);
    bAddSupportTab = toBool(o["bAddSupportTab"]);
    cutThrough = SchemeItemKeys::boolOr(o, "cutThrough", true);
    nModelObjCount = toInt32(o["nModelObjCount"]);
    nChooseType = toInt32(o["nChooseType"]);
    selectModel = toBool(o["selectModel"]);
    lstModelMeshID = toUtf8List(o["lstModelMeshID"]);
    lstContourMeshID = toUtf8List(o["lstContourMeshID"]);
    stepmesh_face_selection_map = FaceSelectionJson::fromJson(o["stepmesh_face_selection_map"]);
    cutterID = toText(o["cutterID"]);
}
