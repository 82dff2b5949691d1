#pragma once
// Logical closed holes of face selections: the holes (mesh uuid, hole
// number in its current records) that selected faces belong to, a selection
// without the faces of given holes, and all faces of one hole. Hole numbers
// hold only while the mesh's current records do, so identities are derived
// from selections whenever needed, never stored.

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// The holes of the selected faces of the main scene's STEP models, sorted
// in the LogicalClosedHoleId order, without repeats.
std::vector<LogicalClosedHoleId>
collectSelectedLogicalClosedHoleIds(const StepFaceSelectionMap& selection);

// A copy of the selection without the faces of the excluded holes. Entries
// of STEP models with current records come back sorted and without
// repeats, and are left out when no face remains; other entries, and the
// whole selection when nothing is excluded, come back as they were.
StepFaceSelectionMap
excludeLogicalClosedHolesFromSelectionMap(const StepFaceSelectionMap& selection,
                                          const std::vector<LogicalClosedHoleId>& excluded);

// The faces of hole `closedHoleId` in the mesh's current records as they
// stand (callers make them current), ascending; empty for null or ids
// below 1.
std::vector<int32_t> collectClosedHoleFaceIds(Mesh* mesh, int32_t closedHoleId);

} // namespace StepFaceSelection
