/*
 * Saves and loads a rotary relief scheme as JSON: settings and model ids as direct keys, cutters
 * as two arrays of whole objects.
 */
#include "project/scheme/SchemeInfo4DRelief.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemLists.h"

using namespace JsonFields;

QJsonObject SchemeInfo4DRelief::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("bEnableTailstock"), bEnableTailstock);
    o.insert(QStringLiteral("bAutoTab"), bAutoTab);
    o.insert(QStringLiteral("nSelectObjCount"), nSelectObjCount);
    o.insert(QStringLiteral("dDiameter1"), dDiameter1);
    o.insert(QStringLiteral("dDiameter2"), dDiameter2);
    o.insert(QStringLiteral("dLength"), dLength);
    o.insert(QStringLiteral("lstSelectMashID"), fromUtf8List(lstSelectMashID));
    // Tool has the toJson and fromJson that the list templates call, so cutters go through the
    // same helper as scheme steps.
    o.insert(QStringLiteral("lstRoughTools"), SchemeItemLists::toJson(lstRoughTools));
    o.insert(QStringLiteral("lstFineTools"), SchemeItemLists::toJson(lstFineTools));
    return o;
}

void SchemeInfo4DRelief::fromJson(const QJsonObject& o)
{
    // Both flags start true in a new scheme, but a file that lacks them does not keep that
    // default.
    bEnableTailstock = toBool(o[QStringLiteral("bEnableTailstock")]);
    bAutoTab = toBool(o[QStringLiteral("bAutoTab")]);
    // Read from its own key and not counted from lstSelectMashID, so code that changes the ids has
    // to update both.
    nSelectObjCount = toInt32(o[QStringLiteral("nSelectObjCount")]);
    dDiameter1 = toDouble(o[QStringLiteral("dDiameter1")]);
    dDiameter2 = toDouble(o[QStringLiteral("dDiameter2")]);
    dLength = toDouble(o[QStringLiteral("dLength")]);
    lstSelectMashID = toUtf8List(o[QStringLiteral("lstSelectMashID")]);
    lstRoughTools = SchemeItemLists::fromJson<Tool>(o[QStringLiteral("lstRoughTools")]);
    lstFineTools = SchemeItemLists::fromJson<Tool>(o[QStringLiteral("lstFineTools")]);
}
