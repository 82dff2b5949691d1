/*
 * Saves and loads a 2D drill step as JSON. Both directions run the base item's part first and then
 * handle the drill's own keys in that same flat object, with the cutter nested as an object of its
 * own.
 */
#include "project/scheme/Drill2DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Drill2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("machiningModel"), machiningModel);
    o.insert(QStringLiteral("tipDepth"), tipDepth);
    o.insert(QStringLiteral("sameDiameter"), sameDiameter);
    o.insert(QStringLiteral("minDiameter"), minDiameter);
    o.insert(QStringLiteral("toolSelected"), toolSelected.toJson());
    return o;
}

void Drill2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    machiningModel = toInt32(o[QStringLiteral("machiningModel")]);
    // The key is read unconditionally, so the member default of 3.0 holds for new steps only.
    tipDepth = toDouble(o[QStringLiteral("tipDepth")]);
    sameDiameter = toBool(o[QStringLiteral("sameDiameter")]);
    minDiameter = toDouble(o[QStringLiteral("minDiameter")]);
    toolSelected.fromJson(toObject(o[QStringLiteral("toolSelected")]));
}
