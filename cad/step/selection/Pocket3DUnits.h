#pragma once
// A 3D pocket's chosen STEP faces cut into processing units: one per
// edge-connected group of one orientation class, with the height range it
// spans in the active coordinate system; and the two summaries the guided
// schemes and the pocket-roughing analysis read (unit count, depth metric).

#include "cad/step/selection/StepFaceProcessingUnit.h"
#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// The measurement of one face group.
struct Pocket3DFaceGroupExtent
{
    bool hasZRange = false; // a finite, ordered range was found
    double zMin = 0.0;
    double zMax = 0.0;
    // The group's faces extended to whole curved surfaces; ascending, only
    // with hasZRange.
    std::vector<int32_t> featureFaceIds;
};

struct Pocket3DProcessingDepthMetric
{
    bool hasSelection = false; // some STEP model has a positive face id
    bool valid = false;        // every unit measured, overall range ordered
    int32_t unitCount = 0;
    int32_t measuredUnitCount = 0;
    double maxUnitDepth = 0.0; // deepest measured unit
    double minZ = 0.0;         // only when valid
    double maxZ = 0.0;         // only when valid
};

// The group's Z range from the display triangles whose three vertices all
// carry faces of the group (extended through neighbours on the same
// cylinder, sphere, cone or torus), in the active frame.
Pocket3DFaceGroupExtent measurePocket3DFaceGroup(Mesh* mesh, const std::vector<int32_t>& faceIds);

// Units of each distinct mesh in order: a whole-object unit for a mesh that
// is no STEP model or has no committed faces; else one unit per face, or
// with `groupConnectedFaces` one measured unit per connected group.
std::vector<StepFaceProcessingUnit> buildPocket3DProcessingUnits(const std::vector<Mesh*>& meshes,
                                                                 bool groupConnectedFaces);

// The number of units the map's faces form on the main scene's STEP models
// (at least one per model with faces).
int32_t countPocket3DProcessingUnits(const StepFaceSelectionMap& selection);

Pocket3DProcessingDepthMetric
getPocket3DProcessingDepthMetricFromFaceSelection(const StepFaceSelectionMap& selection);

} // namespace StepFaceSelection
