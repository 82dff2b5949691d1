#pragma once
// A 2D drill step of the CNC 2D scheme.

#include "project/scheme/BaseSchemeItemInfo.h"

#include <cstdint>

struct Drill2DSchemeItemInfo : BaseSchemeItemInfo
{
    int32_t machiningModel = 0; // 0 drilling, 1 milling
    double tipDepth = 3.0;      // cutting-edge depth
    bool sameDiameter = false;
    double minDiameter = 0.0;
    Tool toolSelected; // the drill or milling cutter

    QJsonObject toJson() const;
    void fromJson(QJsonObject object);
};
