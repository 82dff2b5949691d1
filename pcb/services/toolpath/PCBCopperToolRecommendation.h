#pragma once
// The copper-isolation tools recommended for one side: an engraving tool,
// and a 1.0 mm corn bit before it when the board has enough open copper-free
// area for a wide tool to clear.

#include <QString>
#include <QStringList>

struct PCBCopperToolRecommendation
{
    bool ok = false;
    bool clearanceAnalysed = false;
    bool coverageAnalysed = false;
    bool secondToolRecommended = false;
    bool engravingToolRecommended = false;
    // From the clearance analysis that runs when no tool passed the
    // suitability analysis; 0 otherwise.
    double minClearanceMm = 0.0;
    bool clearancesAtLeastRelevantWidth = false;
    bool clearanceBelowTrigger = false;
    // The corn bit first when added, the engraving tool last.
    QStringList toolIds;
    QString error;
    QString warning;
};
