#pragma once
// A laser image (raster) step of the laser scheme.

#include "project/scheme/BaseSchemeItemInfo.h"

struct LaserImageSchemeItemInfo : BaseSchemeItemInfo
{
    double speed = 0.0; // mm/min
    double power = 0.0; // percent

    QJsonObject toJson() const;
    void fromJson(QJsonObject object);
};
