#include "project/scheme/SchemeInfo2DCNC.h"

#include "project/scheme/SchemeItemLists.h"

QJsonObject SchemeInfo2DCNC::toJson() const
{
    QJsonObject o;
    o["lstPocket2DScheme"] = SchemeItemLists::toJson(lstPocket2DScheme);
    o["lstThread2DScheme"] = SchemeItemLists::toJson(lstThread2DScheme);
    o["lstDrill2DScheme"] = SchemeItemLists::toJson(lstDrill2DScheme);
    o["lstContour2DScheme"] = SchemeItemLists::toJson(lstContour2DScheme);
    o["lstChamfer2DScheme"] = SchemeItemLists::toJson(lstChamfer2DScheme);
    return o;
}

void SchemeInfo2DCNC::fromJson(const QJsonObject& o)
{
    lstPocket2DScheme = SchemeItemLists::fromJson<Pocket2DSchemeItemInfo>(o["lstPocket2DScheme"]);
    lstThread2DScheme = SchemeItemLists::fromJson<Thread2DSchemeItemInfo>(o["lstThread2DScheme"]);
    lstDrill2DScheme = SchemeItemLists::fromJson<Drill2DSchemeItemInfo>(o["lstDrill2DScheme"]);
    lstContour2DScheme =
        SchemeItemLists::fromJson<Contour2DSchemeItemInfo>(o["lstContour2DScheme"]);
    lstChamfer2DScheme =
        SchemeItemLists::fromJson<Chamfer2DSchemeItemInfo>(o["lstChamfer2DScheme"]);
}
