/*
 * Finds the upright walls of STEP models and joins adjacent faces of one wall into groups with
 * height, diameter and visibility. collectVerticalStepFacesImpl does the work in stages: it picks
 * candidate faces, measures their heights on the tessellation, grows groups over the face
 * neighbours and filters the finished groups. Options on wall type, closedness and visibility act
 * on single faces, while those on height, anchors and concave diameter act on whole groups. The
 * public collectors differ in how they choose meshes and faces. Wall types are 0 for planar or
 * other surfaces, 1 for convex and 2 for concave ones.
 */
#include "cad/step/selection/VerticalStepFaces.h"

#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/ClosedHoleDiameters.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceFrame.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopShadingFilter.h"
#include "geometry/MathConstants.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

// The slack of 0.05 radians, about 2.9 degrees, lets a convex face that very nearly goes round
// count as closed.
constexpr double kWallFullCircle = 6.233185307179586;  // 2 pi - 0.05
// Least cosine between the axes of two curved faces that may still form one wall.
constexpr double kWallAxisCosine = 0.9998476951563913; // 1 degree

// The direction's single-precision length when it lies in [1e-6, 1e6].
bool usableWallDirection(const glm::vec3& d, float& length)
{
    length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A NaN length fails both comparisons, so a broken direction is refused as well.
    return length >= 1e-6f && length <= 1e6f;
}

// Computed in double precision because sameWall divides by it and then compares cosines very close
// to 1.
double wallDirectionLength(const glm::vec3& d)
{
    return std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
}

bool isCone(const StepFaceRecord& r)
{
    return r.surfaceKind == StepSurfaceKind::Cone;
}

// The sign is dropped, so cones that open upwards and downwards are measured alike.
double semiAngleDegrees(const StepFaceRecord& r)
{
    return std::abs(r.semiAngle) * Math::kDegPerRad;
}

// Removes the part of the offset that runs along the axis and measures the rest; `unit` must have
// length 1. For an axis along Z through the origin, the point (3, 4, 7) leaves (3, 4, 0) and gives
// 5.
double distanceFromAxis(const glm::dvec3& point, const glm::dvec3& origin, const glm::dvec3& unit)
{
    const glm::dvec3 d = point - origin;
    return glm::length(d - glm::dot(d, unit) * unit);
}

// Whether two edge-adjacent candidates belong to one wall (their records
// `a` and `b` in the frame).
bool sameWall(const StepVerticalFace& ca, const StepFaceRecord& a, const StepVerticalFace& cb,
              const StepFaceRecord& b, double theta)
{
    // A cone must pass two tests here: its half angle below theta and its axis within theta of
    // vertical.
    const auto upright = [theta](const StepFaceRecord& r) {
        if (isCone(r) && !(semiAngleDegrees(r) < theta))
            return false;
        return isVerticalStepFace(r, r.surfaceKind, theta);
    };
    // Two upright neighbours join whatever their surface kinds, so flat sides and the rounded
    // corners between them become one wall. A cone admitted as a cylinder with a half angle of
    // theta or more does not qualify and has to pass the stricter tests below.
    if (upright(a) && upright(b))
        return true;
    // From here on both faces must be of the same sort before their geometry is compared.
    if (ca.wallType != cb.wallType || ca.surfaceKind != cb.surfaceKind ||
        ca.concaveWall != cb.concaveWall || ca.closed != cb.closed ||
        ca.coneAsCylinder != cb.coneAsCylinder)
        return false;
    // Faces numbered as one closed hole belong together even if their radii or axes differ.
    if (ca.wallType == 2 && a.closedHoleId > 0 && a.closedHoleId == b.closedHoleId)
        return true;
    const glm::dvec3 da(a.axis), db(b.axis);
    const double la = wallDirectionLength(a.axis), lb = wallDirectionLength(b.axis);
    // Keeps the divisions below away from zero; the negation also catches NaN.
    if (!(la > 1e-6) || !(lb > 1e-6))
        return false;
    const glm::dvec3 ua = da / la, ub = db / lb;
    // The absolute value treats opposite directions as parallel.
    const double cosine = std::abs(glm::dot(ua, ub));
    if (ca.wallType == 0) {
        // The angle allowed between the normals is theta but at least 1 degree, so a threshold of
        // 0.5 still tolerates 1.
        const double alpha = (theta > 1.0 ? theta : 1.0) * Math::kRadPerDeg;
        // Parallel is not enough: the centroids must also lie within 0.1 of each other along the
        // normal, otherwise the two planes are a step apart.
        return cosine >= std::cos(alpha) && std::abs(glm::dot(ua, glm::dvec3(a.centroid)) -
                                                     glm::dot(ua, glm::dvec3(b.centroid))) <= 0.1;
    }
    if (!(cosine >= kWallAxisCosine))
        return false;
    // The tolerance is 0.1 or a thousandth of the larger radius: 0.1 at radius 20, but 0.5 at
    // radius 500.
    if (!(std::abs(a.radius - b.radius) <=
          std::max(0.1, 0.001 * std::max(std::abs(a.radius), std::abs(b.radius)))))
        return false;
    // Half angles are in radians, so 0.01 is a little under 0.6 degrees.
    if ((isCone(a) || isCone(b)) && !(std::abs(a.semiAngle - b.semiAngle) <= 0.01))
        return false;
    // Measured from both sides, because the axes may differ by up to a degree and an origin far
    // along one axis can lie well off the other. At 1 degree and 100 along the axis the offset is
    // about 1.7.
    return distanceFromAxis(glm::dvec3(b.origin), glm::dvec3(a.origin), ua) <= 0.1 &&
           distanceFromAxis(glm::dvec3(a.origin), glm::dvec3(b.origin), ub) <= 0.1;
}

// Merges one more face into the group. The lowest id becomes the group's id, one hidden face makes
// the group not visible, and one shaded face makes it shaded. The diameter and the shading face
// come from the first face that has them, so they depend on the order of growth.
void absorbWall(StepVerticalFace& group, const StepVerticalFace& n)
{
    group.faceId = std::min(group.faceId, n.faceId);
    group.faceIds.push_back(n.faceId);
    group.topVisible = group.topVisible && n.topVisible;
    group.topShaded = group.topShaded || n.topShaded;
    if (group.topShadingFaceId <= 0 && n.topShadingFaceId > 0)
        group.topShadingFaceId = n.topShadingFaceId;
    if (!group.hasDiameter && n.hasDiameter) {
        group.hasDiameter = true;
        group.diameter = n.diameter;
    }
    if (n.hasHeight) {
        // The bounds of a group without a height are replaced, not merged, as they describe
        // nothing usable. Faces from 0 to 10 and from 8 to 25 give a height of 25.
        group.zMin = group.hasHeight ? std::min(group.zMin, n.zMin) : n.zMin;
        group.zMax = group.hasHeight ? std::max(group.zMax, n.zMax) : n.zMax;
        group.height = std::abs(group.zMax - group.zMin);
        group.hasHeight = true;
    }
}

// Ids below 1 are dropped and a missing key gives an empty set, so callers can test membership
// without further checks.
std::unordered_set<int32_t> positiveIdsAt(const StepFaceSelectionMap& map, const std::string& key)
{
    std::unordered_set<int32_t> ids;
    const auto it = map.find(key);
    if (it != map.end())
        for (int id : it->second)
            if (id >= 1)
                ids.insert(id);
    return ids;
}

// The frame Z extent of each candidate face over the tessellation, in one
// pass over the indices (or the vertices when there are none).
void measureWallHeights(const Mesh& mesh, const glm::mat4& modelToFrame,
                        std::vector<StepVerticalFace>& candidates)
{
    if (candidates.empty() || mesh.geometry == nullptr)
        return;
    const std::vector<glm::vec3>& positions = mesh.geometry->position.data;
    const std::vector<float>& ids = mesh.geometry->face_id.data;
    const std::vector<uint32_t>& indices = mesh.geometry->indices.data;
    if (positions.empty() || ids.empty())
        return;
    // low and high mean nothing until any is set by the first vertex.
    struct Extent
    {
        bool any = false;
        float low = 0.0f, high = 0.0f;
    };
    std::unordered_map<int32_t, Extent> extents;
    // Entered beforehand so that the vertices of all other faces are skipped after one lookup.
    for (const StepVerticalFace& c : candidates)
        extents.emplace(c.faceId, Extent());
    // Vertices beyond the shorter of the two arrays lack a position or a face id and are ignored.
    const std::size_t usable = std::min(positions.size(), ids.size());
    const auto visit = [&](std::size_t v) {
        if (v >= usable)
            return;
        const float id = ids[v];
        // Face ids are stored as floats. The range is checked before the cast because converting
        // NaN or a value of 2^31 or more to int32_t is undefined.
        if (!(id >= 1.0f && id < 2147483648.0f))
            return;
        const auto it = extents.find(static_cast<int32_t>(id));
        if (it == extents.end())
            return;
        // Heights are taken in the frame, so they follow the model's current orientation and not
        // its own Z.
        const float z = (modelToFrame * glm::vec4(positions[v], 1.0f)).z;
        if (!std::isfinite(z))
            return;
        Extent& e = it->second;
        e.low = e.any ? std::min(e.low, z) : z;
        e.high = e.any ? std::max(e.high, z) : z;
        e.any = true;
    };
    // With indices only vertices used by triangles count. A shared vertex is visited several
    // times, which does not alter a minimum or maximum.
    if (!indices.empty())
        for (uint32_t v : indices)
            visit(v);
    else
        for (std::size_t v = 0; v < positions.size(); ++v)
            visit(v);
    for (StepVerticalFace& c : candidates) {
        const Extent& e = extents[c.faceId];
        if (!e.any || !(e.low <= e.high))
            continue;
        c.zMin = e.low;
        c.zMax = e.high;
        c.height = std::abs(c.zMax - c.zMin);
        // A face no taller than 0.01 keeps its bounds but has no height, so absorbWall does not
        // take its extent into a group.
        c.hasHeight = c.height > 0.01;
    }
}

// The Z extent of the whole model; low and high may be infinite and are to be read only while
// valid is true.
struct ModelZRange
{
    bool valid = false;
    double low = 0.0, high = 0.0;
};

ModelZRange modelZRange(const std::vector<StepFaceRecord>& records)
{
    ModelZRange range;
    double low = std::numeric_limits<double>::infinity();
    // Starting from an inverted infinite range, a model without usable records stays infinite and
    // fails the test below.
    double high = -low;
    for (const StepFaceRecord& r : records)
        if (r.faceIndex >= 1 && std::isfinite(r.zMin) && std::isfinite(r.zMax) &&
            r.zMin <= r.zMax) {
            low = std::min(low, r.zMin);
            high = std::max(high, r.zMax);
        }
    // A model no taller than 0.01 is invalid too, since nearly every face of it would span the
    // full height.
    range.valid = std::isfinite(low) && std::isfinite(high) && high - low > 0.01;
    range.low = low;
    range.high = high;
    return range;
}

// Whether a planar or convex group spans the model's whole height.
bool spansWholeHeight(const StepVerticalFace& g, const ModelZRange& model)
{
    // Concave walls are left out, so a through hole is not taken for an outer wall although it
    // runs from foot to top.
    const bool notConcave = g.wallType == 0 || g.wallType == 1;
    return model.valid && notConcave && g.hasHeight && std::isfinite(g.zMin) &&
           std::isfinite(g.zMax) && std::abs(g.zMin - model.low) <= 0.01 &&
           std::abs(g.zMax - model.high) <= 0.01;
}

// The lowest point of the faces named; infinite without one.
double lowestFaceOf(const std::vector<StepFaceRecord>& records,
                    const std::unordered_set<int32_t>& faces)
{
    // Infinity tells measureDownToAnchors that there is no anchor to measure to.
    double lowest = std::numeric_limits<double>::infinity();
    for (const StepFaceRecord& r : records)
        if (faces.count(r.faceIndex) != 0 && std::isfinite(r.zMin))
            lowest = std::min(lowest, r.zMin);
    return lowest;
}

// A planar or convex group from the model's foot to its top measured only
// from its top down to the lowest anchor face, where that lies above the
// foot; the records' heights, in the frame the model's range is read in.
void measureDownToAnchors(StepVerticalFace& g, const std::vector<StepFaceRecord>& records,
                          const ModelZRange& model, double lowestAnchor)
{
    const bool notConcave = g.wallType == 0 || g.wallType == 1;
    if (!notConcave || !g.hasHeight || !model.valid || !std::isfinite(lowestAnchor))
        return;
    // The group's extent is read again from the records, because zMin and zMax in the group come
    // from the tessellation and the model's range does not.
    std::unordered_set<int32_t> faces(g.faceIds.begin(), g.faceIds.end());
    faces.insert(g.faceId);
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const StepFaceRecord& r : records)
        if (faces.count(r.faceIndex) != 0 && std::isfinite(r.zMin) && std::isfinite(r.zMax)) {
            low = std::min(low, r.zMin);
            high = std::max(high, r.zMax);
        }
    // Only a group that reaches both ends of the model is shortened, and only if the anchor lies
    // strictly between them.
    if (std::abs(low - model.low) > 0.01 || std::abs(high - model.high) > 0.01 ||
        lowestAnchor <= low || lowestAnchor >= high)
        return;
    // In a model from 0 to 50 with the lowest anchor at 20, the height drops from 50 to 30. zMin
    // and zMax stay as measured, and a height that is already smaller is kept.
    g.height = std::min(g.height, high - lowestAnchor);
}

// Judges a finished group, after all its faces are joined; a single face might be too short or
// touch no anchor although its wall as a whole qualifies.
bool passesGroupFilters(const StepVerticalFace& g, const StepVerticalFaceFilterOptions& options,
                        const ModelZRange& model, const std::unordered_set<int32_t>& anchors,
                        const std::vector<std::vector<int32_t>>& neighbours)
{
    const bool notConcave = g.wallType == 0 || g.wallType == 1;
    if (options.excludeFullHeightWalls && spansWholeHeight(g, model))
        return false;
    // Concave walls are exempt from the contact rule. For the others one face next to an anchor is
    // enough for the whole group.
    if (options.requireAnchorContact && notConcave) {
        std::vector<int32_t> faces = g.faceIds;
        if (faces.empty())
            faces.push_back(g.faceId);
        const bool touches = std::any_of(faces.begin(), faces.end(), [&](int32_t id) {
            // Neighbour lists are stored at face id - 1; an id without a list counts as touching
            // nothing.
            if (id < 1 || static_cast<std::size_t>(id) > neighbours.size())
                return false;
            const std::vector<int32_t>& list = neighbours[static_cast<std::size_t>(id) - 1];
            return std::any_of(list.begin(), list.end(),
                               [&](int32_t n) { return anchors.count(n) != 0; });
        });
        if (!touches)
            return false;
    }
    // A negative maxHeight means no upper limit. A group without a measured height fails as soon
    // as this filter is on.
    if (options.filterByHeight && !(g.hasHeight && g.height >= options.minHeight &&
                                    (options.maxHeight < 0.0 || g.height <= options.maxHeight)))
        return false;
    if (options.filterConcaveByDiameter && g.wallType == 2) {
        if (!g.hasDiameter)
            return false;
        // A minimum of 3.2 gets a slack of 0.01, the exact counterpart of the small hole test d +
        // 0.01 < 3.2: 3.195 passes here and 3.18 does not.
        if (std::abs(options.minConcaveDiameter - 3.2) <= 0.01)
            return std::isfinite(g.diameter) && g.diameter >= 0.0 && g.diameter + 0.01 >= 3.2;
        // Any other minimum is compared as given, without slack.
        return g.diameter >= options.minConcaveDiameter;
    }
    return true;
}

template <typename Visit>
void forEachVisibleStepModel(Mesh* object, std::unordered_set<Mesh*>& seen, Visit&& visit)
{
    object->traverse([&](Mesh* mesh) {
        // A mesh is marked as seen before its kind and visibility are tested, so one reached
        // through two objects is handled at most once.
        if (mesh == nullptr || !seen.insert(mesh).second || mesh->kind != MeshType::StepModel ||
            !mesh->visibility())
            return;
        visit(mesh);
    });
}

// A model without current records is given its face data back first.
bool hasWallRecords(Mesh* mesh)
{
    if (mesh->stepFaceCache->stepFaceWorldRecords.empty())
        rebuildStepFaceCacheFromSource(mesh);
    // Tested again because the rebuild may leave the records empty; such a mesh is skipped.
    return !mesh->stepFaceCache->stepFaceWorldRecords.empty();
}

} // namespace

// Takes the kind as an argument instead of reading it from the record, so that the caller can have
// a cone judged by the rule for cylinders.
bool isVerticalStepFace(const StepFaceRecord& record, int32_t kind, double thetaDeg)
{
    float length = 0.0f;
    if (!usableWallDirection(record.axis, length))
        return false;
    // The cosine between the axis and vertical; the absolute value makes up and down equal.
    const double r = std::abs(double(record.axis.z)) / double(length);
    const double theta = thetaDeg * Math::kRadPerDeg;
    switch (kind) {
    case StepSurfaceKind::Cylinder:
    case StepSurfaceKind::Cone:
    case StepSurfaceKind::Other:
        // A curved wall stands upright when its axis does. With a threshold of 5 degrees the limit
        // is 0.9962: an axis tilted by 3 degrees gives 0.9986 and passes.
        return r >= std::cos(theta);
    case StepSurfaceKind::Plane:
        // A plane is upright when its normal lies nearly flat, hence the sine: at 5 degrees the
        // limit is 0.0872. The floor of 1e-6 still admits exactly vertical planes at a threshold
        // of 0, and 0.9999 keeps horizontal planes out however large the threshold is.
        return r < 0.9999 && r < std::max(1e-6, std::sin(theta));
    default:
        return false;
    }
}

std::vector<StepVerticalFace>
collectVerticalStepFacesImpl(Mesh* mesh, const StepVerticalFaceFilterOptions& options,
                             const std::unordered_set<int32_t>* faceFilter)
{
    std::vector<StepVerticalFace> result;
    // A null filter means all faces, an empty one means none.
    if (mesh == nullptr || mesh->kind != MeshType::StepModel ||
        (faceFilter != nullptr && faceFilter->empty()) || !ensureCurrentStepFaceSignatures(mesh))
        return result;
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    const double theta = config.verticalAngleThreshold;
    bool shadingValid = false;
    if (options.useTopShading || options.requireTopVisible) {
        // Shading failure is fatal only when visibility is required. Otherwise the records' own
        // topShaded flags decide further down.
        shadingValid = ensureTopShading(mesh, TopShadingSlot::Chain, true, theta, theta);
        if (options.requireTopVisible && !shadingValid)
            return result;
    }
    const StepFaceFrame frame = computeStepFaceFrame(mesh);
    const std::vector<const StepFaceRecord*> table = buildStepFaceTable(mesh);
    // This table is indexed by the face id itself, unlike the neighbour lists, which use id - 1.
    const auto recordOf = [&table](int32_t id) -> const StepFaceRecord* {
        return id >= 1 && static_cast<std::size_t>(id) < table.size()
                   ? table[static_cast<std::size_t>(id)]
                   : nullptr;
    };
    // The records in the model's own coordinates, looked up by id: the diameter below is worked
    // out with modelToFrame, which must not be applied to records already in the frame.
    std::unordered_map<int32_t, const StepFaceRecord*> sources;
    for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceRecords)
        sources[r.faceIndex] = &r;
    const std::unordered_set<int32_t> excluded = positiveIdsAt(options.excludedFaceIds, mesh->uuid);
    const std::unordered_set<int32_t> anchors = positiveIdsAt(options.anchorFaceIds, mesh->uuid);

    const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
    std::vector<StepVerticalFace> candidates;
    std::vector<const StepFaceRecord*> candidateRecords;
    for (const StepFaceRecord& r : records) {
        const int32_t id = r.faceIndex;
        // Excluded faces drop out before grouping, so they cannot link two walls that meet only
        // through them.
        if (id < 1 || (faceFilter != nullptr && faceFilter->count(id) == 0) || excluded.count(id))
            continue;
        int32_t testKind = r.surfaceKind;
        bool coneAsCylinder = false;
        if (isCone(r)) {
            // Cones take part only on request and only with a half angle below the configured
            // limit; any other cone is passed over.
            if (!options.treatShallowConesAsCylinders ||
                !(semiAngleDegrees(r) < config.coneAngleThreshold))
                continue;
            // The axis is then tested as for a cylinder, while surfaceKind in the result still
            // says cone.
            testKind = StepSurfaceKind::Cylinder;
            coneAsCylinder = true;
        }
        if (!isVerticalStepFace(r, testKind, theta))
            continue;
        StepVerticalFace face;
        if (r.surfaceKind == StepSurfaceKind::Plane) {
            face.wallType = 0;
        } else if (r.surfaceKind == StepSurfaceKind::Other) {
            if (!options.includeOtherSurfaces)
                continue;
            face.wallType = 0;
        } else {
            // Material around the face makes it concave (2), material inside it convex (1).
            face.wallType = r.isInternal ? 2 : 1;
        }
        face.faceId = id;
        face.faceIds = {id};
        face.surfaceKind = r.surfaceKind;
        face.concaveWall = face.wallType == 2;
        // A convex face is closed by its own angular span, a concave one by belonging to a closed
        // hole, which may consist of several partial faces. Flat walls count as open.
        face.closed = face.wallType == 1   ? r.angularSpan >= kWallFullCircle
                      : face.wallType == 2 ? r.inClosedHole
                                           : false;
        face.coneAsCylinder = coneAsCylinder;
        face.topShaded = r.topShaded;
        face.topShadingFaceId = r.topShadingFaceIndex;
        if (face.wallType == 2) {
            const auto source = sources.find(id);
            // The hole's radius is preferred; the face's own radius stands in when the hole has
            // none above 0.01.
            const double radius = r.closedHoleRadius > 0.01 ? r.closedHoleRadius : r.radius;
            double diameter = 0.0;
            if (source != sources.end() &&
                closedHoleDiameterInFrame(frame.modelToFrame, *source->second, diameter, radius)) {
                face.hasDiameter = true;
                face.diameter = diameter;
            }
        }
        // Both switches must allow the face, the one for its wall type and the one for open or
        // closed.
        const bool admitted = (face.wallType == 0   ? options.includePlanarWalls
                               : face.wallType == 1 ? options.includeConvexWalls
                                                    : options.includeConcaveWalls) &&
                              (face.closed ? options.includeClosedWalls : options.includeOpenWalls);
        if (!admitted)
            continue;
        // With valid shading the selection rule decides with the help of the whole table,
        // otherwise the plain flag of the record.
        const bool shaded = options.useTopShading && shadingValid
                                ? isTopShadedForSelection(mesh, &r, table, true)
                                : r.topShaded;
        face.topVisible = !shaded;
        if (options.requireTopVisible && shaded)
            continue;
        candidates.push_back(std::move(face));
        candidateRecords.push_back(&r);
    }
    // Must come before the grouping, since absorbWall merges the heights of single faces.
    measureWallHeights(*mesh, frame.modelToFrame, candidates);

    // Edge-connected candidates of one wall, grown depth first.
    const std::vector<std::vector<int32_t>>& neighbours = mesh->stepFaceCache->stepFaceNeighbours;
    // Only candidates are in this map, so growth stops at any face rejected above.
    std::unordered_map<int32_t, std::size_t> byId;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        byId.emplace(candidates[i].faceId, i);
    std::vector<bool> absorbed(candidates.size(), false);
    // Each range is computed only if its option is on. A default range is invalid, which switches
    // off the tests that use it.
    const ModelZRange model = options.excludeFullHeightWalls ? modelZRange(records) : ModelZRange();
    const ModelZRange fullHeight =
        options.fullHeightWallsDownToAnchors ? modelZRange(records) : ModelZRange();
    const double lowestAnchor = lowestFaceOf(records, anchors);
    std::vector<std::size_t> stack;
    for (std::size_t seed = 0; seed < candidates.size(); ++seed) {
        if (absorbed[seed])
            continue;
        // Faces are marked when they are found, not when they are taken from the stack, so none
        // enters a group twice or lands in two groups.
        absorbed[seed] = true;
        StepVerticalFace group = candidates[seed];
        stack.assign(1, seed);
        while (!stack.empty()) {
            const std::size_t c = stack.back();
            stack.pop_back();
            const int32_t cid = candidates[c].faceId;
            // Candidate ids are at least 1, so cid - 1 below cannot wrap round.
            if (static_cast<std::size_t>(cid) > neighbours.size() || recordOf(cid) == nullptr)
                continue;
            for (int32_t n : neighbours[static_cast<std::size_t>(cid) - 1]) {
                const auto found = byId.find(n);
                if (found == byId.end() || absorbed[found->second] || recordOf(n) == nullptr)
                    continue;
                const std::size_t j = found->second;
                // Compared with the face just taken from the stack and not with the seed, so a
                // wall can turn step by step: if A matches B and B matches C, all three join even
                // when A and C would not.
                if (!sameWall(candidates[c], *recordOf(cid), candidates[j], *recordOf(n), theta))
                    continue;
                absorbed[j] = true;
                absorbWall(group, candidates[j]);
                stack.push_back(j);
            }
        }
        std::sort(group.faceIds.begin(), group.faceIds.end());
        group.faceIds.erase(std::unique(group.faceIds.begin(), group.faceIds.end()),
                            group.faceIds.end());
        // Done before the filters so that the height limits see the shortened height. The full
        // height test is unaffected, as it reads zMin and zMax.
        if (options.fullHeightWallsDownToAnchors)
            measureDownToAnchors(group, records, fullHeight, lowestAnchor);
        if (passesGroupFilters(group, options, model, anchors, neighbours))
            result.push_back(std::move(group));
    }
    return result;
}

std::vector<StepVerticalFace> collectVerticalStepFaces(Mesh* mesh,
                                                       const StepVerticalFaceFilterOptions& options)
{
    return collectVerticalStepFacesImpl(mesh, options, nullptr);
}

// Flattens the groups into one list, group after group, with ids ascending inside each group but
// not across the list.
std::vector<int> collectVerticalStepFaceIds(Mesh* mesh,
                                            const StepVerticalFaceFilterOptions& options)
{
    std::vector<int> ids;
    for (const StepVerticalFace& group : collectVerticalStepFaces(mesh, options)) {
        // A group without a face list is represented by its own id.
        if (group.faceIds.empty()) {
            if (group.faceId > 0)
                ids.push_back(group.faceId);
            continue;
        }
        for (int32_t id : group.faceIds)
            if (id > 0)
                ids.push_back(id);
    }
    return ids;
}

std::vector<StepVerticalFaceGroup>
collectVerticalStepFaceGroupsFromObjects(const std::vector<std::string>& objectIds,
                                         const StepVerticalFaceFilterOptions& options)
{
    std::vector<StepVerticalFaceGroup> groups;
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || objectIds.empty())
        return groups;
    // Repeated uuids are skipped here, while `seen` catches a mesh that is reached through
    // different objects, such as a parent and its child.
    std::unordered_set<std::string> seenIds;
    std::unordered_set<Mesh*> seen;
    for (const std::string& id : objectIds) {
        if (id.empty() || !seenIds.insert(id).second)
            continue;
        Mesh* object = scene->getMeshById(id);
        if (object == nullptr)
            continue;
        forEachVisibleStepModel(object, seen, [&](Mesh* mesh) {
            if (!hasWallRecords(mesh))
                return;
            for (StepVerticalFace& face : collectVerticalStepFaces(mesh, options))
                groups.emplace_back(mesh, mesh->uuid, std::move(face));
        });
    }
    return groups;
}

std::vector<StepVerticalFaceGroup>
collectVerticalStepFaceGroupsFromFaceSelection(const StepFaceSelectionMap& selection,
                                               const StepVerticalFaceFilterOptions& options)
{
    std::vector<StepVerticalFaceGroup> groups;
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || selection.empty())
        return groups;
    for (const auto& [uuid, faces] : selection) {
        if (uuid.empty() || faces.empty())
            continue;
        Mesh* mesh = scene->getMeshById(uuid);
        if (mesh == nullptr || mesh->kind != MeshType::StepModel || !mesh->visibility())
            continue;
        std::unordered_set<int32_t> filter;
        for (int id : faces)
            if (id >= 1)
                filter.insert(id);
        if (filter.empty() || !hasWallRecords(mesh))
            continue;
        // The filter limits the candidates themselves, so a wall consists of selected faces only:
        // unselected neighbours are not added, and a gap in the selection can split one wall into
        // several groups.
        for (StepVerticalFace& face : collectVerticalStepFacesImpl(mesh, options, &filter))
            groups.emplace_back(mesh, mesh->uuid, std::move(face));
    }
    return groups;
}

} // namespace StepFaceSelection
