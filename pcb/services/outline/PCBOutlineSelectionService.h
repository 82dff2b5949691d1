#pragma once
// The board-outline choice of each side kept in step with the generated
// outline layers. Static functions over the PCB part; main thread only.

#include "pcb/model/PCBAlignmentDatumPair.h"
#include "pcb/model/PCBEnums.h"

#include <QList>

class PCBSourceRecord;
class SchemeInfoPCB;

class PCBOutlineSelectionService
{
public:
    PCBOutlineSelectionService() = delete;

    // The side whose outline the board is cut by: Top for SingleTop,
    // Bottom for SingleBottom, for DoubleSided the chosen outline side
    // (Top unless Bottom); Unassigned otherwise.
    static PCBExecutionSide outlineSide(const SchemeInfoPCB& pcb);
    // Records on the enabled outline choice of the outline side that a
    // generated outline layer exists for `side` (Top or Bottom); the
    // project is marked changed when that record changes.
    static void markGeneratedLayer(SchemeInfoPCB& pcb, PCBExecutionSide side);
    // The enabled outline choice of the outline side says a generated
    // outline layer exists that the project no longer holds.
    static bool generatedLayerMissing(const SchemeInfoPCB& pcb);

    // One closed contour per side, drawn by the sources in the workspace
    // scene, with compatible dimensions: the pair whose smaller bounding box
    // is largest, mapped Outline layers before inferred contours. Reads the
    // sources and the scene and changes neither.
    static PCBAlignmentDatumPair resolveAlignmentDatumPair(const QList<PCBSourceRecord>& sources);
};
