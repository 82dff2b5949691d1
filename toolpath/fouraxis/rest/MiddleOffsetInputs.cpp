/*
 * Walks all contour pieces once, collecting pointers to them together with the largest surface
 * radius and the highest Z.
 */
#include "toolpath/fouraxis/rest/MiddleOffsetInputs.h"

#include <algorithm>
#include <cmath>

namespace Path4d {

MiddleOffsetInputs GatherMiddleOffsetInputs(const std::vector<RoughingLayer>& layers)
{
    MiddleOffsetInputs inputs;
    bool any = false;
    for (const RoughingLayer& layer : layers)
        for (const auto& contour : layer.Contours)
            for (const AtomicSegment& piece : contour) {
                inputs.AllSegments.push_back(&piece);
                const float radius = std::sqrt(piece.SurfacePoint.x * piece.SurfacePoint.x +
                                               piece.SurfacePoint.y * piece.SurfacePoint.y);
                inputs.StockRadius = std::max(inputs.StockRadius, radius);
                // The first piece sets TopZ outright; a maximum against the initial 0 would be
                // wrong for a part lying entirely below Z = 0.
                inputs.TopZ = any ? std::max(inputs.TopZ, piece.BoundsMax.z) : piece.BoundsMax.z;
                any = true;
            }
    return inputs;
}

} // namespace Path4d
