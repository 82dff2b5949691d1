#pragma once
// How much of a side's copper-free board area a tool of one diameter clears.

#include <QString>

struct PCBWideToolCoverage
{
    // Called `measured` where the suitability result embeds it.
    bool ok = false;
    double toolDiameterMm = 0.0;
    double boardArea = 0.0;
    double clearanceArea = 0.0;
    double coveredArea = 0.0;
    int copperContourCount = 0;
    int outlineContourCount = 0;
    QString error;
};
