#pragma once
// How the detectors read a scene mesh's vertices: drawings (kind 2) as one
// closed path each, in world coordinates, so a moved drawing is measured
// where it lies.

#include "geometry/clipper2/Clipper2Core.h"

#include <vector>

class Mesh;

namespace detect {

// A mesh with a geometry whose kind is the 2D drawing kind.
bool isDrawing(const Mesh* mesh);
// The x and y of the mesh's vertex positions in order, carried by its
// world matrix; empty without a geometry.
Clipper2Lib::PathD worldOutline(const Mesh& mesh);
// True when every coordinate is finite.
bool allFinite(const Clipper2Lib::PathD& path);
// One path per drawing of three or more points, all finite (a point that
// is not cannot be measured), in list order; children are not visited.
std::vector<Clipper2Lib::PathD> drawingOutlines(const std::vector<Mesh*>& meshes);

} // namespace detect
