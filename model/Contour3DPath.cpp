/*
 * Copies a 3D contour operation and converts it to and from JSON. It stores contour settings,
 * pocket fields, supports and mesh lists side by side in one flat object on top of the fields of
 * Paths; only ramping, tab and the lists have a structure of their own. A new stored field needs a
 * line in both toJson and fromJson under the same key.
 */
#include "model/Contour3DPath.h"

#include "model/ContourKeys.h"

// Null is accepted and gives a default operation, so callers need no check of their own.
Contour3DPath::Contour3DPath(const Contour3DPath* other)
    : Contour3DPath(other ? *other : Contour3DPath())
{
}

QJsonObject Contour3DPath::toJson() const
{
    // The base fields come first: insert() replaces an existing key, so a key written below would
    // win over the same one from Paths.
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("bEnableStartPosition"), bEnableStartPosition);
    o.insert(QStringLiteral("isShowStrategy2"), isShowStrategy2);
    o.insert(QStringLiteral("selectModel"), selectModel);
    o.insert(QStringLiteral("keepModelOpaque"), keepModelOpaque);
    // The three contour filters are stored as independent flags; nothing here keeps them from
    // being set together.
    o.insert(QStringLiteral("outerContourOnly"), outerContourOnly);
    o.insert(QStringLiteral("innerContourOnly"), innerContourOnly);
    o.insert(QStringLiteral("smallHoleInnerContourOnly"), smallHoleInnerContourOnly);
    o.insert(QStringLiteral("useHelix"), contourSettings.useHelix);
    o.insert(QStringLiteral("useHelixRetract"), contourSettings.useHelixRetract);
    o.insert(QStringLiteral("contourPosition"), static_cast<int>(contourSettings.position));
    // Separate from "direction" below: this one belongs to the contour settings, the other to the
    // pocket fields.
    o.insert(QStringLiteral("workDirection"), static_cast<int>(contourSettings.workDirection));
    o.insert(QStringLiteral("pathOrder"), static_cast<int>(contourSettings.pathOrder));
    // Stored as a number like the other enums, so the enumerator values are part of the stored
    // form.
    o.insert(QStringLiteral("pocketStrategy"), static_cast<int>(pocketStrategy));
    o.insert(QStringLiteral("direction"), static_cast<int>(direction));
    o.insert(QStringLiteral("groupid"), supportGroupId);
    o.insert(QStringLiteral("nModelObjCount"), modelObjCount);
    o.insert(QStringLiteral("position_offset"), contourSettings.positionOffset);
    o.insert(QStringLiteral("endOffset"), endOffset);
    o.insert(QStringLiteral("parallelAngle"), parallelAngle);
    o.insert(QStringLiteral("helixStartOffset"), contourSettings.helixStartOffset);
    o.insert(QStringLiteral("retractLayerDepth"), contourSettings.retractLayerDepth);
    o.insert(QStringLiteral("ramping"), ramping.toJson());
    o.insert(QStringLiteral("tab"), tab.toJson());
    o.insert(QStringLiteral("supportmeshesuuid"), JsonFields::fromUtf8List(supportMeshesUuid));
    o.insert(QStringLiteral("lstContourMeshID"), JsonFields::fromUtf8List(contourMeshList));
    o.insert(QStringLiteral("lstModelMeshID"), JsonFields::fromUtf8List(modelMeshList));
    o.insert(QStringLiteral("support_tab_list"), ContourKeys::supportListToJson(supportList));
    return o;
}

// Works on its own copy of the object, because reading a missing key through operator[] inserts it
// as null.
void Contour3DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    bEnableStartPosition = toBool(o[QStringLiteral("bEnableStartPosition")]);
    isShowStrategy2 = toBool(o[QStringLiteral("isShowStrategy2")]);
    selectModel = toBool(o[QStringLiteral("selectModel")]);
    keepModelOpaque = toBool(o[QStringLiteral("keepModelOpaque")]);
    outerContourOnly = toBool(o[QStringLiteral("outerContourOnly")]);
    innerContourOnly = toBool(o[QStringLiteral("innerContourOnly")]);
    // The value is accepted under two keys, and the first wins whenever it is present, even when
    // false: with "smallHoleInnerContourOnly" false and "fineHoleInnerContourOnly" true the result
    // is false. contains() has to run before this key is read with operator[], which would add it.
    // toJson writes only the first key.
    smallHoleInnerContourOnly = toBool(o.contains("smallHoleInnerContourOnly")
                                           ? o[QStringLiteral("smallHoleInnerContourOnly")]
                                           : o[QStringLiteral("fineHoleInnerContourOnly")]);
    contourSettings.useHelix = toBool(o[QStringLiteral("useHelix")]);
    contourSettings.useHelixRetract = toBool(o[QStringLiteral("useHelixRetract")]);
    contourSettings.position =
        static_cast<ContourPosition>(toInt32(o[QStringLiteral("contourPosition")]));
    contourSettings.workDirection =
        static_cast<WorkDirection>(toInt32(o[QStringLiteral("workDirection")]));
    contourSettings.pathOrder = static_cast<PathOrder>(toInt32(o[QStringLiteral("pathOrder")]));
    pocketStrategy = static_cast<PocketStrategy>(toInt32(o[QStringLiteral("pocketStrategy")]));
    direction = static_cast<Direction>(toInt32(o[QStringLiteral("direction")]));
    // Shares the key "groupid" with the 2D contour, where it also means the support group.
    supportGroupId = toInt32(o[QStringLiteral("groupid")]);
    modelObjCount = toInt32(o[QStringLiteral("nModelObjCount")]);
    contourSettings.positionOffset = toDouble(o[QStringLiteral("position_offset")]);
    endOffset = toDouble(o[QStringLiteral("endOffset")]);
    parallelAngle = toDouble(o[QStringLiteral("parallelAngle")]);
    contourSettings.helixStartOffset = toDouble(o[QStringLiteral("helixStartOffset")]);
    contourSettings.retractLayerDepth = toDouble(o[QStringLiteral("retractLayerDepth")]);
    ramping.fromJson(toObject(o[QStringLiteral("ramping")]));
    tab.fromJson(toObject(o[QStringLiteral("tab")]));
    supportMeshesUuid = toUtf8List(o[QStringLiteral("supportmeshesuuid")]);
    // The lists are replaced, not appended to, so loading twice into one object leaves no
    // duplicates.
    contourMeshList = toUtf8List(o[QStringLiteral("lstContourMeshID")]);
    modelMeshList = toUtf8List(o[QStringLiteral("lstModelMeshID")]);
    supportList = ContourKeys::supportListFromJson(o[QStringLiteral("support_tab_list")]);
}
