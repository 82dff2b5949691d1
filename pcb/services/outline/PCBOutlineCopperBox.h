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

// Board edge beyond the outermost copper: room for a 2 mm outline cutter
// cut along the line and 2 mm of board past the copper.
constexpr double kCopperBoxMarginMm = 3.0;

struct PCBCopperBox
{
    bool valid = false;
    // Closed rectangle (four corners, counter-clockwise) in world XY.
    QList<glm::dvec2> points;
    double z = 0.0;
    QString message;
};

// What the card and the refusals call the box outline.
QString copperBoxText();

// The box of every eligible copper layer on `side` and of the other side's
// copper carried to it, grown by kCopperBoxMarginMm.
PCBCopperBox copperBoxOnSide(const ProjectInfo& project, PCBExecutionSide side, Scene* scene);
