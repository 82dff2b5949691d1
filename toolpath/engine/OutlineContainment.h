#pragma once
// Whether one closed outline of a line mesh lies inside another: straight
// segments only, crossings and shared stretches counted, then the winding of
// one point. The nesting and the booleans of outline meshes are built on it.

#include "toolpath/engine/PolylineCrossings.h"

#include "geometry/Aabb.h"

#include <utility>

class Mesh;

namespace MeshContours {

// Whether a mesh takes part in the test: a line mesh (kind 2) with a
// geometry of at least 3 vertices. Any other mesh holds and lies in nothing.
bool isOutlineMesh(const Mesh* mesh);

// The relation of two line meshes (kind 2, at least 3 vertices) and the
// smaller area over the larger: 1 when `b`'s outline lies in `a`'s, 2 when
// `a`'s lies in `b`'s, whichever box holds which (the boxes of outlines that
// are not flat may only partly overlap), -1 when the outlines cross (more than one crossing
// point or more than one shared stretch), 0 otherwise, the ratio then 0. The
// outline points are the vertices 0, 2, 4, ... of the segment pairs, in world
// XY (through each mesh's world matrix) when `world` is set, else as stored.
// Reads only.
std::pair<int, float> outlineContainment(Mesh* a, Mesh* b, bool world);

// One side of the test, measured once for the many pairs a nesting tries:
// whether the mesh takes part, its box, its outline points and their
// signed area.
struct PreparedOutline
{
    bool tested = false;
    glm::AABB box;
    Outline points;
    double area = 0.0;
};
PreparedOutline prepareOutline(Mesh* mesh, bool world);
// outlineContainment of the two meshes the outlines were prepared from.
std::pair<int, float> outlineContainment(const PreparedOutline& a, const PreparedOutline& b);

// The same test in world XY.
std::pair<int, float> outlineContainmentOfTested(Mesh* a, Mesh* b);

} // namespace MeshContours
