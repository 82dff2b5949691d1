// The line meshes of the openings of large and small through holes, made
// for the contour operations that machine them, from an analysis kept
// since the scheme conversion or a fresh one.
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysis.h"
#include "toolpath/heightmap/pocket/PocketRoughObjects.h"
#include "toolpath/heightmap/pocket/PocketRoughPreparedAnalyses.h"

#include "scene/Mesh.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

namespace {

using ContourIndexMap = std::map<std::string, std::vector<int>>;

// Brings a map into one canonical form: negative indices dropped, each list ascending without
// repeats, and entries with an empty id or no index left removed. For example {"a": [3, -1, 3, 0],
// "": [2]} becomes {"a": [0, 3]}. After it runs, an empty map means that nothing is selected,
// which buildPreparedThroughContours relies on.
void normalizeContourIndexMap(ContourIndexMap& map)
{
    for (auto it = map.begin(); it != map.end();) {
        std::vector<int>& ids = it->second;
        ids.erase(std::remove_if(ids.begin(), ids.end(), [](int i) { return i < 0; }), ids.end());
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // Erasing invalidates the iterator, so the loop continues from the one erase returns; that
        // is why the loop header has no increment.
        it = it->first.empty() || ids.empty() ? map.erase(it) : std::next(it);
    }
}

// The incoming indices are positions in snapshot.throughContourFeatures, while the target holds
// each feature's own contourIndex under its object. If position 5 holds a feature of object "a"
// with contourIndex 2, then 2 is added under "a". Positions past the end are skipped, and the
// whole target is normalized at the end, including what it held before.
void collectContourIndicesByObject(const PocketRoughHoleAnalysisSnapshot& snapshot,
                                   const std::vector<uint64_t>& indices, ContourIndexMap& target)
{
    for (uint64_t index : indices) {
        if (index >= snapshot.throughContourFeatures.size())
            continue;
        const PocketRoughThroughContourFeature& f = snapshot.throughContourFeatures[index];
        if (f.objectId.empty() || f.contourIndex < 0)
            continue;
        target[f.objectId].push_back(f.contourIndex);
    }
    normalizeContourIndexMap(target);
}

// The shown root objects' ids, ascending, without repeats.
std::vector<std::string> collectVisibleRootObjectIds(const std::vector<Mesh*>& meshes)
{
    std::vector<std::string> ids;
    // Several meshes can share a root, so roots are told apart by pointer here; the unique after
    // the sort then removes equal ids of different roots. Sorting makes the list independent of
    // mesh order, so it can serve as a lookup key for the kept analyses.
    std::unordered_set<const Mesh*> seen;
    for (Mesh* mesh : meshes) {
        Mesh* root = PocketRoughObjects::rootObjectOf(mesh);
        if (root != nullptr && root->visibility() && !root->uuid.empty() &&
            seen.insert(root).second)
            ids.push_back(root->uuid);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Reduces a snapshot to what a later contour build needs: two flags and the contour indices of
// each object. No mesh pointer is kept, so the contour meshes have to be generated anew from these
// indices.
PreparedThroughContourAnalysis preparedOf(const PocketRoughHoleAnalysisSnapshot& snapshot,
                                          std::string inputKey)
{
    PreparedThroughContourAnalysis prepared;
    prepared.holeSetsConsistent = snapshot.holeFeatureSets.setsConsistent;
    prepared.smallHoleContoursComplete = snapshot.smallHoleContoursComplete;
    collectContourIndicesByObject(snapshot, snapshot.holeFeatureSets.largeHoleContourIndices,
                                  prepared.largeHoleContours);
    collectContourIndicesByObject(snapshot, snapshot.holeFeatureSets.smallHoleContourIndices,
                                  prepared.smallHoleContours);
    prepared.inputKey = std::move(inputKey);
    return prepared;
}

// Flattens the map into (object id, contour index) pairs, so that a generated feature can be
// looked up by its own two fields.
std::set<std::pair<std::string, int>> keysOf(const ContourIndexMap& map)
{
    std::set<std::pair<std::string, int>> keys;
    for (const auto& [id, indices] : map)
        for (int index : indices)
            keys.insert({id, index});
    return keys;
}

} // namespace

// The one instance is created on the first call and shared by all callers, so what one operation
// prepares is found by the next.
PreparedThroughContourAnalyses& PreparedThroughContourAnalyses::instance()
{
    static PreparedThroughContourAnalyses analyses;
    return analyses;
}

// A hit needs the same root ids and an equal, non-empty input key; an entry kept under an empty
// key is therefore never returned. The pointer leads into the container, so it must not be used
// after that entry is overwritten or the store is cleared.
const PreparedThroughContourAnalysis*
PreparedThroughContourAnalyses::find(const RootIds& roots, const std::string& inputKey) const
{
    const auto at = entries.find(roots);
    if (at == entries.end() || inputKey.empty() || at->second.inputKey != inputKey)
        return nullptr;
    return &at->second;
}

// Replaces what was kept for the same roots, so there is at most one analysis for a set of roots.
// Entries with an outdated input key stay until they are overwritten or cleared.
void PreparedThroughContourAnalyses::store(const RootIds& roots,
                                           PreparedThroughContourAnalysis analysis)
{
    entries[roots] = std::move(analysis);
}

void PreparedThroughContourAnalyses::clear()
{
    entries.clear();
}

void PocketRoughBuilder::clearPreparedThroughContourAnalyses()
{
    PreparedThroughContourAnalyses::instance().clear();
}

// Keeps an analysis already at hand for buildPreparedThroughContours. Both functions derive the
// root ids and the input key in the same way, and that has to stay so, or the lookup there misses.
// The snapshot must come from these same meshes, since nothing here checks it.
void PocketRoughBuilder::prepareThroughContourAnalysis(
    const std::vector<Mesh*>& meshes, const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    const std::vector<std::string> roots = collectVisibleRootObjectIds(meshes);
    if (roots.empty())
        return;
    PreparedThroughContourAnalyses::instance().store(
        roots, preparedOf(snapshot, smallHoleRequirementInputKey(roots)));
}

// Analyses without making contour meshes, keeps the reduced result for later contour builds and
// returns the full snapshot to the caller. The unnamed flag has no effect.
PocketRoughHoleAnalysisSnapshot
PocketRoughBuilder::analyzeAndPrepareThroughContours(const std::vector<std::string>& objectIds,
                                                     bool)
{
    const std::vector<Mesh*> meshes = PocketRoughObjects::resolveObjectMeshes(objectIds);
    PocketRoughHoleAnalysisSnapshot snapshot =
        PocketRoughHoleAnalysis::buildPocketRoughHoleAnalysisSnapshot(meshes, false);
    prepareThroughContourAnalysis(meshes, snapshot);
    return snapshot;
}

// Turns the kept contour indices back into meshes in three steps: find or make the analysis, merge
// the requested classes into one selection, then generate that selection and sort the meshes into
// large and small. The result is empty when neither class is requested or no visible root has an
// id.
PocketRoughThroughContours
PocketRoughBuilder::buildPreparedThroughContours(const std::vector<Mesh*>& models,
                                                 bool includeLarge, bool includeSmall)
{
    PocketRoughThroughContours result;
    if ((!includeLarge && !includeSmall) || models.empty())
        return result;
    const std::vector<std::string> roots = collectVisibleRootObjectIds(models);
    if (roots.empty())
        return result;

    // An edit of the objects since the analysis was kept moves or renumbers
    // their openings: analyse afresh whenever the inputs differ.
    PreparedThroughContourAnalyses& analyses = PreparedThroughContourAnalyses::instance();
    const std::string inputKey = smallHoleRequirementInputKey(roots);
    const PreparedThroughContourAnalysis* found = analyses.find(roots, inputKey);
    PreparedThroughContourAnalysis fresh;
    if (found == nullptr) {
        fresh = preparedOf(
            PocketRoughHoleAnalysis::buildPocketRoughHoleAnalysisSnapshot(models, false), inputKey);
        analyses.store(roots, fresh);
        found = &fresh;
    }
    // A copy, so the steps below do not depend on a pointer that a later store or clear would
    // leave dangling.
    const PreparedThroughContourAnalysis entry = *found;
    // Small openings are given out only when the hole sets agree and the small contours are
    // complete. Otherwise the small list stays empty, while the large one is still filled if
    // requested.
    const bool useSmall =
        includeSmall && entry.holeSetsConsistent && entry.smallHoleContoursComplete;

    ContourIndexMap selection;
    if (includeLarge)
        for (const auto& [id, indices] : entry.largeHoleContours)
            selection[id].insert(selection[id].end(), indices.begin(), indices.end());
    if (useSmall)
        for (const auto& [id, indices] : entry.smallHoleContours)
            selection[id].insert(selection[id].end(), indices.begin(), indices.end());
    // A contour may be in both lists; without this step it would be in the selection twice.
    normalizeContourIndexMap(selection);
    if (selection.empty())
        return result;
    // Only the requested classes get keys, so a generated contour that matches neither set is
    // dropped.
    const auto largeKeys =
        includeLarge ? keysOf(entry.largeHoleContours) : std::set<std::pair<std::string, int>>();
    const auto smallKeys =
        useSmall ? keysOf(entry.smallHoleContours) : std::set<std::pair<std::string, int>>();

    for (const PocketRoughThroughContourFeature& f :
         PocketRoughHoleAnalysis::generatePocketRoughThroughContourFeatures(models, true,
                                                                            &selection)) {
        if (f.contourMesh == nullptr)
            continue;
        const std::pair<std::string, int> key{f.objectId, f.contourIndex};
        // Small is tested first, so a contour in both sets goes to the small list alone. If ("a",
        // 4) is in both, it lands in small when small contours are in use, and in large when they
        // are not.
        if (smallKeys.count(key) != 0)
            result.small.push_back(f.contourMesh);
        else if (largeKeys.count(key) != 0)
            result.large.push_back(f.contourMesh);
    }
    return result;
}

namespace {

// Makes the meshes of one size class from a fresh analysis; the kept analyses are neither read nor
// updated. The analysis runs first without meshes, and only the contours chosen from it are then
// generated with them.
std::vector<Mesh*> buildHoleThroughContours(const std::vector<Mesh*>& meshes, bool small)
{
    std::vector<Mesh*> result;
    const PocketRoughHoleAnalysisSnapshot snapshot =
        PocketRoughHoleAnalysis::buildPocketRoughHoleAnalysisSnapshot(meshes, false);
    // For small holes an inconsistent or incomplete analysis gives no contours at all instead of a
    // partial list. Large holes are not held to this.
    if (small && (!snapshot.holeFeatureSets.setsConsistent || !snapshot.smallHoleContoursComplete))
        return result;
    const std::vector<uint64_t>& indices = small ? snapshot.holeFeatureSets.smallHoleContourIndices
                                                 : snapshot.holeFeatureSets.largeHoleContourIndices;
    ContourIndexMap selection;
    for (uint64_t index : indices)
        if (index < snapshot.throughContourFeatures.size()) {
            const PocketRoughThroughContourFeature& f = snapshot.throughContourFeatures[index];
            selection[f.objectId].push_back(f.contourIndex);
        }
    // Counts the distinct contours over all objects: {"a": [2, 2, 5], "b": [0]} gives 3. Zero ends
    // the work before the generator is called, otherwise the count sizes the result.
    std::size_t n = 0;
    for (auto& [id, list] : selection) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        n += list.size();
    }
    if (n == 0)
        return result;
    result.reserve(n);
    for (const PocketRoughThroughContourFeature& f :
         PocketRoughHoleAnalysis::generatePocketRoughThroughContourFeatures(meshes, true,
                                                                            &selection))
        if (f.contourMesh != nullptr)
            result.push_back(f.contourMesh);
    return result;
}

} // namespace

std::vector<Mesh*>
PocketRoughBuilder::buildLargeHoleThroughContours(const std::vector<Mesh*>& meshes)
{
    return buildHoleThroughContours(meshes, false);
}

std::vector<Mesh*>
PocketRoughBuilder::buildSmallHoleThroughContours(const std::vector<Mesh*>& meshes)
{
    return buildHoleThroughContours(meshes, true);
}
