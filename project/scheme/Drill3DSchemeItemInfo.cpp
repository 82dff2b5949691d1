/*
 * Saves and loads a 3D drill step as one flat JSON object, the base item's keys first and the
 * drill's own after them.
 */
#include "project/scheme/Drill3DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Drill3DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("cutterID"), cutterID);
    o.insert(QStringLiteral("drillMethod"), drillMethod);
    o.insert(QStringLiteral("sameDiameter"), sameDiameter);
    o.insert(QStringLiteral("sameDepth"), sameDepth);
    // Has to come after the base call: insert replaces a value already stored under the key, so
    // the item's own map wins.
    o.insert(QStringLiteral("stepmesh_face_selection_map"),
             FaceSelectionJson::toJson(stepmesh_face_selection_map));
    return o;
}

void Drill3DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    cutterID = toText(o[QStringLiteral("cutterID")]);
    drillMethod = toText(o[QStringLiteral("drillMethod")]);
    sameDiameter = toBool(o[QStringLiteral("sameDiameter")]);
    sameDepth = toBool(o[QStringLiteral("sameDepth")]);
    // Sets the item's own map only; the hidden base map got its faces from the base reader above.
    stepmesh_face_selection_map =
        FaceSelectionJson::fromJson(o[QStringLiteral("stepmesh_face_selection_map")]);
}
