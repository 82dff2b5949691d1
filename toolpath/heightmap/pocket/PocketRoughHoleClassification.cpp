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

PocketRoughHoleFeatureSets
buildPocketRoughHoleFeatureSets(const std::vector<Mesh*>& meshes,
                                const std::vector<PocketRoughThroughContourFeature>& features)
{
    PocketRoughHoleFeatureSets sets;
    const HeightMapServices& services = HeightMapServices::get();
    const AnalysedRoots roots = collectAnalysedRoots(meshes);

    std::set<HoleIdentity> claimedIds;
    for (const StepFaceSelection::LogicalClosedHoleId& id : collectSchemeSelectedLogicalHoleIds())
        if (!id.meshUuid.empty() && id.closedHoleId > 0 &&
            roots.ownerRootByMeshId.count(id.meshUuid) != 0)
            claimedIds.insert({id.meshUuid, id.closedHoleId});

    std::vector<std::string> featureKeys(features.size());
    std::map<std::string, PocketRoughHoleFeature> holeMap;
    const bool anyRoot = !roots.objectIds.empty();

    // Circular holes the STEP data recognises.
    if (anyRoot)
        for (const StepFaceSelection::TopViewCircularHoleFeature& f :
             services.collectTopViewCircularHoleFeatures(roots.objectIds))
            if (!f.meshUuid.empty() && f.closedHoleId > 0 && std::isfinite(f.diameter) &&
                f.diameter >= kTinyFeature)
                holeMap.emplace(makeCircularHoleKey(f.meshUuid, f.closedHoleId),
                                circularHole(f, roots));

    // Every hole identity: the tiny ones' faces, the through ones' outlines.
    std::map<HoleIdentity, StepFaceSelection::TopViewCircularHoleFeature> identityByHole;
    StepFaceSelectionMap throughHoleFaces;
    if (anyRoot)
        for (const StepFaceSelection::TopViewCircularHoleFeature& i :
             services.collectTopViewCircularHoleIdentityFeatures(roots.objectIds)) {
            if (isTinySize(i.diameter)) {
                if (!i.meshUuid.empty()) {
                    appendFaces(sets.tinyFeatureFaceSelection, i.meshUuid, i.faceIds);
                    appendFaces(sets.tinyFeatureFaceSelection, i.meshUuid, i.bottomFaceIds);
                    appendFaces(sets.tinyFeatureOwnFaceSelection, i.meshUuid, i.faceIds);
                }
            } else if (!i.blind && !i.meshUuid.empty() && i.closedHoleId > 0) {
                identityByHole.emplace(HoleIdentity{i.meshUuid, i.closedHoleId}, i);
                appendFaces(throughHoleFaces, i.meshUuid, i.faceIds);
            }
        }

    std::map<HoleIdentity, std::vector<glm::dvec2>> bottomPointsByHole;
    if (!throughHoleFaces.empty())
        for (const StepFaceSelection::ClosedHoleBottomContour& k :
             services.collectSelectedClosedHoleBottomContours(throughHoleFaces)) {
            if (k.meshUuid.empty() || k.closedHoleId <= 0 || k.points.size() < kLeastContourPoints)
                continue;
            std::vector<glm::dvec2>& points = bottomPointsByHole[{k.meshUuid, k.closedHoleId}];
            for (const std::array<float, 3>& p : k.points)
                points.emplace_back(static_cast<double>(p[0]), static_cast<double>(p[1]));
        }

    std::vector<LogicalThroughHole> claimedLogicalHoles;
    std::vector<LogicalThroughHole> unclaimedLogicalHoles;
    for (const auto& [identity, i] : identityByHole) {
        if (roots.ownerRootByMeshId.count(i.meshUuid) == 0)
            continue;
        LogicalThroughHole h;
        h.objectId = identity.first;
        h.holeId = identity.second;
        h.rootObjectId = ownerOf(roots, i.meshUuid);
        h.centreX = i.centerX;
        h.centreY = i.centerY;
        h.centreValid = i.centerValid;
        const auto bottom = bottomPointsByHole.find(identity);
        if (bottom != bottomPointsByHole.end())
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
        (claimedIds.count(identity) != 0 ? claimedLogicalHoles : unclaimedLogicalHoles)
            .push_back(std::move(h));
    }

    // Tie each opening to at most one unclaimed through hole.
    std::vector<std::vector<std::size_t>> candidateHolesOfFeature(features.size());
    std::vector<std::vector<std::size_t>> candidateFeaturesOfHole(unclaimedLogicalHoles.size());
    std::set<std::size_t> skipSet;
    for (std::size_t i = 0; i < features.size(); ++i) {
        const PocketRoughThroughContourFeature& f = features[i];
        if (f.points.size() < kLeastContourPoints) {
            if (!f.specialOpening)
                skipSet.insert(i);
            continue;
        }
        for (const LogicalThroughHole& h : claimedLogicalHoles)
            if (h.rootObjectId == f.objectId && centreInside(h, f.points)) {
                skipSet.insert(i);
                break;
            }
        for (std::size_t k = 0; k < unclaimedLogicalHoles.size(); ++k) {
            const LogicalThroughHole& h = unclaimedLogicalHoles[k];
            if (h.rootObjectId != f.objectId || !centreInside(h, f.points))
                continue;
            if (h.bottomPoints.size() < kLeastContourPoints) {
                skipSet.insert(i);
            } else if (contourDistance(f.points, h.bottomPoints) <= kSameHoleDistance) {
                candidateHolesOfFeature[i].push_back(k);
                candidateFeaturesOfHole[k].push_back(i);
            } else {
                skipSet.insert(i);
            }
        }
    }
    std::set<std::size_t> matchedSet;
    std::map<std::size_t, LogicalThroughHole> matchedHoleOfFeature;
    for (std::size_t i = 0; i < features.size(); ++i) {
        const std::vector<std::size_t>& candidates = candidateHolesOfFeature[i];
        if (candidates.empty())
            continue;
        if (candidates.size() >= 2) {
            skipSet.insert(i);
            continue;
        }
        const std::size_t h = candidates.front();
        const std::vector<std::size_t>& sharing = candidateFeaturesOfHole[h];
        if (sharing.size() == 1 && sharing.front() == i && !features[i].ambiguousBottomMatch &&
            skipSet.count(i) == 0) {
            matchedSet.insert(i);
            matchedHoleOfFeature[i] = unclaimedLogicalHoles[h];
        } else {
            skipSet.insert(i);
            skipSet.insert(sharing.begin(), sharing.end());
        }
    }
    for (std::size_t i = 0; i < features.size(); ++i)
        if (!features[i].specialOpening && matchedSet.count(i) == 0)
            skipSet.insert(i);
    sets.skippedContourCount = static_cast<int32_t>(skipSet.size());

    // Walled-in floors.
    if (anyRoot)
        for (const StepFaceSelection::EnclosedHorizontalPlaneFeature& e :
             services.collectEnclosedHorizontalPlaneFeatures(roots.objectIds, true)) {
            // A blind hole's floor is that hole's, found above.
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

    // Openings: a tied one carries its circular hole's key, the others
    // become holes of their own.
    for (std::size_t i = 0; i < features.size(); ++i) {
        const PocketRoughThroughContourFeature& f = features[i];
        if (matchedSet.count(i) != 0) {
            const LogicalThroughHole& h = matchedHoleOfFeature[i];
            featureKeys[i] = makeCircularHoleKey(h.objectId, h.holeId);
            continue;
        }
        if (f.objectId.empty() || f.contourIndex < 0 || !f.hasBounds)
            continue;
        PocketRoughHoleFeature hole;
        hole.key = "SpecialThrough|" + f.objectId + "|" + std::to_string(f.contourIndex);
        featureKeys[i] = hole.key;
        hole.rootObjectId = f.objectId;
        hole.featureId = f.contourIndex;
        hole.featureKind = 1;
        hole.blind = false;
        hole.contourWidth = f.diameter;
        hole.classSize = f.diameter;
        hole.skipped = skipSet.count(i) != 0;
        hole.sizeClass = 2;
        if (hole.skipped || isSmallHoleSize(f.diameter))
            hole.ownFaceSelection = boundaryWallFaces(f.objectId, f.points);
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

    // Claimed, large or small, in key order.
    std::set<std::string> largeKeys;
    std::set<std::string> smallKeys;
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
            largeKeys.insert(hole.key);
            sets.largeHoles.push_back(std::move(hole));
        } else {
            smallKeys.insert(hole.key);
            sets.smallHoles.push_back(std::move(hole));
        }
    }

    for (std::size_t i = 0; i < features.size(); ++i) {
        if (featureKeys[i].empty() || skipSet.count(i) != 0)
            continue;
        if (largeKeys.count(featureKeys[i]) != 0)
            sets.largeHoleContourIndices.push_back(i);
        else if (smallKeys.count(featureKeys[i]) != 0)
            sets.smallHoleContourIndices.push_back(i);
    }

    sets.missingClaimedHoleCount = static_cast<int32_t>(claimedIds.size() - claimedFound.size());
    sets.setsConsistent =
        sets.allHoles.size() == sets.claimedHoles.size() + sets.unclaimedHoles.size() &&
        sets.unclaimedHoles.size() == sets.largeHoles.size() + sets.smallHoles.size() &&
        sets.skippedContourCount == 0;
    return sets;
}

} // namespace PocketRoughHoleAnalysis
