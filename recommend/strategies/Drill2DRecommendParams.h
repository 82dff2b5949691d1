#pragma once
// A cutter request for 2D drilling, or for milling the holes instead.
#include <QList>
#include <QString>

#include <cstdint>

struct Drill2DRecommendParams
{
    QString toolpathName = QStringLiteral("2D Drill"); // names the failures
    QString materialId;
    QList<double> chuckDiameters;    // mm
    std::int32_t machiningModel = 0; // 0 drilling, 1 milling; others invalid
    double minHoleDiameter = 0.0;    // mm; <= 0: no hole selected
    double machiningDepth = 0.0;     // mm; the tip depth
};
