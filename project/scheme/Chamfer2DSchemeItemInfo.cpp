/*
 * Writes and reads a 2D chamfer step as one JSON object: the base part goes first, then the
 * depths, the contour position and the chamfer cutter.
 */
#include "project/scheme/Chamfer2DSchemeItemInfo.h"

#include "model/JsonFields.h"

using namespace JsonFields;

QJsonObject Chamfer2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("startDepth"), startDepth);
    o.insert(QStringLiteral("endDepth"), endDepth);
    o.insert(QStringLiteral("contourPosition"), contourPosition);
    // The cutter is stored under its own key, separate from the base's lstTools; neither is
    // derived from the other.
    o.insert(QStringLiteral("toolSelected"), toolSelected.toJson());
    return o;
}

void Chamfer2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o[QStringLiteral("startDepth")]);
    endDepth = toDouble(o[QStringLiteral("endDepth")]);
    contourPosition = toInt32(o[QStringLiteral("contourPosition")]);
    toolSelected.fromJson(toObject(o[QStringLiteral("toolSelected")]));
}
