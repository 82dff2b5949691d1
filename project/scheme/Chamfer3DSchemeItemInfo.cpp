/*
 * Stores a 3D chamfer step as the base's keys plus its own in one JSON object. Both directions run
 * the base part first, and the face map's key is handled by both parts.
 */
#include "project/scheme/Chamfer3DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Chamfer3DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("bChamferDir"), bChamferDir);
    o.insert(QStringLiteral("nModelObjCount"), nModelObjCount);
    o.insert(QStringLiteral("nChooseType"), nChooseType);
    o.insert(QStringLiteral("selectModel"), selectModel);
    o.insert(QStringLiteral("alreadyChamfer"), alreadyChamfer);
    o.insert(QStringLiteral("lstModelMeshID"), fromUtf8List(lstModelMeshID));
    o.insert(QStringLiteral("lstContourMeshID"), fromUtf8List(lstContourMeshID));
    // The base has already written this key. QJsonObject::insert replaces the value of an existing
    // key, so one entry remains, holding the map named here.
    o.insert(QStringLiteral("stepmesh_face_selection_map"),
             FaceSelectionJson::toJson(stepmesh_face_selection_map));
    o.insert(QStringLiteral("cutterID"), cutterID);
    return o;
}

void Chamfer3DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    bChamferDir = toBool(o[QStringLiteral("bChamferDir")]);
    nModelObjCount = toInt32(o[QStringLiteral("nModelObjCount")]);
    nChooseType = toInt32(o[QStringLiteral("nChooseType")]);
    selectModel = toBool(o[QStringLiteral("selectModel")]);
    alreadyChamfer = toBool(o[QStringLiteral("alreadyChamfer")]);
    lstModelMeshID = toUtf8List(o[QStringLiteral("lstModelMeshID")]);
    lstContourMeshID = toUtf8List(o[QStringLiteral("lstContourMeshID")]);
    // The base read this same key above; o does not change in between, so both reads start from
    // the same value.
    stepmesh_face_selection_map =
        FaceSelectionJson::fromJson(o[QStringLiteral("stepmesh_face_selection_map")]);
    cutterID = toText(o[QStringLiteral("cutterID")]);
}
