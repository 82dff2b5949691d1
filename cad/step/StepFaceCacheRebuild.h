#pragma once
// Giving STEP face meshes their face records back after a scene load: from
// the STEP source the model was loaded from while it is still there, else
// from the mesh's own triangles and face ids. Free of OpenCASCADE.

#include "cad/step/StepFaceCache.h"

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// For every STEP face mesh under `root`: a mesh that holds records and
// neighbour lists only has its current records brought up to date; any
// other is rebuilt from its source when the owner's name is a ".step" or
// ".stp" path (any letter case) naming a regular file, and from its
// triangles when nothing exists at that path or the name is no such path.
// Anything else found there (a directory, a pipe, a device) fails the mesh
// without being opened. Each mesh is handled on its own: one that fails
// keeps its lists as they were and the others are still rebuilt. True only
// when there was at least one STEP face mesh and every one ended usable.
bool rebuildStepFaceCacheFromSource(Mesh* root);

// The path of the STEP file a face mesh came from: the name of its parent
// when that is a STEP model group (kind 1024, children picked one by one),
// else the mesh's own name; empty for null.
std::string ownerStepSourcePath(const Mesh* mesh);

// What stands at the path a STEP source is re-read from. Absent: the path
// is empty, has no ".step" or ".stp" ending (any letter case, after the last
// dot), or nothing exists there; such a model is rebuilt from its
// triangles. NotRegular: a directory, pipe, device or the like, never
// opened. Regular: a regular file (a link to one counts).
enum class StepSourceFile { Absent, NotRegular, Regular };
StepSourceFile stepSourceFile(const std::string& path);

// Rebuilds the mesh's records and neighbour lists from its triangles and
// face ids; false with the mesh unchanged when they are unusable, else
// whether its current records could be made.
bool rebuildStepFaceCacheFromMesh(Mesh* mesh);

// Installs new records (model coordinates) and neighbour lists on a face
// mesh, drops everything derived from the old ones and makes the current
// records; returns whether that succeeded.
bool installStepFaceCache(Mesh* mesh, std::vector<StepFaceRecord> records,
                          std::vector<std::vector<int32_t>> neighbours);

// Empties the mesh's cached top-shading results and its entry in the
// process-wide top-shading flag cache.
void resetStepFaceDerivedCaches(Mesh* mesh);

} // namespace StepFaceSelection
