#pragma once
// Which closed holes a user can still choose from above: is a small one
// left, is there any hole for the guided hole page, and a stored face
// selection reduced to the whole unshaded holes it touches. The yes/no
// questions avoid the full shading analysis: a cached feature shading, or
// shading computed for the candidate faces alone and kept per mesh.

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// An unshaded closed hole of diameter d with d + 0.01 below 3.2, other than
// the excluded ones, under the objects (uuids).
bool hasTopViewSelectableSmallCircularHoleFromObjects(
    const std::vector<std::string>& objectIds,
    const std::vector<LogicalClosedHoleId>& excludedHoles);

// An unshaded closed hole (0.1 wide or more) under the objects, other than
// a blind one more than four times as wide as it is deep (a recess).
bool hasTopViewSelectableHoleFromObjects(const std::vector<std::string>& objectIds);

// Per model reached from the objects: all faces of each unshaded hole (0.1
// wide or more) that the selection touches; other faces and models drop.
StepFaceSelectionMap
filterTopViewSelectableHoleSelectionMap(const StepFaceSelectionMap& selection,
                                        const std::vector<std::string>& objectIds);

// Shading flags (one per current record, index face id - 1, 1 = shaded)
// for the given faces alone, reused from the process-wide cache while the
// faces and the frame's up direction stay. False, with `flags` empty and
// the cache untouched, when the shading cannot be computed.
bool computeTopShadedFlagsForFaces(Mesh* mesh, const std::vector<int32_t>& faceIds,
                                   std::vector<uint8_t>& flags);

} // namespace StepFaceSelection
