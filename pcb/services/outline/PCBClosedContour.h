#pragma once
// One closed contour read from a PCB layer's line meshes, reduced to its
// bounds, area and height in world millimetres.

#include <QStringList>

struct PCBClosedContour
{
    bool valid = false;
    // The one mesh that holds the contour as a single closed polyline;
    // empty for a contour assembled from loose segments.
    QStringList meshUuids;
    double area = 0.0;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    // The highest world Z among the contour's points.
    double z = 0.0;

    double boundsArea() const { return (maxX - minX) * (maxY - minY); }
};
