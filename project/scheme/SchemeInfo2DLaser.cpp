/*
 * Saves and loads a laser scheme as a JSON object with one array for vector steps and one for
 * image steps.
 */
#include "project/scheme/SchemeInfo2DLaser.h"

#include "project/scheme/SchemeItemLists.h"

QJsonObject SchemeInfo2DLaser::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("lstLaserVectorScheme"), SchemeItemLists::toJson(lstLaserVectorScheme));
    o.insert(QStringLiteral("lstLaserImageScheme"), SchemeItemLists::toJson(lstLaserImageScheme));
    return o;
}

void SchemeInfo2DLaser::fromJson(const QJsonObject& o)
{
    // Assigning the returned list drops the steps held before, so loading twice does not append.
    lstLaserVectorScheme = SchemeItemLists::fromJson<LaserVectorSchemeItemInfo>(
        o[QStringLiteral("lstLaserVectorScheme")]);
    lstLaserImageScheme = SchemeItemLists::fromJson<LaserImageSchemeItemInfo>(
        o[QStringLiteral("lstLaserImageScheme")]);
}
