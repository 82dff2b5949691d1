#pragma once
// The narrowest isolation route width of a side's copper inside its board
// outline, as the copper clearance analysis measured it.

#include <glm/vec2.hpp>

#include <QString>

struct PCBCopperClearanceAnalysis
{
    bool ok = false;
    double minClearanceMm = 0.0;
    // Per-contour mode only: the largest of the contours' narrowest widths.
    double widestContourClearanceMm = 0.0;
    double maxRelevantWidthMm = 0.0;
    double minToolTriggerWidthMm = 0.0;
    bool clearancesAtLeastRelevantWidth = false;
    bool contourAtLeastRelevantWidth = false;
    bool clearanceBelowTrigger = false;
    glm::dvec2 minClearanceLocation{0.0, 0.0};
    glm::dvec2 widestContourClearanceLocation{0.0, 0.0};
    int copperContourCount = 0;
    int outlineContourCount = 0;
    QString error;
};
