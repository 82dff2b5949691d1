/*
 * Converts the selection and cutters that scheme steps have in common to a JSON object and back;
 * the step kinds call these methods first, then handle their own keys.
 */
#include "project/scheme/BaseSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemLists.h"

using namespace JsonFields;

QJsonObject BaseSchemeItemInfo::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("nSelectObjCount"), nSelectObjCount);
    o.insert(QStringLiteral("lstSelectMashID"), fromUtf8List(lstSelectMashID));
    o.insert(QStringLiteral("stepmesh_face_selection_map"),
             FaceSelectionJson::toJson(stepmesh_face_selection_map));
    o.insert(QStringLiteral("lstTools"), SchemeItemLists::toJson(lstTools));
    return o;
}

void BaseSchemeItemInfo::fromJson(const QJsonObject& o)
{
    // Each key must match the one in toJson letter for letter: a misspelled lookup yields an
    // undefined value, not an error.
    nSelectObjCount = toInt32(o[QStringLiteral("nSelectObjCount")]);
    lstSelectMashID = toUtf8List(o[QStringLiteral("lstSelectMashID")]);
    stepmesh_face_selection_map =
        FaceSelectionJson::fromJson(o[QStringLiteral("stepmesh_face_selection_map")]);
    lstTools = SchemeItemLists::fromJson<Tool>(o[QStringLiteral("lstTools")]);
}
