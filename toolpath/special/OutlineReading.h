#pragma once
// The outline of a selected mesh as one 2D polygon, found by walking the
// mesh's subtree: a line mesh's outline for the 2D generators, the vertices
// of the selected faces of a STEP model for the 3D thread (a point set for
// circle fitting rather than an ordered outline).

#include "geometry/Polygon.h"

class Mesh;
class Scene;

namespace SpecialPaths {

// The outline of the last line mesh (kind 2, vertices not empty) met in the
// walk; a qualifying node's children are not visited. With `toActiveFrame`
// the points are carried into the scene's active work coordinates,
// otherwise they are the geometry's own. A point equal to the one before is
// skipped. Empty when the subtree holds no line mesh.
glm::polygon lineMeshOutline(Scene& scene, Mesh* mesh, bool toActiveFrame);

// The same walk over STEP model meshes (kind 1024): the vertices of the
// selected faces (the committed face ids and the current one), in index
// order; all indexed vertices when nothing is selected or the geometry has
// no face ids, all vertices in order without an index list.
glm::polygon stepFaceOutline(Scene& scene, Mesh* mesh, bool toActiveFrame);

} // namespace SpecialPaths
