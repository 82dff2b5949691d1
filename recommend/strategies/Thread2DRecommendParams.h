#pragma once
// The request a thread card fills before each of its cutter questions.
#include <QList>
#include <QString>

struct Thread2DRecommendParams
{
    QString toolpathName = QStringLiteral("2D Thread"); // names the failures
    QString materialId;
    QList<double> chuckDiameters; // mm
    bool isInternalThread = true; // only internal threads have a pilot hole
    // Match holes against the drill-to-thread-size window of internal
    // threads, else against the basic minor-to-major window.
    bool internalDiameterWindow = false;
    bool openingPathEnabled = false; // the card's pilot-hole path is on
    bool millingOpening = false;     // the pilot hole is milled, not drilled
    double minHoleDiameter = 0.0;    // mm
    QList<double> holeDiameters;     // mm, of the selected circles
    bool hasNonCircularSelection = false;
    float minCornerRadius = -1.0f; // mm; negative: not measured
    float minLineSpacing = -1.0f;  // mm; negative: not measured
    double pilotDiameter = 0.0;    // mm; the chosen thread cutter's drill; 0: none
    double machiningDepth = 0.0;   // mm; the thread depth
};
