/*
 * Saves and loads a 3D relief scheme as a JSON object with three arrays of base items.
 */
#include "project/scheme/SchemeInfo3DRelief.h"

#include "project/scheme/SchemeItemLists.h"

QJsonObject SchemeInfo3DRelief::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("lstRoughScheme"), SchemeItemLists::toJson(lstRoughScheme));
    o.insert(QStringLiteral("lstFineScheme"), SchemeItemLists::toJson(lstFineScheme));
    o.insert(QStringLiteral("lstContourScheme"), SchemeItemLists::toJson(lstContourScheme));
    return o;
}

void SchemeInfo3DRelief::fromJson(const QJsonObject& o)
{
    // All three lists share one item type, so the compiler cannot catch a mixed-up key; the key
    // alone makes a pass roughing, finishing or contour.
    lstRoughScheme =
        SchemeItemLists::fromJson<BaseSchemeItemInfo>(o[QStringLiteral("lstRoughScheme")]);
    lstFineScheme =
        SchemeItemLists::fromJson<BaseSchemeItemInfo>(o[QStringLiteral("lstFineScheme")]);
    lstContourScheme =
        SchemeItemLists::fromJson<BaseSchemeItemInfo>(o[QStringLiteral("lstContourScheme")]);
}
