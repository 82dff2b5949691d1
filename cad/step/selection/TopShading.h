#pragma once
// Which faces of a STEP model mesh have another face of the model above
// them, looking down the active frame's +Z, and the nearest such blocker.
// The answer lands in the current records (topShaded, topShadingFaceIndex)
// and is cached per mesh in two slots, chain and feature, valid while the
// angles, the frame's up direction in model coordinates and the record
// count stay. The exact computation re-reads the STEP source (parsed once
// while the file holds the same bytes); without a usable source the
// mesh's own triangles answer.

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceFrame.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class Mesh;

namespace StepFaceSelection {

namespace TopShadingSlot {
enum Code : int32_t {
    Chain = 0,
    Feature = 1, // any value but 0
};
} // namespace TopShadingSlot

// Makes the current records carry valid shading for `slot` and the two
// angles (degrees): from the slot when it still holds, else computed when
// `computeIfNeeded`. True also for meshes without face data (nothing to
// shade); false when it failed, leaving records and slots unchanged.
bool ensureTopShading(Mesh* mesh, int32_t slot, bool computeIfNeeded, double verticalAngleDeg,
                      double coneAngleDeg);

// The exact computation over the STEP file at `path`: rays up from samples
// of each face (only those in `faceFilter` when given; every face still
// blocks) against the exact faces. `records` are model records, updated in
// place. Writes two messages to standard error when the file cannot be
// read or transferred; false then, and for no faces or more faces than
// records.
bool computeTopShadingFromStepFile(const std::string& path, std::vector<StepFaceRecord>& records,
                                   const std::vector<std::vector<int32_t>>& neighbours,
                                   const StepFaceFrame& frame, double* elapsedMs,
                                   const std::set<int32_t>* faceFilter, double verticalAngleDeg,
                                   double coneAngleDeg);

// The fallback over the mesh's own triangles; false for a tessellation that
// does not match the records (no triangles for a face, a triangle mixing
// faces, bad indices or values).
bool computeTopShadingFromMesh(Mesh* mesh, std::vector<StepFaceRecord>& records,
                               const StepFaceFrame& frame, double* elapsedMs,
                               double verticalAngleDeg, double coneAngleDeg);

// Both unit vectors (0, 0, 1 for one without a usable length) within 1e-4.
bool isSameUpDirection(const glm::vec3& a, const glm::vec3& b);

// The up direction each slot was filled with, keyed "uuid:chain" or
// "uuid:feature"; process-wide, user-interface thread only.
std::map<std::string, glm::vec3>& topShadingUpDirections();

} // namespace StepFaceSelection
