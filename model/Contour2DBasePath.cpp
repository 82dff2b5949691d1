/*
 * Converts the shared 2D contour data to and from JSON. The members of contourSettings are spread
 * flat among the other keys, while ramping and tab become nested objects and the placed tabs go
 * through ContourKeys. A derived class that overrides neither method gets this same form.
 */
#include "model/Contour2DBasePath.h"

#include "model/ContourKeys.h"
#include "model/JsonFields.h"

QJsonObject Contour2DBasePath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("contourPosition"), static_cast<int>(contourSettings.position));
    o.insert(QStringLiteral("workDirection"), static_cast<int>(contourSettings.workDirection));
    o.insert(QStringLiteral("pathOrder"), static_cast<int>(contourSettings.pathOrder));
    // The short key holds the support group; the spelling must match the one in fromJson.
    o.insert(QStringLiteral("groupid"), supportGroupId);
    // All lower case here, whereas Contour3DPath and the chamfers use "bEnableStartPosition".
    o.insert(QStringLiteral("enablestartposition"), enableStartPosition);
    o.insert(QStringLiteral("useHelix"), contourSettings.useHelix);
    o.insert(QStringLiteral("useHelixRetract"), contourSettings.useHelixRetract);
    // This is the position offset, which Contour3DPath stores as "position_offset".
    o.insert(QStringLiteral("offset"), contourSettings.positionOffset);
    o.insert(QStringLiteral("helixStartOffset"), contourSettings.helixStartOffset);
    o.insert(QStringLiteral("retractLayerDepth"), contourSettings.retractLayerDepth);
    o.insert(QStringLiteral("ramping"), ramping.toJson());
    o.insert(QStringLiteral("tab"), tab.toJson());
    o.insert(QStringLiteral("supportmeshesuuid"), JsonFields::fromUtf8List(supportMeshesUuid));
    o.insert(QStringLiteral("support_tab_list"), ContourKeys::supportListToJson(supportList));
    return o;
}

// Takes the object by value: operator[] on a non-const QJsonObject adds a missing key as null, and
// that stays in this copy.
void Contour2DBasePath::fromJson(QJsonObject o)
{
    using namespace JsonFields;
    Paths::fromJson(o);
    contourSettings.position =
        static_cast<ContourPosition>(toInt32(o[QStringLiteral("contourPosition")]));
    contourSettings.workDirection =
        static_cast<WorkDirection>(toInt32(o[QStringLiteral("workDirection")]));
    contourSettings.pathOrder = static_cast<PathOrder>(toInt32(o[QStringLiteral("pathOrder")]));
    supportGroupId = toInt32(o[QStringLiteral("groupid")]);
    enableStartPosition = toBool(o[QStringLiteral("enablestartposition")]);
    contourSettings.useHelix = toBool(o[QStringLiteral("useHelix")]);
    contourSettings.useHelixRetract = toBool(o[QStringLiteral("useHelixRetract")]);
    contourSettings.positionOffset = toDouble(o[QStringLiteral("offset")]);
    contourSettings.helixStartOffset = toDouble(o[QStringLiteral("helixStartOffset")]);
    contourSettings.retractLayerDepth = toDouble(o[QStringLiteral("retractLayerDepth")]);
    // Starting from a default Ramping keeps earlier settings of this object from showing through
    // where the JSON has no value. The tab below is reset for the same reason.
    ramping = Ramping();
    ramping.fromJson(toObject(o[QStringLiteral("ramping")]));
    tab = Tab();
    tab.fromJson(toObject(o[QStringLiteral("tab")]));
    supportMeshesUuid = toUtf8List(o[QStringLiteral("supportmeshesuuid")]);
    supportList = ContourKeys::supportListFromJson(o[QStringLiteral("support_tab_list")]);
}
