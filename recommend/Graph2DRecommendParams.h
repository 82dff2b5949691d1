#pragma once
// A recommendation request for a 2D operation on selected drawing objects.
// The material and chuck fields are filled from the project by the
// strategy's project-context step.

#include <QList>
#include <QString>

#include <string>
#include <vector>

struct Graph2DRecommendParams
{
    QString toolpathName;
    QString operation;              // sent when not a pocket: "2d_contour", "2d_pocket_roughing"
    bool isPocket = false;          // a 2D pocket with its two tool roles
    double startDepth = 0.0;        // mm; for the strategies only
    double machiningEndDepth = 0.0; // mm
    float minCornerRadius = -1.0f;  // mm; negative: not measured
    float minLineSpacing = -1.0f;   // mm; negative: not measured
    std::vector<std::string> objectIds;
    QString materialName;
    QString materialId;           // the key cutters are chosen by
    QList<double> chuckDiameters; // mm
};
