#pragma once
// The parser's record of one recommendation for one toolpath and role,
// with its cutters resolved in the cutter library.

#include "model/Tool.h"
#include "recommend/ToolCandidate.h"

#include <QString>
#include <QVector>

struct ToolRecommendationItem
{
    QString toolpathName;
    QString stage;
    double effectiveCutDepth = 0.0; // mm; 0 when the engine gave none
    QString role;
    QString operation;
    Tool tool;                         // the recommended cutter
    QVector<ToolCandidate> candidates; // those the library has, best first
};
