#pragma once
// One side's board outline as the strategy pages and the checks read it.

#include "pcb/model/PCBEnums.h"

#include <QString>
#include <QStringList>

struct PCBOutlineViewState
{
    bool configurable = false;
    bool mappedOutlineAvailable = false;
    // The side is the board's outline source side.
    bool usesThisOutline = false;
    bool lockedByTop = false;
    bool ready = false;
    bool inferred = false;
    bool userCleared = false;
    // The outline is the box around every layer's copper.
    bool copperBox = false;
    bool machiningEnabled = false;
    // Disabled is reported as DoubleLine.
    PCBOutlineFallbackMode mode = PCBOutlineFallbackMode::SingleLine;
    int selectedCount = 0;
    QString selectedSourceId;
    // Contours detection offers while the side is not ready.
    QStringList candidateMeshIds;
    QString message;
};
