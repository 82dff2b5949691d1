#pragma once
// A 2D chamfer step of the CNC 2D scheme.

#include "project/scheme/BaseSchemeItemInfo.h"

#include <cstdint>

struct Chamfer2DSchemeItemInfo : BaseSchemeItemInfo
{
    double startDepth = 0.0;
    double endDepth = 0.0;
    int32_t contourPosition = 0; // 1 inside, 0 outside
    Tool toolSelected;           // the chamfer cutter

    QJsonObject toJson() const;
    void fromJson(QJsonObject object);
};
