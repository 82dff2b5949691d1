#pragma once
// The board outline of one machining side resolved from the outline choice
// the user made in the canvas: one closed contour, or the centreline
// between two nested ones, carried to the requested side and held by a
// hidden preview mesh in the workspace scene. An unchanged choice returns
// its existing preview. Also shows, hides and drops those previews. Static
// functions over the project, the scene each is handed (the previews live
// there; without one nothing is resolved, shown or deleted) and one
// process-wide cache; main thread only.

#include "pcb/model/PCBEnums.h"
#include "pcb/services/outline/PCBOutlineRepresentation.h"

#include <QString>

class PCBOutlineFallbackState;
class ProjectInfo;
class ProjectRecord;
class Scene;

class PCBOutlineCenterlineService
{
public:
    PCBOutlineCenterlineService() = delete;

    // Either mode: a double-line choice goes to `resolve`.
    static PCBOutlineRepresentation resolveRepresentation(Scene* scene, const ProjectInfo& project,
                                                          const PCBOutlineFallbackState& state,
                                                          PCBExecutionSide side);
    // Double-line choices only: the centreline of the two contours.
    static PCBOutlineRepresentation resolve(Scene* scene, const ProjectInfo& project,
                                            const PCBOutlineFallbackState& state,
                                            PCBExecutionSide side);

    // Shows the side's preview and its outline layer alone (for a side
    // other than Top or Bottom, the layer of the side it was made for); a
    // single line on its own side hides the contour it lies on.
    static void showRepresentation(Scene* scene, const ProjectRecord& record,
                                   const PCBOutlineFallbackState& state, PCBExecutionSide side);
    // Hides both outline layers of the project and every preview.
    static void hideAll(Scene* scene, ProjectInfo& project);
    // Drops every preview of the side and the project's outline layer of it.
    static void clearSide(Scene* scene, ProjectInfo& project, PCBExecutionSide side);
    // Drops both previews of one outline choice; the layers stay.
    static void clear(Scene* scene, const QString& fallbackId);
};
