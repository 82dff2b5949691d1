#include "project/scheme/SchemeInfo4DRelief.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemLists.h"

using namespace JsonFields;

QJsonObject SchemeInfo4DRelief::toJson() const
{
    QJsonObject o;
    o["bEnableTailstock"] = bEnableTailstock;
    o["bAutoTab"] = bAutoTab;
    o["nSelectObjCount"] = nSelectObjCount;
    o["dDiameter1"] = dDiameter1;
    o["dDiameter2"] = dDiameter2;
    o["dLength"] = dLength;
    o["lstSelectMashID"] = fromUtf8List(lstSelectMashID);
    o["lstRoughTools"] = SchemeItemLists::toJson(lstRoughTools);
    o["lstFineTools"] = SchemeItemLists::toJson(lstFineTools);
    return o;
}

void SchemeInfo4DRelief::fromJson(const QJsonObject& o)
{
    bEnableTailstock = toBool(o["bEnableTailstock"]);
    bAutoTab = toBool(o["bAutoTab"]);
    nSelectObjCount = toInt32(o["nSelectObjCount"]);
    dDiameter1 = toDouble(o["dDiameter1"]);
    dDiameter2 = toDouble(o["dDiameter2"]);
    dLength = toDouble(o["dLength"]);
    lstSelectMashID = toUtf8List(o["lstSelectMashID"]);
    lstRoughTools = SchemeItemLists::fromJson<Tool>(o["lstRoughTools"]);
    lstFineTools = SchemeItemLists::fromJson<Tool>(o["lstFineTools"]);
}
