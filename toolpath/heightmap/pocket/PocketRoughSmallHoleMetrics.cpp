// What a small-hole cutter must fit: the smallest small-hole size less a
// thousandth, and how deep the small holes reach (their depth or the
// length of their vertical walls, whichever is larger).
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "toolpath/heightmap/pocket/PocketRoughFaceMaps.h"
#include "toolpath/heightmap/pocket/PocketRoughMetrics.h"

#include "toolpath/heightmap/HeightMapServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PocketRoughMetrics {

StepFaceSelection::StepVerticalFaceFilterOptions verticalWallOptions()
{
    StepFaceSelection::StepVerticalFaceFilterOptions options;
    options.includeOtherSurfaces = true;
    options.filterConcaveByDiameter = false;
    return options;
}

// Takes the walls by value because normalising changes the map. A depth of 5 with walls 8.2 high
// gives 8.2; a NaN depth without walls gives 0, which the caller reads as no depth.
double machiningDepth(double depth, StepFaceSelectionMap walls)
{
    double result = std::isfinite(depth) ? std::max(depth, 0.0) : 0.0;
    PocketRoughFaceMaps::normalizeFaceSelectionMap(walls);
    if (walls.empty())
        return result;
    const StepFaceSelection::VerticalToolMetric metric =
        HeightMapServices::get().maxVerticalToolMetric(walls, verticalWallOptions());
    if (metric.found && std::isfinite(metric.maxHeight) && metric.maxHeight > 0.0)
        result = std::max(result, metric.maxHeight);
    return result;
}

PocketRoughSmallHoleToolRequirement
smallHoleRequirementFromSnapshot(const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    PocketRoughSmallHoleToolRequirement r;
    const PocketRoughHoleFeatureSets& sets = snapshot.holeFeatureSets;
    r.analyzed = true;
    r.holeSetsConsistent = sets.setsConsistent;
    r.smallHoleFacesComplete = snapshot.smallHoleFacesComplete;
    r.smallHoleContoursComplete = snapshot.smallHoleContoursComplete;
    r.hasSmallHoles = !sets.smallHoles.empty();
    // With nothing to cut, a depth of 0 counts as valid, while fitMetric keeps its defaults and
    // stays invalid with no reason given.
    if (!r.hasSmallHoles) {
        r.machiningDepthValid = true;
        return r;
    }
    r.fitMetric = PocketRoughBuilder::buildSmallHoleFitMetric(snapshot, SmallestHoleSize);
    // One hole without a usable depth makes the whole figure invalid, though the largest depth
    // found is still reported: depths 4, 0 and 6 give machiningDepth 6 with machiningDepthValid
    // false.
    bool allDeep = true;
    for (const PocketRoughHoleFeature& hole : sets.smallHoles) {
        const double depth = machiningDepth(hole.depth, hole.ownFaceSelection);
        if (std::isfinite(depth) && depth > 0.0)
            r.machiningDepth = std::max(r.machiningDepth, depth);
        else
            allDeep = false;
    }
    r.minimumHoleSize = r.fitMetric.valid ? r.fitMetric.minimumFitDiameter : 0.0;
    r.machiningDepthValid = allDeep && std::isfinite(r.machiningDepth) && r.machiningDepth > 0.0;
    return r;
}

} // namespace PocketRoughMetrics

// On failure valid stays false and reason says why; callers must test valid before using the
// diameters.
PocketRoughSmallHoleFitMetric
PocketRoughBuilder::buildSmallHoleFitMetric(const PocketRoughHoleAnalysisSnapshot& snapshot,
                                            PocketRoughSmallHoleFitMetricMode mode)
{
    PocketRoughSmallHoleFitMetric metric;
    metric.mode = mode;
    if (mode != SmallestHoleSize) {
        metric.reason = "NotImplemented";
        return metric;
    }
    const std::vector<PocketRoughHoleFeature>& holes = snapshot.holeFeatureSets.smallHoles;
    if (holes.empty()) {
        metric.reason = "NoSmallHoleFeature";
        return metric;
    }
    double smallest = std::numeric_limits<double>::infinity();
    for (const PocketRoughHoleFeature& hole : holes) {
        // A featureKind of 0 is measured by its circle diameter, any other kind by its contour
        // width. A size that is not finite or not positive is passed over and does not fail the
        // metric.
        const double size = hole.featureKind != 0 ? hole.contourWidth : hole.circleDiameter;
        if (std::isfinite(size) && size > 0.0)
            smallest = std::min(smallest, size);
    }
    // Still infinite when no hole had a usable size.
    if (!std::isfinite(smallest) || smallest <= 0.0) {
        metric.reason = "InvalidMinimumFitDiameter";
        return metric;
    }
    metric.minimumFitDiameter = smallest;
    // Sizes 6.0 and 4.2 give a fit of 4.2 and a recommendation of 4.199. A smallest size of 0.0005
    // would recommend a negative diameter, so the metric is invalid, yet minimumFitDiameter keeps
    // its 0.0005.
    metric.recommendedDiameter = smallest - 0.001;
    metric.valid = std::isfinite(metric.recommendedDiameter) && metric.recommendedDiameter > 0.0;
    if (!metric.valid)
        metric.reason = "NoPositiveRecommendedDiameter";
    return metric;
}
