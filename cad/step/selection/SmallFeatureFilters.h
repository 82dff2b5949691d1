#pragma once
// Pruning a face list of one STEP model mesh before it becomes a pocket
// selection: pocket floors narrower than the cutter, and horizontal planes
// at the foot of holes narrower than a limit. Both edit the list in place
// and keep the order of what stays.

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// Drops the faces of enclosed floors (up- or down-facing) whose smaller
// extent plus `margin` (0 when negative or not finite) is below `minSize`;
// nothing unless `minSize` is finite and above 0.01.
void filterSmallEnclosedHorizontalPlaneGroupsBy2DBounds(Mesh* mesh, std::vector<int32_t>& faceIds,
                                                        double minSize, double margin);

// Drops the horizontal planes for which isSmallBlindHoleBottomPlane holds.
void filterSmallBlindHoleBottomHorizontalPlanes(Mesh* mesh, std::vector<int32_t>& faceIds,
                                                double maxHoleDiameter);

// Whether face `faceId` is a horizontal plane bordering a hole wall that
// starts within 0.15 of its height and whose diameter is below the limit
// (blind or not).
bool isSmallBlindHoleBottomPlane(Mesh* mesh, double maxHoleDiameter, int32_t faceId);

} // namespace StepFaceSelection
