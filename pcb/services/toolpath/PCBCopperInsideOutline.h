#pragma once
// Whether a side's copper lies inside the board outline its isolation is
// cut within. Copper outside the outline leaves the isolation pocket with
// islands outside its boundary, which the pocket engine refuses with no
// word of the layer or the shape; this check names both first.

#include "pcb/model/PCBEnums.h"

#include <QString>

class Scene;

class PCBLayerStrategyInfo;
class ProjectInfo;

// Empty when every copper layer of the copper process lies inside its
// side's outline (or either cannot be read: other checks say so); else a
// sentence naming the layer, its side, the outline's shape and how far the
// copper reaches past it.
QString copperOutsideOutlineText(Scene* scene, const ProjectInfo& project,
                                 const PCBLayerStrategyInfo& process);

// The outline `side` is cut by, as the user knows it: the Outline file, or
// the contour chosen on a layer (single or double line).
QString outlineShapeText(Scene* scene, const ProjectInfo& project, PCBExecutionSide side);
