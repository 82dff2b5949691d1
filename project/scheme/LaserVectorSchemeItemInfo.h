#pragma once
// A laser vector step of the laser scheme.

#include "project/scheme/BaseSchemeItemInfo.h"

#include <cstdint>

struct LaserVectorSchemeItemInfo : BaseSchemeItemInfo
{
    double speed = 0.0;         // mm/min
    double power = 0.0;         // percent
    bool autoSelectObj = false; // objects equal to the chosen ones join
    int32_t laserMode = 0;      // 0 line, 1 fill

    QJsonObject toJson() const;
    void fromJson(QJsonObject object);
};
