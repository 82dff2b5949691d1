/*
 * Saves and loads a 2D pocket step as JSON on top of the base item's keys, keeping unset
 * measurements apart from real ones.
 */
#include "project/scheme/Pocket2DSchemeItemInfo.h"

#include "model/JsonFields.h"
#include "project/scheme/SchemeItemKeys.h"

using namespace JsonFields;

QJsonObject Pocket2DSchemeItemInfo::toJson() const
{
    QJsonObject o = BaseSchemeItemInfo::toJson();
    o.insert(QStringLiteral("startDepth"), startDepth);
    o.insert(QStringLiteral("endDepth"), endDepth);
    o.insert(QStringLiteral("sameSize"), sameSize);
    // Written even when unset; float to double is exact, so -1 goes out as -1.
    o.insert(QStringLiteral("minCornerRadius"), static_cast<double>(minCornerRadius));
    o.insert(QStringLiteral("minLineSpacing"), static_cast<double>(minLineSpacing));
    return o;
}

void Pocket2DSchemeItemInfo::fromJson(QJsonObject object)
{
    const QJsonObject& o = object; // const lookups never insert keys
    BaseSchemeItemInfo::fromJson(o);
    startDepth = toDouble(o[QStringLiteral("startDepth")]);
    endDepth = toDouble(o[QStringLiteral("endDepth")]);
    sameSize = toBool(o[QStringLiteral("sameSize")]);
    // Plain conversion could not tell a missing key from a measured 0, hence the explicit
    // fallback.
    minCornerRadius = SchemeItemKeys::floatOr(o, "minCornerRadius", -1.0f);
    minLineSpacing = SchemeItemKeys::floatOr(o, "minLineSpacing", -1.0f);
}
