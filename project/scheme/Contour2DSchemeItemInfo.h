#pragma once
// A 2D contour step of the CNC 2D scheme.

#include "project/scheme/BaseSchemeItemInfo.h"

#include <cstdint>

struct Contour2DSchemeItemInfo : BaseSchemeItemInfo
{
    double startDepth = 0.0;
    double endDepth = 0.0;
    bool enableTab = false;      // holding tabs wanted
    bool cutThrough = true;      // the cut goes through the stock
    int32_t contourPosition = 0; // 0 outside, 1 inside, 2 on the vector
    float minCornerRadius = -1.0f;
    float minLineSpacing = -1.0f;

    QJsonObject toJson() const;
    // An absent "cutThrough" reads true; an absent corner radius or line
    // spacing reads -1.
    void fromJson(QJsonObject object);
};
