#pragma once
// Carrying a board contour from the side it was chosen on to the other
// machining side: through the shared outline layer's two placements, a
// mirror between that layer's bounds on both sides, or a translation
// between the alignment datums or the sides' layer placements. The
// signature names the way taken, so that a representation built on it
// changes whenever the mapping does.

#include "pcb/model/PCBEnums.h"

#include <QList>
#include <QString>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Graphics;
class Mesh;
class ProjectInfo;
class Scene;
namespace glm {
struct AABB;
}

struct PCBOutlineSideMapping
{
    float z = 0.0f;
    QString signature;
};

// Moves `points` (world XY) from `source` to `target` in place; `z` is the
// contour's height and `selected` the line meshes it came from.
PCBOutlineSideMapping mapContourToSide(const ProjectInfo& project, const QList<Mesh*>& selected,
                                       PCBExecutionSide source, PCBExecutionSide target,
                                       QList<glm::dvec2>& points, double z, Scene* scene);
// The centre of a side's layers in world space, silkscreen and ignored
// layers left out; false when the side has none.
bool sidePlacementCenter(const ProjectInfo& project, PCBExecutionSide side, Scene* scene,
                         glm::vec3& center);
// Extends `box` by the layers' world bounds, brought up to date, an outline
// cut's tabs left out; true when it is then valid.
bool graphicsWorldBounds(const QList<Graphics*>& layers, Scene* scene, glm::AABB& box);
