#include "model/Contour2DBasePath.h"

#include "model/ContourKeys.h"
#include "model/JsonFields.h"

QJsonObject Contour2DBasePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["contourPosition"] = static_cast<int>(contourSettings.position);
    o["workDirection"] = static_cast<int>(contourSettings.workDirection);
    o["pathOrder"] = static_cast<int>(contourSettings.pathOrder);
    o["groupid"] = supportGroupId;
    o["enablestartposition"] = enableStartPosition;
    o["useHelix"] = contourSettings.useHelix;
    o["useHelixRetract"] = contourSettings.useHelixRetract;
    o["offset"] = contourSettings.positionOffset;
    o["helixStartOffset"] = contourSettings.helixStartOffset;
    o["retractLayerDepth"] = contourSettings.retractLayerDepth;
    o["ramping"] = ramping.toJson();
    o["tab"] = tab.toJson();
    o["supportmeshesuuid"] = JsonFields::fromUtf8List(supportMeshesUuid);
    o["support_tab_list"] = ContourKeys::supportListToJson(supportList);
    return o;
}

void Contour2DBasePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    contourSettings.position = static_cast<ContourPosition>(toInt32(o["contourPosition"]));
    contourSettings.workDirection = static_cast<WorkDirection>(toInt32(o["workDirection"]));
    contourSettings.pathOrder = static_cast<PathOrder>(toInt32(o["pathOrder"]));
    supportGroupId = toInt32(o["groupid"]);
    enableStartPosition = toBool(o["enablestartposition"]);
    contourSettings.useHelix = toBool(o["useHelix"]);
    contourSettings.useHelixRetract = toBool(o["useHelixRetract"]);
    contourSettings.positionOffset = toDouble(o["offset"]);
    contourSettings.helixStartOffset = toDouble(o["helixStartOffset"]);
    contourSettings.retractLayerDepth = toDouble(o["retractLayerDepth"]);
    ramping = Ramping();
    ramping.fromJson(toObject(o["ramping"]));
    tab = Tab();
    tab.fromJson(toObject(o["tab"]));
    supportMeshesUuid = toUtf8List(o["supportmeshesuuid"]);
    supportList = ContourKeys::supportListFromJson(o["support_tab_list"]);
}
