#pragma once
// A 2D pocket step of the CNC 2D scheme.

#include "project/scheme/BaseSchemeItemInfo.h"

struct Pocket2DSchemeItemInfo : BaseSchemeItemInfo
{
    double startDepth = 0.0;
    double endDepth = 3.0;
    bool sameSize = false;         // the chosen objects share one size
    float minCornerRadius = -1.0f; // smallest round corner found; -1 unset
    float minLineSpacing = -1.0f;  // narrowest gap between lines; -1 unset

    QJsonObject toJson() const;
    // An absent corner radius or line spacing reads -1; a present one is
    // converted like any number (null gives 0).
    void fromJson(QJsonObject object);
};
