// The figures the tool recommender reads for a roughing item's objects,
// whether they hold a small hole nobody else machines, and the plain
// analysis entry points.
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "toolpath/heightmap/pocket/PocketRoughFaceMaps.h"
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysis.h"
#include "toolpath/heightmap/pocket/PocketRoughMetrics.h"
#include "toolpath/heightmap/pocket/PocketRoughObjects.h"

#include "scene/Mesh.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

// The least span, inclusive, at which an enclosed floor counts as a hole in
// hasUnselectedSmallHoleFromObjects.
constexpr double kLeastFloor = 0.1;

// The through contour the hole stands for, when it is an opening.
StepFaceSelectionMap openingWalls(const PocketRoughHoleFeature& hole,
                                  const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    // Only a hole that is not blind and has featureKind 1 is matched to a contour, by comparing
    // its featureId with contourIndex within the same root object. Anything else gets an empty
    // map, which the caller passes on as having no walls.
    if (hole.blind || hole.featureKind != 1 || hole.rootObjectId.empty() || hole.featureId < 0)
        return {};
    for (const PocketRoughThroughContourFeature& f : snapshot.throughContourFeatures) {
        if (f.objectId != hole.rootObjectId || f.contourIndex != hole.featureId)
            continue;
        return PocketRoughHoleAnalysis::boundaryWallFaces(f.objectId, f.points);
    }
    return {};
}

// Reduces the large holes to their smallest size and greatest machining depth. An unusable value
// clears the matching validity flag but does not stop the scan: sizes 12, NaN and 8 give a minimum
// of 8 with largeHoleSizeValid false.
void fillLargeHoleFigures(PocketRoughToolRecommendationBuildResult& r,
                          const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    const std::vector<PocketRoughHoleFeature>& holes = snapshot.holeFeatureSets.largeHoles;
    r.hasLargeHoles = !holes.empty();
    // Having no large holes is a valid answer, so both flags are set to true; otherwise it would
    // look like a failed measurement.
    if (holes.empty()) {
        r.largeHoleSizeValid = true;
        r.largeHoleDepthValid = true;
        return;
    }
    // Infinity stands for no usable size so far. If it is still there after the loop, the reported
    // size becomes 0 and is marked invalid.
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = 0.0;
    bool sizesValid = true;
    bool depthsValid = true;
    for (const PocketRoughHoleFeature& hole : holes) {
        if (std::isfinite(hole.classSize) && hole.classSize > 0.0)
            minimum = std::min(minimum, hole.classSize);
        else
            sizesValid = false;
        // The hole's own faces take precedence; the walls around its through contour are looked up
        // only when it has none. Both can be empty, and the depth is then worked out from an empty
        // map.
        StepFaceSelectionMap walls = hole.ownFaceSelection;
        if (walls.empty())
            walls = openingWalls(hole, snapshot);
        const double depth = PocketRoughMetrics::machiningDepth(hole.depth, std::move(walls));
        if (std::isfinite(depth) && depth > 0.0)
            maximum = std::max(maximum, depth);
        else
            depthsValid = false;
    }
    r.minimumLargeHoleSize = std::isfinite(minimum) ? minimum : 0.0;
    r.largeHoleSizeValid = sizesValid && r.minimumLargeHoleSize > 0.0;
    // The maximum starts at 0 and rises only with finite positive depths, so a value above 0
    // proves that at least one hole had a usable depth.
    r.largeHoleDepthValid = depthsValid && std::isfinite(maximum) && maximum > 0.0;
    r.largeHoleMachiningDepth = maximum;
}

// The visible root objects of the meshes with an id, each once, in order
// of first appearance.
std::vector<std::string> shownRootIds(const std::vector<Mesh*>& meshes)
{
    std::vector<std::string> ids;
    std::unordered_set<const Mesh*> seen;
    for (Mesh* mesh : meshes) {
        Mesh* root = PocketRoughObjects::rootObjectOf(mesh);
        // The insertion comes last in the condition, so a root is recorded as seen only once it
        // has passed the other tests.
        if (root == nullptr || !root->visibility() || root->uuid.empty() ||
            !seen.insert(root).second)
            continue;
        ids.push_back(root->uuid);
    }
    return ids;
}

} // namespace

PocketRoughHoleAnalysisSnapshot PocketRoughBuilder::analyze(const std::vector<Mesh*>& meshes,
                                                            bool createContourMeshes, bool)
{
    return PocketRoughHoleAnalysis::buildPocketRoughHoleAnalysisSnapshot(meshes,
                                                                         createContourMeshes);
}

// The analyzed flag stays at its default when no id resolves to a mesh, which tells the caller
// that the other fields were never filled. The small hole requirement is worked out only on
// request; the excluded faces are always copied.
PocketRoughBuildResult PocketRoughBuilder::build(const std::vector<std::string>& objectIds,
                                                 bool withRequirement, bool)
{
    PocketRoughBuildResult result;
    const std::vector<Mesh*> meshes = PocketRoughObjects::resolveObjectMeshes(objectIds);
    if (meshes.empty())
        return result;
    const PocketRoughHoleAnalysisSnapshot snapshot =
        PocketRoughHoleAnalysis::buildPocketRoughHoleAnalysisSnapshot(meshes, false);
    result.analyzed = true;
    result.roughExcludedOwnFaceSelection = snapshot.roughExcludedOwnFaceSelection;
    if (withRequirement)
        result.smallHoleRequirement =
            PocketRoughMetrics::smallHoleRequirementFromSnapshot(snapshot);
    return result;
}

// Runs the whole build and keeps only the requirement, so ids that resolve to nothing give a
// default requirement without any sign of failure.
PocketRoughSmallHoleToolRequirement
PocketRoughBuilder::buildSmallHoleToolRequirement(const std::vector<std::string>& objectIds, bool)
{
    return build(objectIds, true, false).smallHoleRequirement;
}

// Answers in up to three steps and stops at the first yes: a selectable small circular hole
// outside the claimed ones, then an enclosed floor of small span, then the full analysis. Objects
// without a visible root that has an id give no.
bool PocketRoughBuilder::hasUnselectedSmallHoleFromObjects(
    const std::vector<std::string>& objectIds, bool)
{
    const std::vector<Mesh*> meshes = PocketRoughObjects::resolveObjectMeshes(objectIds);
    if (meshes.empty())
        return false;
    const std::vector<std::string> rootIds = shownRootIds(meshes);
    if (rootIds.empty())
        return false;
    const PocketRoughHoleAnalysis::LogicalHoleSet claimed =
        PocketRoughHoleAnalysis::collectSchemeSelectedLogicalHoleIds();
    const HeightMapServices& services = HeightMapServices::get();
    // The two direct questions first: either yes spares the whole analysis.
    if (services.hasSelectableSmallCircularHole(rootIds, {claimed.begin(), claimed.end()}))
        return true;
    // Bottoms of blind holes are passed over here. The span must be finite, at least 0.1 and small
    // by isSmallHoleSize, so a floor of span 0.05 is ignored while one of exactly 0.1 goes on to
    // the size test.
    for (const StepFaceSelection::EnclosedHorizontalPlaneFeature& floor :
         services.collectEnclosedHorizontalPlaneFeatures(rootIds, true))
        if (!floor.isBlindHoleBottom && std::isfinite(floor.minSpan) &&
            floor.minSpan >= kLeastFloor && PocketRoughHoleAnalysis::isSmallHoleSize(floor.minSpan))
            return true;
    // Reached only after both direct questions said no; a single small hole in the full analysis
    // is enough for a yes.
    return !PocketRoughHoleAnalysis::buildPocketRoughHoleAnalysisSnapshot(meshes, false)
                .holeFeatureSets.smallHoles.empty();
}

// The order matters: the rough faces come first, because the wall anchors and the processing depth
// are both derived from them. The hole figures then come from the same snapshot, so all the
// numbers describe one state of the objects.
PocketRoughToolRecommendationBuildResult
PocketRoughBuilder::buildToolRecommendationMetrics(const std::vector<std::string>& objectIds, bool)
{
    PocketRoughToolRecommendationBuildResult r;
    if (objectIds.empty())
        return r;
    const std::vector<Mesh*> meshes = PocketRoughObjects::resolveObjectMeshes(objectIds);
    if (meshes.empty())
        return r;
    const PocketRoughHoleAnalysisSnapshot snapshot =
        PocketRoughHoleAnalysis::buildPocketRoughHoleAnalysisSnapshot(meshes, false);
    r.analyzed = true;
    r.holeSetsConsistent = snapshot.holeFeatureSets.setsConsistent;
    r.roughExcludedOwnFaceSelection = snapshot.roughExcludedOwnFaceSelection;

    const HeightMapServices& services = HeightMapServices::get();
    // Each kind is collected on its own, because the adjustment against the snapshot takes the
    // kind as an argument; the three results are then merged into one selection.
    for (const StepFaceSelection::Pocket3DAutoFaceSelectionKind kind :
         {StepFaceSelection::HorizontalPlanes, StepFaceSelection::CurvedFaces,
          StepFaceSelection::SlopedPlanes})
        PocketRoughFaceMaps::mergeFaceSelectionMap(
            r.roughFaceSelection,
            buildAdjustedAutomaticRoughFaceSelection(
                services.collectPocket3DAutoFaceSelection(objectIds, kind, true), kind, snapshot));

    // Starts as a copy, so removing bore floors below leaves roughFaceSelection whole, and the
    // processing depth is still measured over the full selection.
    r.wallAnchorFaceSelection = r.roughFaceSelection;
    for (const PocketRoughHoleFeature& hole : snapshot.holeFeatureSets.largeHoles) {
        // Only a blind round hole has a floor of its own down a bore; the
        // face a hole opens in stays an anchor, and so does a blind
        // pocket's floor, which the roughing clears from above.
        const auto faces = r.wallAnchorFaceSelection.find(hole.objectId);
        if (!hole.blind || hole.featureKind != 0 || faces == r.wallAnchorFaceSelection.end())
            continue;
        std::vector<int32_t>& ids = faces->second;
        // Only the listed faces go; an object whose list runs empty keeps its entry in the map.
        for (const int32_t face : hole.selectionFaceIds)
            ids.erase(std::remove(ids.begin(), ids.end(), face), ids.end());
    }

    const StepFaceSelection::Pocket3DProcessingDepthMetric depth =
        services.processingDepthMetric(r.roughFaceSelection);
    r.processingDepthMetric.processingFacesFound = depth.hasSelection;
    r.processingDepthMetric.depthRangeFound = depth.valid;
    r.processingDepthMetric.maxDepth = depth.maxUnitDepth;
    r.processingDepthMetric.minZ = depth.minZ;
    r.processingDepthMetric.maxZ = depth.maxZ;

    fillLargeHoleFigures(r, snapshot);

    r.smallHoleRequirement = PocketRoughMetrics::smallHoleRequirementFromSnapshot(snapshot);
    const PocketRoughSmallHoleToolRequirement& small = r.smallHoleRequirement;
    r.hasSmallHoles = small.hasSmallHoles;
    // As with the large holes, having none counts as valid. With small holes present, a minimum
    // size of 0, infinity or NaN makes the flag false.
    r.smallHoleSizeValid = !small.hasSmallHoles ||
                           (std::isfinite(small.minimumHoleSize) && small.minimumHoleSize > 0.0);
    r.smallHoleDepthValid = small.machiningDepthValid;
    r.minimumSmallHoleSize = small.minimumHoleSize;
    r.smallHoleMachiningDepth = small.machiningDepth;
    return r;
}
