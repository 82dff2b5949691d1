#pragma once
// The PCB toolpath generation's static analyses of a side's copper: the
// narrowest isolation width, the widest engraving width that isolates every
// island, and what a wide tool clears. They read the project and the scene
// and change no project data; main thread only.

#include "pcb/model/PCBEnums.h"
#include "pcb/services/toolpath/PCBCopperClearanceAnalysis.h"
#include "pcb/services/toolpath/PCBCopperToolSuitability.h"
#include "pcb/services/toolpath/PCBWideToolCoverage.h"

#include <QList>

#include <functional>

class ProjectInfo;

class PCBToolpathGeneration
{
public:
    // Trigger mode when `minToolTriggerWidthMm` is above 0: the first
    // width below it ends the measurement. Otherwise per copper contour.
    static PCBCopperClearanceAnalysis analyzeCopperClearance(const ProjectInfo& info,
                                                             PCBExecutionSide side,
                                                             double maxRelevantWidthMm,
                                                             double minToolTriggerWidthMm);
    // Candidates widest first; `progress` (may be empty) hears 5 to 95,
    // synchronously.
    static PCBCopperToolSuitability
    analyzeCopperToolSuitability(const ProjectInfo& info, PCBExecutionSide side,
                                 const QList<double>& candidateWidthsMm, double coverageWidthMm,
                                 const std::function<void(int)>& progress);
    static PCBWideToolCoverage
    analyzeWideToolCoverage(const ProjectInfo& info, PCBExecutionSide side, double toolDiameterMm);
};
