/*
 * Saves and loads a whole CNC 3D scheme as one JSON object with an array per list. SchemeItemLists
 * converts the lists element by element through the reader and writer of the item type.
 */
#include "project/scheme/SchemeInfo3DCNC.h"

#include "project/scheme/SchemeItemLists.h"

QJsonObject SchemeInfo3DCNC::toJson() const
{
    QJsonObject o;
    // Roughing and finishing steps have the same type, so only the key tells them apart in the
    // file; swapping the two keys would still compile.
    o.insert(QStringLiteral("lstRoughPocket3DScheme"),
             SchemeItemLists::toJson(lstRoughPocket3DScheme));
    o.insert(QStringLiteral("lstFinePocket3DScheme"),
             SchemeItemLists::toJson(lstFinePocket3DScheme));
    o.insert(QStringLiteral("lstThread3DScheme"), SchemeItemLists::toJson(lstThread3DScheme));
    o.insert(QStringLiteral("lstDrill3DScheme"), SchemeItemLists::toJson(lstDrill3DScheme));
    o.insert(QStringLiteral("lstContour3DScheme"), SchemeItemLists::toJson(lstContour3DScheme));
    o.insert(QStringLiteral("lstChamfer3DScheme"), SchemeItemLists::toJson(lstChamfer3DScheme));
    return o;
}

void SchemeInfo3DCNC::fromJson(const QJsonObject& o)
{
    // Must use the key written for roughing above, as nothing in this reader checks that a pocket
    // belongs to its list.
    lstRoughPocket3DScheme = SchemeItemLists::fromJson<Pocket3DSchemeItemInfo>(
        o[QStringLiteral("lstRoughPocket3DScheme")]);
    lstFinePocket3DScheme = SchemeItemLists::fromJson<Pocket3DSchemeItemInfo>(
        o[QStringLiteral("lstFinePocket3DScheme")]);
    lstThread3DScheme =
        SchemeItemLists::fromJson<Thread3DSchemeItemInfo>(o[QStringLiteral("lstThread3DScheme")]);
    lstDrill3DScheme =
        SchemeItemLists::fromJson<Drill3DSchemeItemInfo>(o[QStringLiteral("lstDrill3DScheme")]);
    lstContour3DScheme =
        SchemeItemLists::fromJson<Contour3DSchemeItemInfo>(o[QStringLiteral("lstContour3DScheme")]);
    lstChamfer3DScheme =
        SchemeItemLists::fromJson<Chamfer3DSchemeItemInfo>(o[QStringLiteral("lstChamfer3DScheme")]);
}
