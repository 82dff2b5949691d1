#pragma once
// The part's shell as a cutter coming from above and from the sides meets
// it: of a list of face patches it keeps the up-facing ones reached from
// above that are not closed in at the sides and rise high enough, and the
// side walls that stand above the base; the underside goes. The outer rim
// of what is kept then gets vertical walls down to the lowest height of
// the input, so the slicer sees a closed outline at every level. The
// queries are brute force (every ray against every triangle). The
// classification lives in VisibleShellClassify, the walls in
// VisibleShellSkirt.

#include "cad/step/TriangleData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class VisibleShellBuilder
{
public:
    using PatchIterator = std::vector<TriangleData>::const_iterator;

    // Copies of the visible patches in input order, then one patch of wall
    // triangles when any wall was built. Pure: the input is not changed.
    static std::vector<TriangleData> Build(const std::vector<TriangleData>& patches);
    // Z of the patch's unit mean normal: of its normals, or else of its
    // triangles' area vectors; 1 when neither gives a direction.
    static float AverageNormalZ(const TriangleData& patch);
    // The nearest triangle of the patches in [first, last) the ray meets
    // (t > 1e-5; the first met wins a tie); `hit` is its patch's position in
    // the range, -1 when there is none.
    static bool CastRay(const glm::vec3& origin, const glm::vec3& direction, PatchIterator first,
                        PatchIterator last, int32_t& hit);
};
