#pragma once
// Which face patches are visible from above and from the sides, and the
// per-patch measures the skirt walls use too.

#include "cad/step/TriangleData.h"

#include <vector>

namespace VisibleShellClassify {

// Lowest and highest Z of a patch's vertices (0 and 0 without vertices)
// and its facing.
struct PatchMeasure
{
    float lo = 0.0f;
    float hi = 0.0f;
    float nz = 1.0f;
};
std::vector<PatchMeasure> measure(const std::vector<TriangleData>& patches);

// F: the lowest vertex Z of the input, every patch counted (0 for an input
// without vertices).
float floorHeight(const std::vector<TriangleData>& patches);

// One flag per patch.
std::vector<bool> visibleFlags(const std::vector<TriangleData>& patches,
                               const std::vector<PatchMeasure>& measures);

} // namespace VisibleShellClassify
