#pragma once
// The saved pages of a CNC 3D scheme: one item list per step kind, the
// roughing and finishing pockets in separate lists of the same kind.

#include "Chamfer3DSchemeItemInfo.h"
#include "Contour3DSchemeItemInfo.h"
#include "Drill3DSchemeItemInfo.h"
#include "Pocket3DSchemeItemInfo.h"
#include "Thread3DSchemeItemInfo.h"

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
