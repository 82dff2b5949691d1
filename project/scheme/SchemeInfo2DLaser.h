#pragma once
// The saved pages of a laser scheme: vector and image steps.

#include "project/scheme/LaserImageSchemeItemInfo.h"
#include "project/scheme/LaserVectorSchemeItemInfo.h"

#include <QJsonObject>
#include <QList>

struct SchemeInfo2DLaser
{
    QList<LaserVectorSchemeItemInfo> lstLaserVectorScheme;
    QList<LaserImageSchemeItemInfo> lstLaserImageScheme;

    QJsonObject toJson() const;
    // Replaces both lists.
    void fromJson(const QJsonObject& object);
};
