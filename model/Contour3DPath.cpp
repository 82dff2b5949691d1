#include "model/Contour3DPath.h"

#include "model/ContourKeys.h"

Contour3DPath::Contour3DPath(const Contour3DPath* other)
    : Contour3DPath(other ? *other : Contour3DPath())
{
}

QJsonObject Contour3DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["bEnableStartPosition"] = bEnableStartPosition;
    o["isShowStrategy2"] = isShowStrategy2;
    o["selectModel"] = selectModel;
    o["keepModelOpaque"] = keepModelOpaque;
    o["outerContourOnly"] = outerContourOnly;
    o["innerContourOnly"] = innerContourOnly;
    o["smallHoleInnerContourOnly"] = smallHoleInnerContourOnly;
    o["useHelix"] = contourSettings.useHelix;
    o["useHelixRetract"] = contourSettings.useHelixRetract;
    o["contourPosition"] = static_cast<int>(contourSettings.position);
    o["workDirection"] = static_cast<int>(contourSettings.workDirection);
    o["pathOrder"] = static_cast<int>(contourSettings.pathOrder);
    o["pocketStrategy"] = static_cast<int>(pocketStrategy);
    o["direction"] = static_cast<int>(direction);
    o["groupid"] = supportGroupId;
    o["nModelObjCount"] = modelObjCount;
    o["position_offset"] = contourSettings.positionOffset;
    o["endOffset"] = endOffset;
    o["parallelAngle"] = parallelAngle;
    o["helixStartOffset"] = contourSettings.helixStartOffset;
    o["retractLayerDepth"] = contourSettings.retractLayerDepth;
    o["ramping"] = ramping.toJson();
    o["tab"] = tab.toJson();
    o["supportmeshesuuid"] = JsonFields::fromUtf8List(supportMeshesUuid);
    o["lstContourMeshID"] = JsonFields::fromUtf8List(contourMeshList);
    o["lstModelMeshID"] = JsonFields::fromUtf8List(modelMeshList);
    o["support_tab_list"] = ContourKeys::supportListToJson(supportList);
    return o;
}

void Contour3DPath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    bEnableStartPosition = toBool(o["bEnableStartPosition"]);
    isShowStrategy2 = toBool(o["isShowStrategy2"]);
    selectModel = toBool(o["selectModel"]);
    keepModelOpaque = toBool(o["keepModelOpaque"]);
    outerContourOnly = toBool(o["outerContourOnly"]);
    innerContourOnly = toBool(o["innerContourOnly"]);
    smallHoleInnerContourOnly =
        toBool(o.contains("smallHoleInnerContourOnly") ? o["smallHoleInnerContourOnly"]
                                                       : o["fineHoleInnerContourOnly"]);
    contourSettings.useHelix = toBool(o["useHelix"]);
    contourSettings.useHelixRetract = toBool(o["useHelixRetract"]);
    contourSettings.position = static_cast<ContourPosition>(toInt32(o["contourPosition"]));
    contourSettings.workDirection = static_cast<WorkDirection>(toInt32(o["workDirection"]));
    contourSettings.pathOrder = static_cast<PathOrder>(toInt32(o["pathOrder"]));
    pocketStrategy = static_cast<PocketStrategy>(toInt32(o["pocketStrategy"]));
    direction = static_cast<Direction>(toInt32(o["direction"]));
    supportGroupId = toInt32(o["groupid"]);
    modelObjCount = toInt32(o["nModelObjCount"]);
    contourSettings.positionOffset = toDouble(o["position_offset"]);
    endOffset = toDouble(o["endOffset"]);
    parallelAngle = toDouble(o["parallelAngle"]);
    contourSettings.helixStartOffset = toDouble(o["helixStartOffset"]);
    contourSettings.retractLayerDepth = toDouble(o["retractLayerDepth"]);
    ramping.fromJson(toObject(o["ramping"]));
    tab.fromJson(toObject(o["tab"]));
    supportMeshesUuid = toUtf8List(o["supportmeshesuuid"]);
    contourMeshList = toUtf8List(o["lstContourMeshID"]);
    modelMeshList = toUtf8List(o["lstModelMeshID"]);
    supportList = ContourKeys::supportListFromJson(o["support_tab_list"]);
}
