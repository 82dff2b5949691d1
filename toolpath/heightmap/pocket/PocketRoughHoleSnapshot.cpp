// The hole analysis of a set of objects in one value: the openings, the
// classified holes, the face selections of blind holes per class, whether
// the small holes can be reached through faces and contours, and what the
// main roughing must leave to other operations.
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysis.h"

#include "toolpath/heightmap/pocket/PocketRoughFaceMaps.h"

#include "toolpath/heightmap/HeightMapServices.h"

#include <set>

namespace PocketRoughHoleAnalysis {

namespace {

void appendSelection(StepFaceSelectionMap& map, const std::string& key,
                     const std::vector<int32_t>& ids)
{
    std::vector<int>& into = map[key];
    into.insert(into.end(), ids.begin(), ids.end());
}

// The blind holes' selection faces under their STEP mesh.
StepFaceSelectionMap blindHoleSelection(const std::vector<PocketRoughHoleFeature>& holes)
{
    StepFaceSelectionMap map;
    for (const PocketRoughHoleFeature& hole : holes)
        if (hole.blind && !hole.objectId.empty() && !hole.selectionFaceIds.empty())
            appendSelection(map, hole.objectId, hole.selectionFaceIds);
    return map;
}

void addHoleFacesToExcludedSelections(PocketRoughHoleAnalysisSnapshot& snapshot,
                                      const PocketRoughHoleFeature& hole)
{
    if (!hole.objectId.empty() && !hole.selectionFaceIds.empty())
        appendSelection(snapshot.roughExcludedFaceSelection, hole.objectId, hole.selectionFaceIds);
    for (const auto& [key, ids] : hole.ownFaceSelection) {
        if (key.empty() || ids.empty())
            continue;
        appendSelection(snapshot.roughExcludedFaceSelection, key, ids);
        appendSelection(snapshot.roughExcludedOwnFaceSelection, key, ids);
    }
}

bool anyPositive(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
        if (id > 0)
            return true;
    return false;
}

} // namespace

LogicalHoleSet collectSchemeSelectedLogicalHoleIds()
{
    LogicalHoleSet holes;
    const HeightMapServices& services = HeightMapServices::get();
    const SchemeHoleItemSelections items = services.schemeHoleItemSelections();
    for (const std::vector<StepFaceSelectionMap>* list : {&items.threadItems, &items.drillItems})
        for (const StepFaceSelectionMap& selection : *list)
            for (const StepFaceSelection::LogicalClosedHoleId& id :
                 services.collectSelectedLogicalClosedHoleIds(selection))
                if (!id.meshUuid.empty() && id.closedHoleId > 0)
                    holes.insert(id);
    return holes;
}

PocketRoughHoleAnalysisSnapshot
buildPocketRoughHoleAnalysisSnapshot(const std::vector<Mesh*>& meshes, bool createContourMeshes)
{
    PocketRoughHoleAnalysisSnapshot snapshot;
    snapshot.throughContourFeatures =
        generatePocketRoughThroughContourFeatures(meshes, createContourMeshes, nullptr);
    snapshot.holeFeatureSets =
        buildPocketRoughHoleFeatureSets(meshes, snapshot.throughContourFeatures);
    const PocketRoughHoleFeatureSets& sets = snapshot.holeFeatureSets;

    // Every small through hole needs its opening among the contours.
    std::size_t throughSmallHoles = 0;
    for (const PocketRoughHoleFeature& hole : sets.smallHoles)
        if (!hole.blind)
            ++throughSmallHoles;
    std::set<uint64_t> validIndices;
    for (uint64_t index : sets.smallHoleContourIndices)
        if (index < snapshot.throughContourFeatures.size()) {
            const PocketRoughThroughContourFeature& f = snapshot.throughContourFeatures[index];
            if (!f.objectId.empty() && f.contourIndex >= 0)
                validIndices.insert(index);
        }
    if (validIndices.size() != throughSmallHoles) {
        snapshot.smallHoleContoursComplete = false;
        const auto m = static_cast<int64_t>(validIndices.size());
        const auto n = static_cast<int64_t>(throughSmallHoles);
        snapshot.smallHoleContourMismatchCount = static_cast<int32_t>(m > n ? m - n : n - m);
    }

    snapshot.allHoleFaceSelection = blindHoleSelection(sets.allHoles);
    snapshot.largeHoleFaceSelection = blindHoleSelection(sets.largeHoles);
    for (const PocketRoughHoleFeature& hole : sets.smallHoles) {
        if (!hole.blind)
            continue;
        if (hole.objectId.empty() || !anyPositive(hole.selectionFaceIds)) {
            snapshot.smallHoleFacesComplete = false;
            ++snapshot.smallHolesWithoutFacesCount;
            continue;
        }
        appendSelection(snapshot.smallHoleFaceSelection, hole.objectId, hole.selectionFaceIds);
    }

    for (const auto& [key, ids] : sets.tinyFeatureFaceSelection)
        if (!key.empty() && !ids.empty())
            appendSelection(snapshot.roughExcludedFaceSelection, key, ids);
    for (const auto& [key, ids] : sets.tinyFeatureOwnFaceSelection)
        if (!key.empty() && !ids.empty())
            appendSelection(snapshot.roughExcludedOwnFaceSelection, key, ids);
    for (const PocketRoughHoleFeature& hole : sets.claimedHoles)
        addHoleFacesToExcludedSelections(snapshot, hole);
    for (const PocketRoughHoleFeature& hole : sets.allHoles)
        if (hole.skipped)
            addHoleFacesToExcludedSelections(snapshot, hole);
    for (const PocketRoughHoleFeature& hole : sets.smallHoles)
        addHoleFacesToExcludedSelections(snapshot, hole);

    using PocketRoughFaceMaps::normalizeFaceSelectionMap;
    normalizeFaceSelectionMap(snapshot.allHoleFaceSelection);
    normalizeFaceSelectionMap(snapshot.largeHoleFaceSelection);
    normalizeFaceSelectionMap(snapshot.smallHoleFaceSelection);
    normalizeFaceSelectionMap(snapshot.roughExcludedFaceSelection);
    normalizeFaceSelectionMap(snapshot.roughExcludedOwnFaceSelection);
    return snapshot;
}

} // namespace PocketRoughHoleAnalysis
