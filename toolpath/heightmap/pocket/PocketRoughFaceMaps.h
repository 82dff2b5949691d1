#pragma once
// The face-selection map operations the pocket-roughing analyses share. A
// usable entry has a key and at least one id.

#include "cad/step/selection/StepFaceSelectionMap.h"

namespace PocketRoughFaceMaps {

// Ids above 0 only, each list ascending without repeats; entries with an
// empty key or list erased.
void normalizeFaceSelectionMap(StepFaceSelectionMap& map);
// Adds the usable entries of `source` (every id, sorted and merged per key).
void mergeFaceSelectionMap(StepFaceSelectionMap& target, const StepFaceSelectionMap& source);
// Takes out of `target` the ids that `excluded` lists under the same key
// (each excluded list ascending) and erases the entries left empty. Does
// nothing when either map is empty.
void removeFaceSelection(StepFaceSelectionMap& target, const StepFaceSelectionMap& excluded);

} // namespace PocketRoughFaceMaps
