/*
 * Saves and restores a 2D contour step as the base's keys plus its own, on one level of a JSON
 * object. Reading passes an explicit fallback for three of the fields.
 */
#include "project/scheme/Contour2DSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemKeys.h"

using namespace JsonFields;

QJsonObject Contour2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("startDepth"), startDepth);
    o.insert(QStringLiteral("endDepth"), endDepth);
    o.insert(QStringLiteral("enableTab"), enableTab);
    o.insert(QStringLiteral("cutThrough"), cutThrough);
    o.insert(QStringLiteral("contourPosition"), contourPosition);
    // Widening float to double is exact but exposes the float's rounding: 0.1f is stored as about
    // 0.100000001.
    o.insert(QStringLiteral("minCornerRadius"), static_cast<double>(minCornerRadius));
    o.insert(QStringLiteral("minLineSpacing"), static_cast<double>(minLineSpacing));
    return o;
}

void Contour2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o[QStringLiteral("startDepth")]);
    endDepth = toDouble(o[QStringLiteral("endDepth")]);
    enableTab = toBool(o[QStringLiteral("enableTab")]);
    // These fallbacks repeat the member initializers in the header. Change both together, or a
    // step read without the key differs from a newly made one.
    cutThrough = SchemeItemKeys::boolOr(o, "cutThrough", true);
    contourPosition = toInt32(o[QStringLiteral("contourPosition")]);
    minCornerRadius = SchemeItemKeys::floatOr(o, "minCornerRadius", -1.0f);
    minLineSpacing = SchemeItemKeys::floatOr(o, "minLineSpacing", -1.0f);
}
