#include "project/scheme/Chamfer3DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Chamfer3DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o["bChamferDir"] = bChamferDir;
    o["nModelObjCount"] = nModelObjCount;
    o["nChooseType"] = nChooseType;
    o["selectModel"] = selectModel;
    o["alreadyChamfer"] = alreadyChamfer;
    o["lstModelMeshID"] = fromUtf8List(lstModelMeshID);
    o["lstContourMeshID"] = fromUtf8List(lstContourMeshID);
    o["stepmesh_face_selection_map"] = FaceSelectionJson::toJson(stepmesh_face_selection_map);
    o["cutterID"] = cutterID;
    return o;
}

void Chamfer3DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    bChamferDir = toBool(o["bChamferDir"]);
    nModelObjCount = toInt32(o["nModelObjCount"]);
    nChooseType = toInt32(o["nChooseType"]);
    selectModel = toBool(o["selectModel"]);
    alreadyChamfer = toBool(o["alreadyChamfer"]);
    lstModelMeshID = toUtf8List(o["lstModelMeshID"]);
    lstContourMeshID = toUtf8List(o["lstContourMeshID"]);
    stepmesh_face_selection_map = FaceSelectionJson::fromJson(o["stepmesh_face_selection_map"]);
    cutterID = toText(o["cutterID"]);
}
