#pragma once
// A board outline for a board drawn without an outline file: the box that
// holds the copper of every layer of both sides, as the layers lie on the
// side it is wanted on, grown by a margin that leaves the outline cutter
// clear of the copper.

#include "pcb/model/PCBEnums.h"

#include <QList>
#include <QString>

#include <glm/vec2.hpp>

class ProjectInfo;
class Scene;

// Board left past the outermost copper, beside the outline cutter's own
// width: the box grows by the cutter's diameter and this.
constexpr double kCopperBoxBoardMm = 2.0;
// The outline cutter taken when none is chosen or it cannot be read: the
// size the outline's default corn bit is picked for.
constexpr double kCopperBoxDefaultCutterMm = 1.0;

struct PCBCopperBox
{
    bool valid = false;
    // Closed rectangle (four corners, counter-clockwise) in world XY.
    QList<glm::dvec2> points;
    double z = 0.0;
    QString message;
};

// How far the box on `side` lies past the copper: the diameter of the
// side's outline cutter (the one the page would give it while none is
// chosen) plus kCopperBoxBoardMm.
double copperBoxMarginMm(const ProjectInfo& project, PCBExecutionSide side);
double copperBoxMarginForTool(const QString& toolId);

// What the card's status line says of the box outline.
QString copperBoxText(double marginMm);

// The box of every eligible copper layer on `side` and of the other side's
// copper carried to it, grown by marginMm.
PCBCopperBox copperBoxOnSide(const ProjectInfo& project, PCBExecutionSide side, Scene* scene,
                             double marginMm);
