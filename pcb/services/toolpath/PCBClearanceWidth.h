#pragma once
// The narrowest isolation route widths between copper edges, and between
// copper and the outline, across open board area: a sweep over the edges
// sorted by their left end, so that most pairs are never measured.

#include "geometry/clipper2/Clipper2.h"
#include "pcb/services/toolpath/PCBCopperClearanceAnalysis.h"

// Fills the width fields of `result` (whose two width parameters are set);
// false when nothing could be measured.
bool measureClearanceWidths(const Clipper2Lib::PathsD& copper, const Clipper2Lib::PathsD& outline,
                            const Clipper2Lib::PathsD& region, PCBCopperClearanceAnalysis& result);
