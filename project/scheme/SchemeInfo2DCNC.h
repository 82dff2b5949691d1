#pragma once
// The saved pages of a CNC 2D scheme: one item list per step kind.

#include "project/scheme/Chamfer2DSchemeItemInfo.h"
#include "project/scheme/Contour2DSchemeItemInfo.h"
#include "project/scheme/Drill2DSchemeItemInfo.h"
#include "project/scheme/Pocket2DSchemeItemInfo.h"
#include "project/scheme/Thread2DSchemeItemInfo.h"

#include <QJsonObject>
#include <QList>

struct SchemeInfo2DCNC
{
    QList<Pocket2DSchemeItemInfo> lstPocket2DScheme;
    QList<Thread2DSchemeItemInfo> lstThread2DScheme;
    QList<Drill2DSchemeItemInfo> lstDrill2DScheme;
    QList<Contour2DSchemeItemInfo> lstContour2DScheme;
    QList<Chamfer2DSchemeItemInfo> lstChamfer2DScheme;

    // Every list, an empty one as [].
    QJsonObject toJson() const;
    // Replaces every list.
    void fromJson(const QJsonObject& object);
};
