#pragma once
// A cutter request for a 2D chamfer, filled by its card from the project.
#include <QList>
#include <QString>

struct Chamfer2DRecommendParams
{
    QString materialId;
    QList<double> chuckDiameters; // mm
    double machiningDepth = 0.0;  // mm; the chamfer depth
};
