#include "SchemeInfo4DRelief.h"

#include "JsonFields.h"

#include <QJsonArray>

using namespace JsonFields;

namespace {

QJsonArray toolsToJson(const QList<Tool>& tools)
{
    QJsonArray array;
    for (const Tool& tool : tools)
        array.append(tool.toJson());
    return array;
}

QList<Tool> toolsFromJson(const QJsonValue& value)
{
    QList<Tool> tools;
    for (const QJsonValue element : toArray(value)) {
        Tool tool;
        tool.fromJson(toObject(element));
        tools.append(tool);
    }
    return tools;
}

} // namespace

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
    o["lstRoughTools"] = toolsToJson(lstRoughTools);
    o["lstFineTools"] = toolsToJson(lstFineTools);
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
    lstRoughTools = toolsFromJson(o["lstRoughTools"]);
    lstFineTools = toolsFromJson(o["lstFineTools"]);
}
