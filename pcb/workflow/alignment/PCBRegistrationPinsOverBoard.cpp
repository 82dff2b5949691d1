#include "pcb/workflow/alignment/PCBRegistrationPinsOverBoard.h"

#include "geometry/Aabb.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSideMapping.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// The extent of the board on the Top side: its outline's (a double-sided
// board's outline is shared by both sides), else its Top layers'.
bool topBoardBounds(const ProjectInfo& project, Scene* scene, glm::AABB& box)
{
    const SchemeInfoPCB& part = project.SchemeInfoPCB;
    for (const bool outlineOnly : {true, false}) {
        QList<Graphics*> layers;
        for (const PCBSourceRecord& source : part.sources) {
            if (source.executionSide == PCBExecutionSide::Bottom)
                continue;
            const bool outline = source.layerType == PCBLayerType::Outline;
            if (outlineOnly ? !outline : source.executionSide != PCBExecutionSide::Top)
                continue;
            layers << PCBSourceService::graphicsForSourceSide(project, source,
                                                              PCBExecutionSide::Top);
        }
        glm::AABB found;
        if (!layers.isEmpty() && graphicsWorldBounds(layers, scene, found)) {
            box = found;
            return true;
        }
    }
    return false;
}

} // namespace

QString registrationPinsOverBoardText(const ProjectInfo& project, Scene* scene)
{
    const PCBRegistrationPinState& pins = project.SchemeInfoPCB.registrationPins;
    if (!pins.enabled || pins.positions.isEmpty() || !std::isfinite(pins.diameterMm))
        return {};
    glm::AABB board;
    if (!topBoardBounds(project, scene, board))
        return {};
    const double radius = pins.diameterMm / 2.0;
    for (const PCBPointInfo& pin : pins.positions) {
        // The board's nearest point to the pin's centre: closer than the
        // radius, and the hole cuts into the board.
        const double dx = pin.x - std::clamp(pin.x, double(board.min.x), double(board.max.x));
        const double dy = pin.y - std::clamp(pin.y, double(board.min.y), double(board.max.y));
        if (std::hypot(dx, dy) < radius)
            return QCoreApplication::translate(
                "PCBAlignmentWidget",
                "A dowel pin lies inside the board area and would be drilled through the board. "
                "Move the pins outside the board with the X and Y insets.");
    }
    return {};
}
