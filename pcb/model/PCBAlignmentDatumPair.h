#pragma once
// The Top and Bottom datums chosen for the automatic alignment, or, when
// no pair is compatible, the closest pair found, with the figures and the
// sentence that report the outcome.

#include "pcb/model/PCBAlignmentDatum.h"

#include <QString>

struct PCBAlignmentDatumPair
{
    bool matched = false;
    PCBAlignmentDatum top;
    PCBAlignmentDatum bottom;
    double dimensionDifferenceMm = 0.0;
    double allowedDifferenceMm = 0.0;
    int topCandidateCount = 0;
    int bottomCandidateCount = 0;
    QString message;
};
