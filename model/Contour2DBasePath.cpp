#include "model/Contour2DBasePath.h"

#include "model/ContourKeys.h"
#include "model/JsonFields.h"

QJsonObject Contour2DBasePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o["contourPosition"] = static_cast<int>(contourPosition);
    o["workDirection"] = static_cast<int>(workDirection);
    o["pathOrder"] = static_cast<int>(pathOrder);
    o["groupid"] = supportGroupId;
    o["enablestartposition"] = enableStartPosition;
    o["useHelix"] = useHelix;
    o["useHelixRetract"] = useHelixRetract;
    o["offset"] = positionOffset;
    o["helixStartOffset"] = helixStartOffset;
    o["retractLayerDepth"] = retractLayerDepth;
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
    contourPosition = static_cast<ContourPosition>(toInt32(o["contourPosition"]));
    workDirection = static_cast<WorkDirection>(toInt32(o["workDirection"]));
    pathOrder = static_cast<PathOrder>(toInt32(o["pathOrder"]));
    supportGroupId = toInt32(o["groupid"]);
    enableStartPosition = toBool(o["enablestartposition"]);
    useHelix = toBool(o["useHelix"]);
    useHelixRetract = toBool(o["useHelixRetract"]);
    positionOffset = toDouble(o["offset"]);
    helixStartOffset = toDouble(o["helixStartOffset"]);
    retractLayerDepth = toDouble(o["retractLayerDepth"]);
    ramping = Ramping();
    ramping.fromJson(toObject(o["ramping"]));
    tab = Tab();
    tab.fromJson(toObject(o["tab"]));
    supportMeshesUuid = toUtf8List(o["supportmeshesuuid"]);
    supportList = ContourKeys::supportListFromJson(o["support_tab_list"]);
}
