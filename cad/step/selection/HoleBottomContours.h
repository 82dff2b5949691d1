#pragma once
// The outline of each selected closed hole at its bottom height, as the
// user sees it: the display vertices of the hole's faces at its lowest
// height in the active frame, merged on a 0.0001 grid and ordered
// counter-clockwise around their centroid.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace StepFaceSelection {

struct ClosedHoleBottomContour
{
    std::string meshUuid;
    int32_t closedHoleId = -1;
    bool blind = false;   // false: a through hole
    double bottomZ = 0.0; // the lowest axial height of the hole's faces
    // At least three corners (x, y in the frame, z = bottomZ), counter-
    // clockwise; the polygon closes from the last to the first.
    std::vector<std::array<float, 3>> points;
};

// One outline per hole the selection touches, in the order the holes are
// first reached (entries in key order, faces in stored order). Holes whose
// outline has fewer than three corners or no area are left out.
std::vector<ClosedHoleBottomContour>
collectSelectedClosedHoleBottomContours(const StepFaceSelectionMap& selection);

} // namespace StepFaceSelection
