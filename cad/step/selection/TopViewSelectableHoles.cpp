/*
 * Answers whether any closed hole can still be chosen from above, and reduces a stored face
 * selection to whole unshaded holes. The yes/no questions share meshHasSelectableHole, which
 * collects candidates by size first, obtains shading only if there are some, and stops at the
 * first hole that is admitted and unshaded. Its shading comes from the records or from
 * computeTopShadedFlagsForFaces, which shades just the named faces and keeps the flags per mesh
 * uuid. The selection filter instead requires the feature shading to be up to date on the mesh.
 */
#include "cad/step/selection/TopViewSelectableHoles.h"

#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/selection/ClosedHoleIndex.h"
#include "cad/step/selection/StepFaceFrame.h"
#include "cad/step/selection/StepFaceGroups.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepObjectWalk.h"
#include "cad/step/selection/StepTopShadedFlagCache.h"
#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopShadingExact.h"

#include "scene/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

// A hole that passed the size test, before its shading is known. A depth of 0 means that no height
// range was found.
struct HoleCandidate
{
    int32_t closedHoleId = -1;
    double diameter = 0.0;
    bool blind = false;
    double depth = 0.0;
    std::vector<int32_t> faceIds;
};

// A blind round recess far wider than it is deep (a coin's field inside its
// raised rim, a spot face) is a pocket the roughing clears: no drill or
// thread mill makes it.
bool isShallowRecess(const HoleCandidate& c)
{
    // A diameter of 20 with a depth of 4 is a recess (16 < 20), with a depth of 5 it is not (20 <
    // 20 fails). An unknown depth of 0 does not make a hole a recess.
    return c.blind && c.depth > 0.0 && 4.0 * c.depth < c.diameter;
}

// Whether some candidate that `admit` lets through is unshaded, by the
// cached feature shading or by flags computed for the candidates' faces.
template <typename Admit> bool meshHasSelectableHole(Mesh* mesh, double largest, Admit&& admit)
{
    if (!prepareStepModelRecords(mesh))
        return false;
    const ClosedHoleIndex index = buildClosedHoleIndex(*mesh);
    std::vector<HoleCandidate> candidates;
    std::vector<int32_t> allFaces;
    for (int32_t id : index.order) {
        HoleCandidate c;
        c.closedHoleId = id;
        // Resolved without asking for unshaded faces, as no shading has been obtained yet. The
        // negated comparison also drops a NaN diameter.
        if (!resolveClosedHole(index, id, c.faceIds, &c.diameter, &c.blind, false, 0.1) ||
            !(c.diameter <= largest))
            continue;
        if (const ClosedHoleFacts* facts = index.find(id); facts && facts->hasRange)
            c.depth = facts->topZ - facts->bottomZ;
        // The faces are copied out before the candidate is moved away on the next line.
        allFaces.insert(allFaces.end(), c.faceIds.begin(), c.faceIds.end());
        candidates.push_back(std::move(c));
    }
    if (candidates.empty())
        return false;
    // Asked only once there are candidates, so a mesh without suitable holes costs no shading.
    const bool cached = ensureTopShading(mesh, TopShadingSlot::Feature, false, 1.0, 1.0);
    std::vector<uint8_t> flags;
    // One call for the faces of all candidates, so that the flags are computed and cached once per
    // mesh and not hole by hole.
    if (!cached && !computeTopShadedFlagsForFaces(mesh, allFaces, flags))
        return false;
    // The cached shading landed in the records: count again.
    const ClosedHoleIndex shaded = cached ? buildClosedHoleIndex(*mesh) : ClosedHoleIndex();
    for (const HoleCandidate& c : candidates) {
        if (!admit(mesh, c))
            continue;
        // A hole counts as unshaded only if each of its faces does.
        bool unshaded = true;
        if (cached) {
            unshaded = isClosedHoleUnshaded(shaded.find(c.closedHoleId));
        } else {
            // Flags are indexed by face id - 1. An id outside the flags counts as shaded, so doubt
            // never makes a hole selectable.
            for (int32_t f : c.faceIds)
                unshaded = unshaded && f >= 1 && static_cast<std::size_t>(f) <= flags.size() &&
                           flags[static_cast<std::size_t>(f) - 1] == 0;
        }
        if (unshaded)
            return true;
    }
    return false;
}

} // namespace

bool hasTopViewSelectableSmallCircularHoleFromObjects(
    const std::vector<std::string>& objectIds,
    const std::vector<LogicalClosedHoleId>& excludedHoles)
{
    // Incomplete ids are left out; the rest go into a set for a quick lookup per candidate.
    std::set<LogicalClosedHoleId> excluded;
    for (const LogicalClosedHoleId& h : excludedHoles)
        if (!h.meshUuid.empty() && h.closedHoleId >= 1)
            excluded.insert(h);
    bool found = false;
    forEachStepModelUnderObjects(
        objectIds,
        [&](Mesh* mesh) {
            // Assigned rather than combined with the earlier value: a hit survives because the
            // last argument ends the walk as soon as found is true.
            found = meshHasSelectableHole(
                mesh, std::numeric_limits<double>::infinity(),
                [&](Mesh* m, const HoleCandidate& c) {
                    const double d = c.diameter;
                    // A diameter of 3.18 gives 3.19 and is small; 3.195 gives 3.205 and is not.
                    // The finite test is needed because the limit passed in is infinity.
                    return std::isfinite(d) && d >= 0.0 && d + 0.01 < 3.2 &&
                           excluded.count(LogicalClosedHoleId{m->uuid, c.closedHoleId}) == 0;
                });
        },
        [&found] { return found; });
    return found;
}

bool hasTopViewSelectableHoleFromObjects(const std::vector<std::string>& objectIds)
{
    bool found = false;
    forEachStepModelUnderObjects(
        objectIds,
        [&](Mesh* mesh) {
            // Of any size: a tap hole for M8 (6.8) or a bore wants the
            // thread and drill pages as much as a small hole does; a
            // shallow recess does not.
            found = meshHasSelectableHole(
                mesh, std::numeric_limits<double>::infinity(),
                [](Mesh*, const HoleCandidate& c) { return !isShallowRecess(c); });
        },
        [&found] { return found; });
    return found;
}

StepFaceSelectionMap
filterTopViewSelectableHoleSelectionMap(const StepFaceSelectionMap& selection,
                                        const std::vector<std::string>& objectIds)
{
    StepFaceSelectionMap result;
    if (selection.empty())
        return result;
    forEachStepModelUnderObjects(objectIds, [&](Mesh* mesh) {
        const auto entry = selection.find(mesh->uuid);
        // The cheap lookups come first, so models outside the selection are neither prepared nor
        // shaded.
        if (entry == selection.end() || entry->second.empty() || !prepareStepModelRecords(mesh) ||
            !ensureTopShading(mesh, TopShadingSlot::Feature, true, 1.0, 1.0))
            return;
        const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
        // A set, so that a hole with several selected faces is resolved once.
        std::set<int32_t> holes;
        for (int id : entry->second) {
            const StepFaceRecord* r = findStepFaceRecord(records, id);
            if (r != nullptr && r->inClosedHole && r->closedHoleId >= 1)
                holes.insert(r->closedHoleId);
        }
        // Built after the shading, whose flags decide which holes resolve below.
        const ClosedHoleIndex index = buildClosedHoleIndex(*mesh);
        std::vector<int32_t> kept;
        std::vector<int32_t> faces;
        // One selected face is enough to bring in all faces of its hole.
        for (int32_t hole : holes)
            if (resolveClosedHole(index, hole, faces, nullptr, nullptr, true, 0.1))
                kept.insert(kept.end(), faces.begin(), faces.end());
        kept = normalizeStepFaceIds(kept);
        // A model left with no hole gets no entry at all, not an empty one.
        if (!kept.empty())
            result[mesh->uuid] = std::vector<int>(kept.begin(), kept.end());
    });
    return result;
}

bool computeTopShadedFlagsForFaces(Mesh* mesh, const std::vector<int32_t>& faceIds,
                                   std::vector<uint8_t>& flags)
{
    flags.clear();
    if (mesh == nullptr || faceIds.empty())
        return false;
    const StepFaceCache& cache = *mesh->stepFaceCache;
    if (cache.stepFaceWorldRecords.empty() || cache.stepFaceRecords.empty())
        return false;
    // Sorted and without duplicates, so that {5, 3, 5} and {3, 5} share one cache entry.
    std::vector<int32_t> wanted = faceIds;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const StepFaceFrame frame = computeStepFaceFrame(mesh);
    const std::size_t count = cache.stepFaceWorldRecords.size();
    auto& store = topShadedFlagCache();
    const auto hit = store.find(mesh->uuid);
    // A hit needs the same faces, the same number of records and the same up direction. Each mesh
    // has one entry, so asking for other faces replaces it.
    if (hit != store.end() && hit->second.faceIds == wanted && hit->second.flags.size() == count &&
        isSameUpDirection(hit->second.frameUpInModel, frame.frameUpInModel)) {
        flags = hit->second.flags;
        return true;
    }
    // The shading writes into this copy; the mesh's own records keep whatever shading they had.
    std::vector<StepFaceRecord> working = cache.stepFaceRecords;
    const std::string path = ownerStepSourcePath(mesh);
    // As the full analysis: only a regular STEP file with the model's face
    // count is read, for the wanted faces alone; anything else takes the
    // triangles.
    bool done = false;
    // Starts true so that a path that is not a regular file goes straight to the triangles. After
    // an exact run only a face count mismatch leads there; any other failure ends in false.
    bool fallback = true;
    if (stepSourceFile(path) == StepSourceFile::Regular) {
        const std::set<int32_t> filter(wanted.begin(), wanted.end());
        const ExactTopShadingOutcome outcome = runExactTopShading(
            path, working, cache.stepFaceNeighbours, frame, nullptr, &filter, 1.0, 1.0, true);
        done = outcome == ExactTopShadingOutcome::Done;
        fallback = outcome == ExactTopShadingOutcome::FaceCountMismatch;
        // Starts again from fresh records, dropping anything the exact run may have written.
        if (fallback)
            working = cache.stepFaceRecords;
    }
    if (fallback)
        done = computeTopShadingFromMesh(mesh, working, frame, nullptr, 1.0, 1.0);
    if (!done)
        return false;
    // Faces that were not asked for stay 0, so a 0 says something only about the ids in faceIds.
    std::vector<uint8_t> computed(count, 0);
    for (int32_t id : wanted)
        if (id >= 1 && static_cast<std::size_t>(id) <= working.size() &&
            static_cast<std::size_t>(id) <= computed.size())
            computed[static_cast<std::size_t>(id) - 1] =
                working[static_cast<std::size_t>(id) - 1].topShaded ? 1 : 0;
    // Copied to the caller first, because the next statement moves the vector into the cache.
    flags = computed;
    store[mesh->uuid] =
        TopShadedFlagEntry{frame.frameUpInModel, std::move(wanted), std::move(computed)};
    return true;
}

} // namespace StepFaceSelection
