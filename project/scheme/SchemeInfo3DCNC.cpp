#include "project/scheme/SchemeInfo3DCNC.h"

#include "project/scheme/SchemeItemLists.h"

QJsonObject SchemeInfo3DCNC::toJson() const
{
    QJsonObject o;
    o["lstRoughPocket3DScheme"] = SchemeItemLists::toJson(lstRoughPocket3DScheme);
    o["lstFinePocket3DScheme"] = SchemeItemLists::toJson(lstFinePocket3DScheme);
    o["lstThread3DScheme"] = SchemeItemLists::toJson(lstThread3DScheme);
    o["lstDrill3DScheme"] = SchemeItemLists::toJson(lstDrill3DScheme);
    o["lstContour3DScheme"] = SchemeItemLists::toJson(lstContour3DScheme);
    o["lstChamfer3DScheme"] = SchemeItemLists::toJson(lstChamfer3DScheme);
    return o;
}

void SchemeInfo3DCNC::fromJson(const QJsonObject& o)
{
    lstRoughPocket3DScheme =
        SchemeItemLists::fromJson<Pocket3DSchemeItemInfo>(o["lstRoughPocket3DScheme"]);
    lstFinePocket3DScheme =
        SchemeItemLists::fromJson<Pocket3DSchemeItemInfo>(o["lstFinePocket3DScheme"]);
    lstThread3DScheme = SchemeItemLists::fromJson<Thread3DSchemeItemInfo>(o["lstThread3DScheme"]);
    lstDrill3DScheme = SchemeItemLists::fromJson<Drill3DSchemeItemInfo>(o["lstDrill3DScheme"]);
    lstContour3DScheme =
        SchemeItemLists::fromJson<Contour3DSchemeItemInfo>(o["lstContour3DScheme"]);
    lstChamfer3DScheme =
        SchemeItemLists::fromJson<Chamfer3DSchemeItemInfo>(o["lstChamfer3DScheme"]);
}
