#pragma once
// Measures of the logical closed holes a face selection touches: the
// smallest diameter for the drill card, and the combinations of diameter,
// depth and type with their hole counts for the thread card. Radii are
// stored in model units; the diameter in the active frame is the smallest
// width of the image of the hole's circle, so an uneven scale counts too.

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceSelectionMap.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

namespace StepFaceSelection {

struct ClosedHoleCombination
{
    double diameter = 0.0; // in the active frame
    double depth = 0.0;
    bool blind = false; // false: a through hole
    int32_t count = 0;  // distinct selected holes, 1 or more
};

// The diameter in the frame of a circle of `radius` about the axis of the
// model-coordinate record `source`; true when it is above 0.01 and finite.
// `diameter` is 0 on an early failure, else written even when too small.
bool closedHoleDiameterInFrame(const glm::mat4& modelToFrame, const StepFaceRecord& source,
                               double& diameter, double radius);

// The smallest diameter of the selected holes in model units, without any
// frame scaling; false and 0 when no hole is selected.
bool getMinSelectedClosedHoleDiameter(const StepFaceSelectionMap& selection, double& minDiameter);

// The selected holes grouped by diameter and depth (each within 1e-4) and
// type, sorted by diameter, depth, then blind before through.
std::vector<ClosedHoleCombination>
getSelectedClosedHoleCombinations(const StepFaceSelectionMap& selection);

} // namespace StepFaceSelection
