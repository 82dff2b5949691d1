#pragma once
// The saved pages of a CNC 3D scheme: one item list per step kind, the
// roughing and finishing pockets in separate lists of the same kind.

#include "project/scheme/Chamfer3DSchemeItemInfo.h"
#include "project/scheme/Contour3DSchemeItemInfo.h"
#include "project/scheme/Drill3DSchemeItemInfo.h"
#include "project/scheme/Pocket3DSchemeItemInfo.h"
#include "project/scheme/Thread3DSchemeItemInfo.h"

#include <QJsonObject>
#include <QList>

struct SchemeInfo3DCNC
{
    QList<Pocket3DSchemeItemInfo> lstRoughPocket3DScheme;
    QList<Pocket3DSchemeItemInfo> lstFinePocket3DScheme;
    QList<Thread3DSchemeItemInfo> lstThread3DScheme;
    QList<Drill3DSchemeItemInfo> lstDrill3DScheme;
    QList<Contour3DSchemeItemInfo> lstContour3DScheme;
    QList<Chamfer3DSchemeItemInfo> lstChamfer3DScheme;

    QJsonObject toJson() const;
    // Replaces every list.
    void fromJson(const QJsonObject& object);
};
