#pragma once
// The closed contours that the line meshes of one PCB layer draw: single
// closed polyline meshes, and loops assembled from loose segments whose
// ends meet within 0.001 mm, largest bounding box first. Reads the scene and
// changes nothing but the world matrices of the meshes it reads.

#include "pcb/services/outline/PCBClosedContour.h"

#include <QList>

class PCBObjectReference;
class Scene;

QList<PCBClosedContour> pcbClosedContourCandidates(Scene* scene,
                                                   const PCBObjectReference& reference);

// Appends `contour` when it is valid and no contour of `list` has all four
// bounds within 0.001 mm of it.
void appendDistinctContour(QList<PCBClosedContour>& list, const PCBClosedContour& contour);
