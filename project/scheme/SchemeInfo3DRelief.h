#pragma once
// The saved pages of a 3D relief scheme: roughing, finishing and contour
// passes as plain base items.

#include "project/scheme/BaseSchemeItemInfo.h"

#include <QJsonObject>
#include <QList>

struct SchemeInfo3DRelief
{
    QList<BaseSchemeItemInfo> lstRoughScheme;
    QList<BaseSchemeItemInfo> lstFineScheme;
    QList<BaseSchemeItemInfo> lstContourScheme;

    QJsonObject toJson() const;
    // Replaces the three lists.
    void fromJson(const QJsonObject& object);
};
