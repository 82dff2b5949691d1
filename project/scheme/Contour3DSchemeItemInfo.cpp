/*
 * Saves and restores a 3D contour step: the base's keys, then depths, tab and cut-through
 * switches, the model choice, two mesh id lists, the face map and the cutter id. The base part
 * must run first when writing, because the face map's key is written twice and the later value
 * stays.
 */
#include "project/scheme/Contour3DSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemKeys.h"

using namespace JsonFields;

QJsonObject Contour3DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("startDepth"), startDepth);
    o.insert(QStringLiteral("endDepth"), endDepth);
    o.insert(QStringLiteral("bAddSupportTab"), bAddSupportTab);
    o.insert(QStringLiteral("cutThrough"), cutThrough);
    o.insert(QStringLiteral("nModelObjCount"), nModelObjCount);
    o.insert(QStringLiteral("nChooseType"), nChooseType);
    o.insert(QStringLiteral("selectModel"), selectModel);
    o.insert(QStringLiteral("lstModelMeshID"), fromUtf8List(lstModelMeshID));
    o.insert(QStringLiteral("lstContourMeshID"), fromUtf8List(lstContourMeshID));
    o.insert(QStringLiteral("stepmesh_face_selection_map"),
             FaceSelectionJson::toJson(stepmesh_face_selection_map));
    o.insert(QStringLiteral("cutterID"), cutterID);
    return o;
}

void Contour3DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    // The qualified name matters: a plain fromJson(o) would resolve to this method and recurse
    // without end.
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o[QStringLiteral("startDepth")]);
    endDepth = toDouble(o[QStringLiteral("endDepth")]);
    bAddSupportTab = toBool(o[QStringLiteral("bAddSupportTab")]);
    // The fallback is true, so an object without this key reads as a cut through the stock, unlike
    // the plain toBool reads around it, which name no fallback.
    cutThrough = SchemeItemKeys::boolOr(o, "cutThrough", true);
    nModelObjCount = toInt32(o[QStringLiteral("nModelObjCount")]);
    nChooseType = toInt32(o[QStringLiteral("nChooseType")]);
    selectModel = toBool(o[QStringLiteral("selectModel")]);
    lstModelMeshID = toUtf8List(o[QStringLiteral("lstModelMeshID")]);
    lstContourMeshID = toUtf8List(o[QStringLiteral("lstContourMeshID")]);
    stepmesh_face_selection_map =
        FaceSelectionJson::fromJson(o[QStringLiteral("stepmesh_face_selection_map")]);
    cutterID = toText(o[QStringLiteral("cutterID")]);
}
