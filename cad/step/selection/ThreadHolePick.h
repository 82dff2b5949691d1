#pragma once
// A pick in a thread-hole choose session stands for its whole closed hole
// and, by the session's options, the other unshaded holes of the mesh of
// the same diameter, depth or both (or every hole).

#include "cad/step/StepFaceCache.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// Grows the mesh's picked face into the faces of its hole and the matching
// holes (added to the selection, which ends ascending without repeats);
// withdraws the pick when the picked face is in no usable hole, shading is
// unavailable or nothing matches. Nothing when the records cannot be made
// current or no face is picked.
void stepFaceThreadHoleSelection(Mesh* mesh);

// Whether hole record `candidate` matches the picked one under the
// session's options: within 0.1 in diameter and/or depth, any hole, or
// (with `sameHoleWhenNoOption`) the picked hole itself.
bool matchesThreadHoleChooseOptions(const StepFaceRecord& candidate, const StepFaceRecord& picked,
                                    bool sameHoleWhenNoOption);

// Appends, in record order, the ids (1 and more) of the records carrying
// hole number `closedHoleId`; nothing for numbers below 1.
void appendClosedHoleFaceIds(const std::vector<StepFaceRecord>& records, int32_t closedHoleId,
                             std::vector<int32_t>& out);

} // namespace StepFaceSelection
