#include "project/scheme/SchemeInfo3DRelief.h"

#include "project/scheme/SchemeItemLists.h"

QJsonObject SchemeInfo3DRelief::toJson() const
{
    QJsonObject o;
    o["lstRoughScheme"] = SchemeItemLists::toJson(lstRoughScheme);
    o["lstFineScheme"] = SchemeItemLists::toJson(lstFineScheme);
    o["lstContourScheme"] = SchemeItemLists::toJson(lstContourScheme);
    return o;
}

void SchemeInfo3DRelief::fromJson(const QJsonObject& o)
{
    lstRoughScheme = SchemeItemLists::fromJson<BaseSchemeItemInfo>(o["lstRoughScheme"]);
    lstFineScheme = SchemeItemLists::fromJson<BaseSchemeItemInfo>(o["lstFineScheme"]);
    lstContourScheme = SchemeItemLists::fromJson<BaseSchemeItemInfo>(o["lstContourScheme"]);
}
