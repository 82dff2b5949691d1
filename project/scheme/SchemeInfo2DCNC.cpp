/*
 * Saves and loads a whole CNC 2D scheme as one JSON object with an array per step kind.
 * SchemeItemLists walks each list and leaves the fields to the item's own toJson and fromJson.
 */
#include "project/scheme/SchemeInfo2DCNC.h"

#include "project/scheme/SchemeItemLists.h"

QJsonObject SchemeInfo2DCNC::toJson() const
{
    QJsonObject o;
    // Steps keep their list order inside the array; the order of these inserts carries no meaning,
    // as the lists are found by key.
    o.insert(QStringLiteral("lstPocket2DScheme"), SchemeItemLists::toJson(lstPocket2DScheme));
    o.insert(QStringLiteral("lstThread2DScheme"), SchemeItemLists::toJson(lstThread2DScheme));
    o.insert(QStringLiteral("lstDrill2DScheme"), SchemeItemLists::toJson(lstDrill2DScheme));
    o.insert(QStringLiteral("lstContour2DScheme"), SchemeItemLists::toJson(lstContour2DScheme));
    o.insert(QStringLiteral("lstChamfer2DScheme"), SchemeItemLists::toJson(lstChamfer2DScheme));
    return o;
}

void SchemeInfo2DCNC::fromJson(const QJsonObject& o)
{
    // The key and the item type must stay paired, since the type named here decides which reader
    // fills the elements.
    lstPocket2DScheme =
        SchemeItemLists::fromJson<Pocket2DSchemeItemInfo>(o[QStringLiteral("lstPocket2DScheme")]);
    lstThread2DScheme =
        SchemeItemLists::fromJson<Thread2DSchemeItemInfo>(o[QStringLiteral("lstThread2DScheme")]);
    lstDrill2DScheme =
        SchemeItemLists::fromJson<Drill2DSchemeItemInfo>(o[QStringLiteral("lstDrill2DScheme")]);
    lstContour2DScheme =
        SchemeItemLists::fromJson<Contour2DSchemeItemInfo>(o[QStringLiteral("lstContour2DScheme")]);
    lstChamfer2DScheme =
        SchemeItemLists::fromJson<Chamfer2DSchemeItemInfo>(o[QStringLiteral("lstChamfer2DScheme")]);
}
