#pragma once
// Names the operations of a PCB run by machining step: per side, Top then
// Bottom, copper is one step, silkscreen the next, and everything else
// (solder mask, drilling, outline) the last; a step no operation takes is
// skipped, and Bottom's numbers go on after Top's. "[T1] Copper" becomes
// "[T1] STEP1_Copper", a name without tools "STEP2_Silkscreen".

#include "pcb/model/PCBEnums.h"

#include <QHash>
#include <QList>

class Paths;

void nameByMachiningStep(const QList<Paths*>& paths,
                         const QHash<const Paths*, PCBExecutionSide>& sides,
                         const QHash<const Paths*, PCBLayerType>& layerTypes);
