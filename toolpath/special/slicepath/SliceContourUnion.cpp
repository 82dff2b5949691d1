/*
 * Grows each external contour by the radius on its own and collects the results at the height of
 * the first contour's first point.
 */
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "toolpath/special/slicepath/SliceContourCorrection.h"
#include "toolpath/special/slicepath/SliceContourOps.h"

std::vector<struct Contour>
SlicePathGenerator::unionSliceContours(const std::vector<struct Contour>& contours,
                                       float radius) const
{
    std::vector<struct Contour> grown;
    if (contours.empty() || contours.front().points.empty())
        return grown;
    const float z = contours.front().points.front().z;
    for (const struct Contour& contour : contours) {
        if (!contour.external)
            continue;
        // Offsetting one contour can yield several paths or none; each path takes over the flags
        // of its source contour.
        for (const Clipper2Lib::PathD& path :
             slicepath::offsetSimplified(slicepath::contourPath(contour), radius))
            grown.push_back(pathToContour(path, z, contour.external, contour.clockwise));
    }
    return grown;
}
