#pragma once
// The line meshes that board-outline choices stand for, and the one closed
// polygon such a mesh draws. Reads the scene and changes nothing but the
// world matrices of the meshes it reads.

#include "pcb/services/outline/PCBOutlineContour.h"

#include <QList>
#include <QString>

class Mesh;
class PCBObjectReference;
class ProjectInfo;
class Scene;

// The distinct line meshes of the references in `scene`, in the order
// found (none without a scene); a reference whose uuids give none falls back
// to the layers with its graphics id in every coordinate system.
QList<Mesh*> outlineLineMeshes(Scene* scene, const ProjectInfo& project,
                               const QList<PCBObjectReference>& references);
// Appends the line meshes at or under `mesh`; a line mesh's children are
// not searched.
void collectLineMeshes(Mesh* mesh, QList<Mesh*>& out);
// The single closed polygon of `mesh`, its ends welded within 0.01 mm;
// false with a sentence for the user when it draws no such polygon.
bool extractClosedContour(Mesh* mesh, PCBOutlineContour& contour, QString& message);
// Half the shoelace sum, the last point joined to the first; positive for
// counter-clockwise polygons.
double polygonSignedArea(const QList<glm::dvec2>& points);
