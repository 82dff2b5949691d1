// The top-view openings of the analysed objects, each tied where it can be
// to the bottom outline of a circular through hole the STEP data knows,
// with the height of its bottom. Openings of holes a drill or thread item
// claims are left out: those items machine them.
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysis.h"

#include "toolpath/heightmap/pocket/PocketRoughObjects.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace PocketRoughHoleAnalysis {

namespace {

// Largest difference allowed in centre and in size, on each axis, between an opening and a bottom
// outline.
constexpr double kOpeningMatchTolerance = 0.02;
constexpr double kOpeningWallTolerance = 0.03;

// The bottom outline of one circular through hole, summed up.
struct BottomContourSummary
{
    std::string objectId;
    int32_t holeId = -1;
    // Set when a drill or thread item already machines this hole.
    bool claimed = false;
    bool bottomZValid = false;
    double bottomZ = 0.0;
    bool hasBounds = false;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
};

// What one opening is, computed once per opening of an object's pass.
struct OpeningAnalysis
{
    bool hasBounds = false;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    double diameter = 0.0;
    // Stays true when several outlines matched; ambiguousBottomMatch then tells that none of them
    // was chosen.
    bool matchedBottomContour = false;
    bool ambiguousBottomMatch = false;
    bool claimed = false;
    std::string objectId;
    int32_t holeId = -1;
    bool hasBottomZ = false;
    double bottomZ = 0.0;
};

// Bounds of the points whose x and y are both finite.
template <typename Point, typename Bounds>
void boundFinitePoints(const std::vector<Point>& points, Bounds& b)
{
    // A point with one bad coordinate is dropped whole: (0,0), (4,NaN), (3,2) give x 0 to 3 and y
    // 0 to 2. Without a usable point hasBounds stays false and the zeros mean nothing.
    for (const Point& p : points) {
        const double x = static_cast<double>(p[0]);
        const double y = static_cast<double>(p[1]);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (!b.hasBounds) {
            b.hasBounds = true;
            b.minX = b.maxX = x;
            b.minY = b.maxY = y;
            continue;
        }
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
    }
}

// Compares centres and side lengths of the bounds, not the outlines themselves. An opening from x
// 10.00 to 16.00 matches one from 10.01 to 16.01, while concentric holes 6 and 8 wide differ by 2
// and do not.
bool sameOpening(const OpeningAnalysis& a, const BottomContourSummary& s)
{
    if (!s.hasBounds)
        return false;
    const double t = kOpeningMatchTolerance;
    return std::abs((a.minX + a.maxX) * 0.5 - (s.minX + s.maxX) * 0.5) <= t &&
           std::abs((a.minY + a.maxY) * 0.5 - (s.minY + s.maxY) * 0.5) <= t &&
           std::abs((a.maxX - a.minX) - (s.maxX - s.minX)) <= t &&
           std::abs((a.maxY - a.minY) - (s.maxY - s.minY)) <= t;
}

// The lowest bottom of the vertical faces standing on the contour, from
// their current face data.
bool wallBottom(Scene& scene, const std::string& rootId, const std::vector<glm::dvec2>& contour,
                double& bottomZ)
{
    const HeightMapServices& services = HeightMapServices::get();
    const StepFaceSelectionMap walls = boundaryWallFaces(rootId, contour);
    // A zMin equal to the largest double is taken as no value, just like one that is not finite.
    const double none = std::numeric_limits<double>::max();
    bool found = false;
    for (const auto& [meshId, faceIds] : walls) {
        Mesh* mesh = scene.getMeshById(meshId);
        // The signatures must be brought up to date before they are collected below; a mesh where
        // that fails gives no height, and the other meshes still count.
        if (mesh == nullptr || mesh->kind != MeshType::StepModel || faceIds.empty() ||
            !services.ensureCurrentStepFaceSignatures(mesh))
            continue;
        const std::unordered_set<int32_t> wanted(faceIds.begin(), faceIds.end());
        double lowest = std::numeric_limits<double>::infinity();
        for (const StepFaceSelection::StepFaceSignature& s :
             services.collectStepFaceSignatures(mesh))
            if (wanted.count(s.faceId) != 0 && std::isfinite(s.zMin))
                lowest = std::min(lowest, s.zMin);
        if (!std::isfinite(lowest) || lowest == none)
            continue;
        // bottomZ is written only once a height is found, so it keeps the caller's value when the
        // result is false.
        bottomZ = found ? std::min(bottomZ, lowest) : lowest;
        found = true;
    }
    return found;
}

// Looks for the bottom in two steps: first from the one outline that matches the opening, then
// from the walls standing on the contour when there is no such outline or it has no valid height.
OpeningAnalysis analyzeOpening(const std::vector<glm::dvec2>& contour,
                               const std::vector<BottomContourSummary>& summaries, Scene& scene,
                               const std::string& rootId)
{
    OpeningAnalysis a;
    boundFinitePoints(contour, a);
    // A slot 6 by 4 counts as 4, the width that limits the cutter.
    a.diameter = a.hasBounds ? std::min(a.maxX - a.minX, a.maxY - a.minY) : 0.0;
    if (!summaries.empty() && a.hasBounds) {
        const BottomContourSummary* single = nullptr;
        for (const BottomContourSummary& s : summaries) {
            if (!sameOpening(a, s))
                continue;
            // A second match ends the search. With no outline chosen, the opening has no hole id
            // and is not claimed, and its height can come only from the walls.
            if (a.matchedBottomContour) {
                a.ambiguousBottomMatch = true;
                single = nullptr;
                break;
            }
            a.matchedBottomContour = true;
            single = &s;
        }
        if (single != nullptr) {
            // Kept even when the outline has no valid height, so a claimed hole stays claimed
            // whatever the walls give.
            a.claimed = single->claimed;
            a.objectId = single->objectId;
            a.holeId = single->holeId;
            a.hasBottomZ = single->bottomZValid;
            a.bottomZ = single->bottomZ;
            if (a.hasBottomZ)
                return a;
        }
    }
    double bottom = 0.0;
    if (!rootId.empty() && contour.size() >= 3 && wallBottom(scene, rootId, contour, bottom)) {
        a.hasBottomZ = true;
        a.bottomZ = bottom;
    } else {
        // bottomZ may still hold the outline's unusable height here, so readers must test
        // hasBottomZ first.
        a.hasBottomZ = false;
    }
    return a;
}

// Runs in two queries: the first picks the faces of the circular through holes, the second gives
// the bottom outlines of those faces. Blind holes and holes without a positive id are left out.
std::vector<BottomContourSummary> summariseThroughHoleBottoms(const std::vector<std::string>& ids,
                                                              const LogicalHoleSet& claimed)
{
    std::vector<BottomContourSummary> summaries;
    if (ids.empty())
        return summaries;
    const HeightMapServices& services = HeightMapServices::get();
    StepFaceSelectionMap throughHoleFaces;
    for (const StepFaceSelection::TopViewCircularHoleFeature& f :
         services.collectTopViewCircularHoleFeatures(ids)) {
        if (f.blind || f.meshUuid.empty() || f.closedHoleId <= 0 || f.faceIds.empty())
            continue;
        // Several holes can lie in one mesh, so their faces are gathered under its uuid.
        std::vector<int>& faces = throughHoleFaces[f.meshUuid];
        faces.insert(faces.end(), f.faceIds.begin(), f.faceIds.end());
    }
    if (throughHoleFaces.empty())
        return summaries;
    for (const StepFaceSelection::ClosedHoleBottomContour& k :
         services.collectSelectedClosedHoleBottomContours(throughHoleFaces)) {
        if (k.meshUuid.empty() || k.closedHoleId <= 0 || k.points.size() < 3)
            continue;
        BottomContourSummary s;
        s.objectId = k.meshUuid;
        s.holeId = k.closedHoleId;
        // The hole id is looked up together with its mesh, so the same number in another mesh does
        // not count as claimed.
        s.claimed = claimed.count({k.meshUuid, k.closedHoleId}) != 0;
        s.bottomZValid = std::isfinite(k.bottomZ);
        s.bottomZ = k.bottomZ;
        boundFinitePoints(k.points, s);
        summaries.push_back(std::move(s));
    }
    return summaries;
}

} // namespace

StepFaceSelectionMap boundaryWallFaces(const std::string& objectId,
                                       const std::vector<glm::dvec2>& contour)
{
    std::vector<std::pair<double, double>> points;
    points.reserve(contour.size());
    for (const glm::dvec2& p : contour)
        points.emplace_back(p.x, p.y);
    return HeightMapServices::get().collectContourBoundaryVerticalFaceIds(objectId, points,
                                                                          kOpeningWallTolerance);
}

// Goes through the meshes one root object at a time. The generator finds the openings and asks
// back through three callbacks for the height, for whether to keep an opening, and to report it;
// all three read the same stored analysis.
std::vector<PocketRoughThroughContourFeature>
generatePocketRoughThroughContourFeatures(const std::vector<Mesh*>& meshes,
                                          bool createContourMeshes,
                                          const StepFaceSelectionMap* contourSelection)
{
    std::vector<PocketRoughThroughContourFeature> features;
    Scene* scene = PocketRoughObjects::mainScene();
    if (scene == nullptr || meshes.empty())
        return features;
    const LogicalHoleSet claimed = collectSchemeSelectedLogicalHoleIds();
    PathGenerator generator(scene);

    for (const std::vector<Mesh*>& group : PocketRoughObjects::groupMeshesByRootObject(meshes)) {
        // Each group holds at least one non-null mesh, so front() and the root exist.
        Mesh* root = PocketRoughObjects::rootObjectOf(group.front());
        const std::string rootId = root->uuid;
        // A hidden root is not asked about: its openings stay unexplained.
        std::vector<std::string> ids;
        // With no ids there are no outlines to match, so no opening of a hidden root is claimed or
        // tied to a hole; its walls can still give a height.
        if (root->visibility() && !rootId.empty())
            ids.push_back(rootId);
        const std::vector<BottomContourSummary> summaries =
            summariseThroughHoleBottoms(ids, claimed);

        std::unordered_map<int, OpeningAnalysis> analyses;
        analyses.max_load_factor(1.0f);
        // Wall queries are costly to repeat, so each opening is analysed at its first question,
        // whichever callback asks. Only the index is the key: within one root's pass an index must
        // keep standing for the same contour. The map is made anew for each root, so indices of
        // different roots cannot mix.
        auto analysisOf = [&](int index,
                              const std::vector<glm::dvec2>& contour) -> const OpeningAnalysis& {
            auto at = analyses.find(index);
            if (at == analyses.end())
                at = analyses.emplace(index, analyzeOpening(contour, summaries, *scene, rootId))
                         .first;
            return at->second;
        };
        std::unordered_set<int> selected;
        // A null selection and one that lacks this root differ: null means choose by size, while a
        // missing root leaves the set empty and accepts no opening of it.
        if (contourSelection != nullptr) {
            const auto entry = contourSelection->find(rootId);
            if (entry != contourSelection->end())
                selected.insert(entry->second.begin(), entry->second.end());
        }

        PathGenerator::VisibleModelContourOptions options;
        options.createMeshes = createContourMeshes;
        // Returning false leaves z as the generator passed it.
        options.holeZ = [&](int index, const std::vector<glm::dvec2>& contour, double& z) {
            const OpeningAnalysis& a = analysisOf(index, contour);
            if (a.hasBottomZ)
                z = a.bottomZ;
            return a.hasBottomZ;
        };
        options.acceptHole = [&](int index, const std::vector<glm::dvec2>& contour) {
            const OpeningAnalysis& a = analysisOf(index, contour);
            // Comes before the selection test, so a claimed opening is refused even when it was
            // chosen by index.
            if (a.claimed)
                return false;
            // An explicit selection overrides the size rule, which is how openings of small holes
            // can be accepted as well.
            if (contourSelection != nullptr)
                return selected.count(index) != 0;
            return a.hasBounds && isLargeHoleSize(a.diameter);
        };
        // kept is recorded and not tested: an opening reported as not kept still becomes a
        // feature, with contourKept false. Only claimed ones are dropped.
        options.onHole = [&](int index, const std::vector<glm::dvec2>& contour, Mesh* mesh,
                             bool kept) {
            const OpeningAnalysis& a = analysisOf(index, contour);
            if (a.claimed)
                return;
            PocketRoughThroughContourFeature f;
            f.objectId = rootId;
            f.contourIndex = index;
            // An ambiguous match did match, so it is not special, though its hole id stays -1.
            f.specialOpening = !a.matchedBottomContour;
            f.bottomObjectId = a.objectId;
            f.logicalHoleId = a.holeId;
            f.ambiguousBottomMatch = a.ambiguousBottomMatch;
            f.hasBounds = a.hasBounds;
            f.minX = a.minX;
            f.maxX = a.maxX;
            f.minY = a.minY;
            f.maxY = a.maxY;
            f.diameter = a.diameter;
            f.points = contour;
            f.hasBottomZ = a.hasBottomZ;
            f.bottomZ = a.bottomZ;
            f.contourMesh = mesh;
            f.contourKept = kept;
            features.push_back(std::move(f));
        };
        // The callbacks refer to locals of this loop turn, so they may run only during this call.
        generator.generateThroughHoleContoursByProjectVisibleModel(root, options);
    }
    return features;
}

} // namespace PocketRoughHoleAnalysis
