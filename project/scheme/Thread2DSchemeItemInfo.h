#pragma once
// A 2D thread step of the CNC 2D scheme, with its thread and pilot-hole
// cutters embedded.

#include "project/scheme/BaseSchemeItemInfo.h"

struct Thread2DSchemeItemInfo : BaseSchemeItemInfo
{
    double startDepth = 0.0;
    double endDepth = 3.0;
    bool inSide = false;          // internal thread; false external
    Tool toolSelected;            // the thread cutter
    bool isSetUpToolPath = false; // a pilot-hole toolpath is made as well
    bool openingMethod = false;   // pilot hole by milling; false by drill
    Tool toolSelectedDrill;       // the pilot-hole cutter
    bool sameDiameter = false;
    double minDiameter = 0.0;
    float minCornerRadius = -1.0f;
    float minLineSpacing = -1.0f;

    QJsonObject toJson() const;
    // A missing cutter object reads as an empty one; an absent corner radius
    // or line spacing reads -1.
    void fromJson(QJsonObject object);
};
