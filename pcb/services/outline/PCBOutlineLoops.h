#pragma once
// The closed loops a PCB line mesh draws, welded within 0.01 mm: every
// component whose nodes each lie on exactly two segments, in world XY.
// Branched, open and crossing components are not loops. Reads the scene
// and changes nothing but the world matrices of the meshes it reads.

#include "pcb/services/outline/OutlineContour.h"

#include <glm/vec2.hpp>

#include <QList>

#include <vector>

class Mesh;
class PCBWeldGrid;

// Fills the bounds, the signed area and the perimeter from the points; a
// loop without points keeps its old values.
void computeContourMetrics(OutlineContour& contour);
// The node that stands for `point`: the first within 0.01 mm in the nine
// cells around it, else a new one.
int weldPoint(std::vector<glm::dvec2>& nodes, PCBWeldGrid& grid, const glm::dvec2& point);
// The loops of a line mesh in the order of their components; none for a
// null mesh, a geometry that is not a segment list or fewer than 6 or an
// odd number of vertices.
QList<OutlineContour> extractClosedContours(Mesh* mesh);
// Whether machining loop `m` lies on target `t`: bounds within 0.01 mm,
// perimeters and areas alike, and every point of each within 0.01 mm of
// the other; direction and start do not matter.
bool outlineLoopsMatch(const OutlineContour& m, const OutlineContour& t);
