// The holes of the analysed objects in one list: circular holes the STEP
// data knows, walled-in pocket floors and top-view openings of other
// shapes; each opening tied to the one circular through hole whose bottom
// outline it follows, or marked unresolved; then sorted into the holes a
// drill or thread item claims and the large and small ones the roughing
// machines, with the faces of features too small to machine at all.
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysis.h"

#include "toolpath/heightmap/pocket/PocketRoughObjects.h"

#include "scene/Mesh.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace PocketRoughHoleAnalysis {

constexpr double kLargeHole = 3.2;
constexpr double kLargeHoleSlack = 0.01;

namespace {

using HoleIdentity = std::pair<std::string, int32_t>;

constexpr double kTinyFeature = 0.1;
constexpr double kSameHoleDistance = 0.02;
constexpr double kOnEdge = 1e-6;
constexpr std::size_t kLeastContourPoints = 3;

// A circular through hole known by its STEP data.
struct LogicalThroughHole
{
    std::string objectId;
    int32_t holeId = -1;
    std::string rootObjectId;
    double centreX = 0.0;
    double centreY = 0.0;
    bool centreValid = false;
    std::vector<glm::dvec2> bottomPoints;
};

bool isTinySize(double size)
{
    return std::isfinite(size) && size < kTinyFeature;
}

void appendFaces(StepFaceSelectionMap& map, const std::string& key, const std::vector<int32_t>& ids)
{
    if (ids.empty())
        return;
    std::vector<int>& into = map[key];
    into.insert(into.end(), ids.begin(), ids.end());
}

bool onEdge(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 ab = b - a;
    const glm::dvec2 ap = p - a;
    const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
    if (!(lengthSquared > 0.0))
        return false;
    const double cross = ab.x * ap.y - ab.y * ap.x;
    const double along = ap.x * ab.x + ap.y * ab.y;
    return std::abs(cross) <= std::sqrt(lengthSquared) * kOnEdge && along >= -kOnEdge &&
           along <= lengthSquared + kOnEdge;
}

// On an edge counts as inside; else the even-odd rule.
bool insidePolygon(const glm::dvec2& p, const std::vector<glm::dvec2>& polygon)
{
    const std::size_t n = polygon.size();
    if (n == 0)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (onEdge(p, polygon[i], polygon[(i + 1) % n]))
            return true;
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2& a = polygon[i];
        const glm::dvec2& b = polygon[(i + 1) % n];
        if ((p.y < a.y) == (b.y <= p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > p.x)
                inside = !inside;
        }
    }
    return inside;
}

double distanceToEdge(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 ab = b - a;
    const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
    glm::dvec2 nearest = a;
    if (lengthSquared > 0.0) {
        double t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared;
        t = std::min(1.0, std::max(0.0, t));
        nearest = a + t * ab;
    }
    const glm::dvec2 d = p - nearest;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The largest distance from a point of `from` to the outline `to`.
double directedDistance(const std::vector<glm::dvec2>& from, const std::vector<glm::dvec2>& to)
{
    double worst = 0.0;
    const std::size_t n = to.size();
    for (const glm::dvec2& p : from) {
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < n; ++i)
            best = std::min(best, distanceToEdge(p, to[i], to[(i + 1) % n]));
        worst = std::max(worst, best);
    }
    return worst;
}

double contourDistance(const std::vector<glm::dvec2>& p, const std::vector<glm::dvec2>& q)
{
    return std::max(directedDistance(p, q), directedDistance(q, p));
}

bool centreInside(const LogicalThroughHole& hole, const std::vector<glm::dvec2>& contour)
{
    return hole.centreValid && std::isfinite(hole.centreX) && std::isfinite(hole.centreY) &&
           insidePolygon({hole.centreX, hole.centreY}, contour);
}

// The visible root objects of the meshes, in order of first appearance,
// and the root object of every mesh inside them.
struct AnalysedRoots
{
    std::vector<std::string> objectIds;
    std::unordered_map<std::string, std::string> ownerRootByMeshId;
};

AnalysedRoots collectAnalysedRoots(const std::vector<Mesh*>& meshes)
{
    AnalysedRoots roots;
    std::unordered_set<const Mesh*> rootsSeen;
    std::unordered_set<const Mesh*> meshesSeen;
    for (Mesh* mesh : meshes) {
        Mesh* root = PocketRoughObjects::rootObjectOf(mesh);
        if (root == nullptr || !root->visibility() || !rootsSeen.insert(root).second)
            continue;
        if (!root->uuid.empty())
            roots.objectIds.push_back(root->uuid);
        const std::string& owner = root->uuid.empty() ? mesh->uuid : root->uuid;
        root->traverse([&](Mesh* inside) {
            if (inside == nullptr || !meshesSeen.insert(inside).second || inside->uuid.empty())
                return;
            roots.ownerRootByMeshId[inside->uuid] = owner;
        });
    }
    return roots;
}

std::string ownerOf(const AnalysedRoots& roots, const std::string& meshId)
{
    const auto at = roots.ownerRootByMeshId.find(meshId);
    return at != roots.ownerRootByMeshId.end() ? at->second : std::string();
}

PocketRoughHoleFeature circularHole(const StepFaceSelection::TopViewCircularHoleFeature& f,
                                    const AnalysedRoots& roots)
{
    PocketRoughHoleFeature hole;
    hole.key = makeCircularHoleKey(f.meshUuid, f.closedHoleId);
    hole.rootObjectId = ownerOf(roots, f.meshUuid);
    hole.objectId = f.meshUuid;
    hole.featureId = f.closedHoleId;
    hole.logicalHoleId = f.closedHoleId;
    hole.featureKind = 0;
    hole.blind = f.blind;
    hole.circleDiameter = f.diameter;
    hole.classSize = f.diameter;
    hole.depth = f.depth;
    hole.holeFaceIds = f.faceIds;
    hole.selectionFaceIds = f.bottomFaceIds;
    if (!f.faceIds.empty())
        hole.ownFaceSelection[f.meshUuid] = f.faceIds;
    hole.sizeClass = 2;
    return hole;
}

// A walled-in floor: selected through its floor faces, its walls its own.
PocketRoughHoleFeature enclosedFloorHole(const StepFaceSelection::EnclosedHorizontalPlaneFeature& e,
                                         const AnalysedRoots& roots)
{
    PocketRoughHoleFeature hole;
    hole.key = "SpecialBlind|" + e.meshUuid + "|" + std::to_string(e.seedFaceId);
    hole.rootObjectId = ownerOf(roots, e.meshUuid);
    hole.objectId = e.meshUuid;
    hole.featureId = e.seedFaceId;
    hole.featureKind = 1;
    hole.blind = true;
    hole.contourWidth = e.minSpan;
    hole.classSize = e.minSpan;
    hole.depth = e.depth;
    hole.selectionFaceIds = e.faceIds;
    hole.ownFaceIds = e.wallFaceIds;
    if (!e.wallFaceIds.empty())
        hole.ownFaceSelection[e.meshUuid] = e.wallFaceIds;
    hole.sizeClass = 2;
    return hole;
}

} // namespace

bool isLargeHoleSize(double size)
{
    return std::isfinite(size) && size >= 0.0 && size + kLargeHoleSlack >= kLargeHole;
}

bool isSmallHoleSize(double size)
{
    return std::isfinite(size) && size >= 0.0 && size + kLargeHoleSlack < kLargeHole;
}

std::string makeCircularHoleKey(const std::string& meshId, int32_t holeId)
{
    return "Circular|" + meshId + "|" + std::to_string(holeId);
}

namespace {

// The holes the scheme's cards chose, on the analysed objects.
std::set<HoleIdentity> claimedHoleIds(const AnalysedRoots& roots)
{
    std::set<HoleIdentity> claimed;
    for (const StepFaceSelection::LogicalClosedHoleId& id : collectSchemeSelectedLogicalHoleIds())
        if (!id.meshUuid.empty() && id.closedHoleId > 0 &&
            roots.ownerRootByMeshId.count(id.meshUuid) != 0)
            claimed.insert({id.meshUuid, id.closedHoleId});
    return claimed;
}

// Circular holes the STEP data recognises.
void addRecognisedCircularHoles(const HeightMapServices& services, const AnalysedRoots& roots,
                                std::map<std::string, PocketRoughHoleFeature>& holeMap)
{
    for (const StepFaceSelection::TopViewCircularHoleFeature& f :
         services.collectTopViewCircularHoleFeatures(roots.objectIds))
        if (!f.meshUuid.empty() && f.closedHoleId > 0 && std::isfinite(f.diameter) &&
            f.diameter >= kTinyFeature)
            holeMap.emplace(makeCircularHoleKey(f.meshUuid, f.closedHoleId),
                            circularHole(f, roots));
}

struct ThroughHoleIdentities
{
    std::map<HoleIdentity, StepFaceSelection::TopViewCircularHoleFeature> byHole;
    StepFaceSelectionMap faces;
};

// Every hole identity: the tiny ones' faces go into the sets, the through
// ones are kept with their wall faces.
ThroughHoleIdentities throughHoleIdentities(const HeightMapServices& services,
                                            const AnalysedRoots& roots,
                                            PocketRoughHoleFeatureSets& sets)
{
    ThroughHoleIdentities through;
    if (roots.objectIds.empty())
        return through;
    for (const StepFaceSelection::TopViewCircularHoleFeature& i :
         services.collectTopViewCircularHoleIdentityFeatures(roots.objectIds)) {
        if (isTinySize(i.diameter)) {
            if (!i.meshUuid.empty()) {
                appendFaces(sets.tinyFeatureFaceSelection, i.meshUuid, i.faceIds);
                appendFaces(sets.tinyFeatureFaceSelection, i.meshUuid, i.bottomFaceIds);
                appendFaces(sets.tinyFeatureOwnFaceSelection, i.meshUuid, i.faceIds);
            }
        } else if (!i.blind && !i.meshUuid.empty() && i.closedHoleId > 0) {
            through.byHole.emplace(HoleIdentity{i.meshUuid, i.closedHoleId}, i);
            appendFaces(through.faces, i.meshUuid, i.faceIds);
        }
    }
    return through;
}

std::map<HoleIdentity, std::vector<glm::dvec2>>
bottomPointsByHole(const HeightMapServices& services, const StepFaceSelectionMap& throughHoleFaces)
{
    std::map<HoleIdentity, std::vector<glm::dvec2>> bottoms;
    if (throughHoleFaces.empty())
        return bottoms;
    for (const StepFaceSelection::ClosedHoleBottomContour& k :
         services.collectSelectedClosedHoleBottomContours(throughHoleFaces)) {
        if (k.meshUuid.empty() || k.closedHoleId <= 0 || k.points.size() < kLeastContourPoints)
            continue;
        std::vector<glm::dvec2>& points = bottoms[{k.meshUuid, k.closedHoleId}];
        for (const std::array<float, 3>& p : k.points)
            points.emplace_back(static_cast<double>(p[0]), static_cast<double>(p[1]));
    }
    return bottoms;
}

// A through hole with its bottom outline; a centre the STEP data lacks is
// the outline's mean.
LogicalThroughHole logicalThroughHole(
    const HoleIdentity& identity, const StepFaceSelection::TopViewCircularHoleFeature& i,
    const std::map<HoleIdentity, std::vector<glm::dvec2>>& bottoms, const AnalysedRoots& roots)
{
    LogicalThroughHole h;
    h.objectId = identity.first;
    h.holeId = identity.second;
    h.rootObjectId = ownerOf(roots, i.meshUuid);
    h.centreX = i.centerX;
    h.centreY = i.centerY;
    h.centreValid = i.centerValid;
    const auto bottom = bottoms.find(identity);
    if (bottom != bottoms.end())
        h.bottomPoints = bottom->second;
    if (!h.centreValid && !h.bottomPoints.empty()) {
        glm::dvec2 sum(0.0);
        for (const glm::dvec2& p : h.bottomPoints)
            sum += p;
        sum /= static_cast<double>(h.bottomPoints.size());
        h.centreX = sum.x;
        h.centreY = sum.y;
        h.centreValid = std::isfinite(sum.x) && std::isfinite(sum.y);
    }
    return h;
}

struct LogicalThroughHoles
{
    std::vector<LogicalThroughHole> claimed;
    std::vector<LogicalThroughHole> unclaimed;
};

LogicalThroughHoles
logicalThroughHoles(const ThroughHoleIdentities& through,
                    const std::map<HoleIdentity, std::vector<glm::dvec2>>& bottoms,
                    const AnalysedRoots& roots, const std::set<HoleIdentity>& claimedIds)
{
    LogicalThroughHoles holes;
    for (const auto& [identity, i] : through.byHole) {
        if (roots.ownerRootByMeshId.count(i.meshUuid) == 0)
            continue;
        (claimedIds.count(identity) != 0 ? holes.claimed : holes.unclaimed)
            .push_back(logicalThroughHole(identity, i, bottoms, roots));
    }
    return holes;
}

struct OpeningTies
{
    std::set<std::size_t> skipped;
    std::map<std::size_t, LogicalThroughHole> holeOf; // of each tied opening
};

// Ties each opening to at most one unclaimed through hole: the one whose
// centre it holds and whose bottom it matches, when neither has another.
OpeningTies tieOpenings(const std::vector<PocketRoughThroughContourFeature>& features,
                        const LogicalThroughHoles& holes)
{
    OpeningTies ties;
    std::vector<std::vector<std::size_t>> candidateHolesOfFeature(features.size());
    std::vector<std::vector<std::size_t>> candidateFeaturesOfHole(holes.unclaimed.size());
    for (std::size_t i = 0; i < features.size(); ++i) {
        const PocketRoughThroughContourFeature& f = features[i];
        if (f.points.size() < kLeastContourPoints) {
            if (!f.specialOpening)
                ties.skipped.insert(i);
            continue;
        }
        for (const LogicalThroughHole& h : holes.claimed)
            if (h.rootObjectId == f.objectId && centreInside(h, f.points)) {
                ties.skipped.insert(i);
                break;
            }
        for (std::size_t k = 0; k < holes.unclaimed.size(); ++k) {
            const LogicalThroughHole& h = holes.unclaimed[k];
            if (h.rootObjectId != f.objectId || !centreInside(h, f.points))
                continue;
            if (h.bottomPoints.size() < kLeastContourPoints) {
                ties.skipped.insert(i);
            } else if (contourDistance(f.points, h.bottomPoints) <= kSameHoleDistance) {
                candidateHolesOfFeature[i].push_back(k);
                candidateFeaturesOfHole[k].push_back(i);
            } else {
                ties.skipped.insert(i);
            }
        }
    }
    for (std::size_t i = 0; i < features.size(); ++i) {
        const std::vector<std::size_t>& candidates = candidateHolesOfFeature[i];
        if (candidates.empty())
            continue;
        if (candidates.size() >= 2) {
            ties.skipped.insert(i);
            continue;
        }
        const std::size_t h = candidates.front();
        const std::vector<std::size_t>& sharing = candidateFeaturesOfHole[h];
        if (sharing.size() == 1 && sharing.front() == i && !features[i].ambiguousBottomMatch &&
            ties.skipped.count(i) == 0) {
            ties.holeOf[i] = holes.unclaimed[h];
        } else {
            ties.skipped.insert(i);
            ties.skipped.insert(sharing.begin(), sharing.end());
        }
    }
    for (std::size_t i = 0; i < features.size(); ++i)
        if (!features[i].specialOpening && ties.holeOf.count(i) == 0)
            ties.skipped.insert(i);
    return ties;
}

// Walled-in floors; a blind hole's floor is that hole's, found above.
void addEnclosedFloors(const HeightMapServices& services, const AnalysedRoots& roots,
                       PocketRoughHoleFeatureSets& sets,
                       std::map<std::string, PocketRoughHoleFeature>& holeMap)
{
    for (const StepFaceSelection::EnclosedHorizontalPlaneFeature& e :
         services.collectEnclosedHorizontalPlaneFeatures(roots.objectIds, true)) {
        if (e.isBlindHoleBottom || e.meshUuid.empty() || e.seedFaceId <= 0)
            continue;
        if (isTinySize(e.minSpan)) {
            appendFaces(sets.tinyFeatureFaceSelection, e.meshUuid, e.faceIds);
            appendFaces(sets.tinyFeatureFaceSelection, e.meshUuid, e.wallFaceIds);
            appendFaces(sets.tinyFeatureOwnFaceSelection, e.meshUuid, e.wallFaceIds);
        } else if (std::isfinite(e.minSpan)) {
            PocketRoughHoleFeature hole = enclosedFloorHole(e, roots);
            holeMap.emplace(hole.key, std::move(hole));
        }
    }
}

// An opening tied to no hole, as a hole of its own.
PocketRoughHoleFeature openingHole(const PocketRoughThroughContourFeature& f, bool skipped)
{
    PocketRoughHoleFeature hole;
    hole.key = "SpecialThrough|" + f.objectId + "|" + std::to_string(f.contourIndex);
    hole.rootObjectId = f.objectId;
    hole.featureId = f.contourIndex;
    hole.featureKind = 1;
    hole.blind = false;
    hole.contourWidth = f.diameter;
    hole.classSize = f.diameter;
    hole.skipped = skipped;
    hole.sizeClass = 2;
    if (hole.skipped || isSmallHoleSize(f.diameter))
        hole.ownFaceSelection = boundaryWallFaces(f.objectId, f.points);
    return hole;
}

// Openings: a tied one carries its circular hole's key, the others become
// holes of their own. The key of each opening (none for one left out).
std::vector<std::string> addOpenings(const std::vector<PocketRoughThroughContourFeature>& features,
                                     const OpeningTies& ties, PocketRoughHoleFeatureSets& sets,
                                     std::map<std::string, PocketRoughHoleFeature>& holeMap)
{
    std::vector<std::string> keys(features.size());
    for (std::size_t i = 0; i < features.size(); ++i) {
        const PocketRoughThroughContourFeature& f = features[i];
        const auto tied = ties.holeOf.find(i);
        if (tied != ties.holeOf.end()) {
            keys[i] = makeCircularHoleKey(tied->second.objectId, tied->second.holeId);
            continue;
        }
        if (f.objectId.empty() || f.contourIndex < 0 || !f.hasBounds)
            continue;
        PocketRoughHoleFeature hole = openingHole(f, ties.skipped.count(i) != 0);
        keys[i] = hole.key;
        if (isTinySize(f.diameter)) {
            for (const auto& [meshId, ids] : hole.ownFaceSelection)
                if (!meshId.empty() && !ids.empty()) {
                    appendFaces(sets.tinyFeatureFaceSelection, meshId, ids);
                    appendFaces(sets.tinyFeatureOwnFaceSelection, meshId, ids);
                }
        } else if (std::isfinite(f.diameter)) {
            holeMap.emplace(hole.key, std::move(hole));
        }
    }
    return keys;
}

struct HoleKeys
{
    std::set<std::string> large;
    std::set<std::string> small;
    std::size_t claimedFound = 0;
};

// Claimed, large or small, in key order.
HoleKeys sortIntoSets(std::map<std::string, PocketRoughHoleFeature>& holeMap,
                      const std::set<HoleIdentity>& claimedIds, PocketRoughHoleFeatureSets& sets)
{
    HoleKeys keys;
    std::set<HoleIdentity> claimedFound;
    for (auto& entry : holeMap) {
        PocketRoughHoleFeature& hole = entry.second;
        const HoleIdentity identity{hole.objectId, hole.logicalHoleId};
        if (hole.featureKind == 0 && claimedIds.count(identity) != 0) {
            hole.claimed = true;
            hole.sizeClass = 0;
            claimedFound.insert(identity);
        } else {
            hole.sizeClass = isLargeHoleSize(hole.classSize) ? 1 : 2;
        }
        sets.allHoles.push_back(hole);
        if (hole.claimed) {
            sets.claimedHoles.push_back(hole);
            continue;
        }
        sets.unclaimedHoles.push_back(hole);
        if (hole.sizeClass == 1) {
            keys.large.insert(hole.key);
            sets.largeHoles.push_back(std::move(hole));
        } else {
            keys.small.insert(hole.key);
            sets.smallHoles.push_back(std::move(hole));
        }
    }
    keys.claimedFound = claimedFound.size();
    return keys;
}

} // namespace

PocketRoughHoleFeatureSets
buildPocketRoughHoleFeatureSets(const std::vector<Mesh*>& meshes,
                                const std::vector<PocketRoughThroughContourFeature>& features)
{
    PocketRoughHoleFeatureSets sets;
    const HeightMapServices& services = HeightMapServices::get();
    const AnalysedRoots roots = collectAnalysedRoots(meshes);
    const std::set<HoleIdentity> claimedIds = claimedHoleIds(roots);
    std::map<std::string, PocketRoughHoleFeature> holeMap;
    if (!roots.objectIds.empty())
        addRecognisedCircularHoles(services, roots, holeMap);

    const ThroughHoleIdentities through = throughHoleIdentities(services, roots, sets);
    const LogicalThroughHoles logical = logicalThroughHoles(
        through, bottomPointsByHole(services, through.faces), roots, claimedIds);
    const OpeningTies ties = tieOpenings(features, logical);
    sets.skippedContourCount = static_cast<int32_t>(ties.skipped.size());

    if (!roots.objectIds.empty())
        addEnclosedFloors(services, roots, sets, holeMap);
    const std::vector<std::string> featureKeys = addOpenings(features, ties, sets, holeMap);
    const HoleKeys keys = sortIntoSets(holeMap, claimedIds, sets);

    for (std::size_t i = 0; i < features.size(); ++i) {
        if (featureKeys[i].empty() || ties.skipped.count(i) != 0)
            continue;
        if (keys.large.count(featureKeys[i]) != 0)
            sets.largeHoleContourIndices.push_back(i);
        else if (keys.small.count(featureKeys[i]) != 0)
            sets.smallHoleContourIndices.push_back(i);
    }
    sets.missingClaimedHoleCount = static_cast<int32_t>(claimedIds.size() - keys.claimedFound);
    sets.setsConsistent =
        sets.allHoles.size() == sets.claimedHoles.size() + sets.unclaimedHoles.size() &&
        sets.unclaimedHoles.size() == sets.largeHoles.size() + sets.smallHoles.size() &&
        sets.skippedContourCount == 0;
    return sets;
}

} // namespace PocketRoughHoleAnalysis
