#pragma once
// What the alignment controller keeps beyond its members: the captured
// Bottom layer placements and its two connections to the scene's hub.

#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "pcb/workflow/alignment/PCBLayerSelectionPlacement.h"

#include <boost/signals2/connection.hpp>

#include <vector>

struct PCBAlignmentController::PrivateState
{
    std::vector<PCBLayerSelectionPlacement> placements;
    boost::signals2::scoped_connection selectionConnection;
    boost::signals2::scoped_connection transformConnection;
};
