/*
 * Saves and loads a 3D pocket step as JSON; roughing and finishing steps share this one format,
 * with both cutters stored as ids.
 */
#include "project/scheme/Pocket3DSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemKeys.h"

using namespace JsonFields;

QJsonObject Pocket3DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("cutterID"), cutterID);
    o.insert(QStringLiteral("smallHoleCutterID"), smallHoleCutterID);
    o.insert(QStringLiteral("minCornerRadius"), static_cast<double>(minCornerRadius));
    // The base object may already hold this key; inserting last makes the item's own map the one
    // that is saved.
    o.insert(QStringLiteral("stepmesh_face_selection_map"),
             FaceSelectionJson::toJson(stepmesh_face_selection_map));
    return o;
}

void Pocket3DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    cutterID = toText(o[QStringLiteral("cutterID")]);
    smallHoleCutterID = toText(o[QStringLiteral("smallHoleCutterID")]);
    // A file without the key loads as -1, unset, and not as a radius of 0.
    minCornerRadius = SchemeItemKeys::floatOr(o, "minCornerRadius", -1.0f);
    stepmesh_face_selection_map =
        FaceSelectionJson::fromJson(o[QStringLiteral("stepmesh_face_selection_map")]);
}
