#pragma once
// What the thread generators read of their selection and record: the
// centre and radius of a drawn circle, the thread symbols of a record, and
// the shared offset helper made ready for a new toolpath.

#include "toolpath/special/ThreadParams.h"
#include "toolpath/special/ThreadPasses.h"

#include <glm/vec3.hpp>

#include <memory>

class Mesh;
class PathHelper;

namespace SpecialPaths {

struct ThreadCircle
{
    glm::vec3 centre{0.0f};  // in the mesh's parent coordinates
    float radius = 0.0f;     // rounded to 0.01
    double wallRadius = 0.0; // unrounded: what the fit checks measure
    Mesh* mesh = nullptr;
};

// Centre (the circle fitted to the vertices' x and y at z 0, through the
// mesh's local matrix) and radius (from the first vertex, rounded to 0.01,
// and as measured) of a circle outline; false for a mesh without vertices.
bool measureThreadCircle(Mesh* mesh, ThreadCircle& circle);

// The thread symbols of a record; `inner` only tells which record fields
// apply (both builders read the same ones today).
ThreadShape threadShape(const Screw2DPara& param, bool inner);
ThreadShape threadShape(const Thread3DPara& param, bool inner);

// Makes the helper when there is none and empties it.
void resetThreadHelper(std::shared_ptr<PathHelper>& helper);

} // namespace SpecialPaths
