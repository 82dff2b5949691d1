#pragma once
// One closed polygon read from a board-outline line mesh, in world
// millimetres: its points in walking order (the first not repeated), its
// height and its signed area (positive counter-clockwise).

#include <glm/vec2.hpp>

#include <QList>

struct PCBOutlineContour
{
    QList<glm::dvec2> points;
    double z = 0.0;
    double signedArea = 0.0;
};
