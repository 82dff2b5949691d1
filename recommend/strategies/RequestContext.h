#pragma once
// The project facts every engine-backed request carries, read from the open
// project: the stock material and the chuck diameters.

#include <QList>
#include <QString>

struct RequestProjectFacts
{
    QString materialId;
    QString materialName;
    QList<double> chuckDiameters; // mm
};

RequestProjectFacts readRequestProjectFacts();
