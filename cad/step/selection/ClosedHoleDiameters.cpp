/*
 * Measures the closed holes touched by a selection. One shared visitor resolves each mesh, brings
 * its signatures up to date and reduces the selected faces to one record per hole, which it hands
 * to the two queries. The minimum query uses the stored radii alone, while the grouping query goes
 * back to the model record of the same face and sends its circle through the mesh's world matrix.
 * Holes whose measures are unusable are left out rather than reported as errors.
 */
#include "cad/step/selection/ClosedHoleDiameters.h"

#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace StepFaceSelection {

namespace {

// A finite length above 1e-9, normalised in place.
bool normaliseAxis(glm::vec3& v)
{
    const float length = glm::length(v);
    if (!std::isfinite(length) || !(length > 1e-9f))
        return false;
    v /= length;
    return true;
}

// The radius stored for the whole hole wins over that of the single face; a value of 0.01 or less,
// or NaN, counts as not set.
double holeRadiusOf(const StepFaceRecord& r)
{
    return r.closedHoleRadius > 0.01 ? r.closedHoleRadius : r.radius;
}

double holeDepthOf(const StepFaceRecord& r)
{
    if (r.closedHoleDepth > 0.01)
        return r.closedHoleDepth;
    if (r.wallHeight > 0.01)
        return r.wallHeight;
    // An inverted or NaN range gives 0, which the grouping query then rejects as too shallow.
    return r.wallZMax >= r.wallZMin ? r.wallZMax - r.wallZMin : 0.0;
}

const StepFaceRecord* firstRecordOfFace(const std::vector<StepFaceRecord>& records, int32_t id)
{
    const auto it = std::find_if(records.begin(), records.end(),
                                 [id](const StepFaceRecord& r) { return r.faceIndex == id; });
    return it == records.end() ? nullptr : &*it;
}

// Calls `visit` once per selected hole of each current STEP model of the
// map, with its mesh and the current record of the first selected face.
void forEachSelectedHole(const StepFaceSelectionMap& selection,
                         const std::function<void(Mesh&, const StepFaceRecord&)>& visit)
{
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr)
        return;
    for (const auto& [uuid, faces] : selection) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (mesh == nullptr || mesh->kind != MeshType::StepModel ||
            !ensureCurrentStepFaceSignatures(mesh))
            continue;
        // One set per mesh, because hole numbers are only compared within a mesh: hole 1 of two
        // meshes is visited twice.
        std::set<int32_t> holes;
        for (int32_t id : faces) {
            if (id < 1)
                continue;
            const StepFaceRecord* r =
                firstRecordOfFace(mesh->stepFaceCache->stepFaceWorldRecords, id);
            // The insert comes last, so a face that is not part of a hole cannot use up its
            // number.
            if (r == nullptr || !r->inClosedHole || !holes.insert(r->closedHoleId).second)
                continue;
            visit(*mesh, *r);
        }
    }
}

} // namespace

bool closedHoleDiameterInFrame(const glm::mat4& modelToFrame, const StepFaceRecord& source,
                               double& diameter, double radius)
{
    diameter = 0.0;
    if (!std::isfinite(radius) || !(radius > 0.01))
        return false;
    glm::vec3 a = source.axis;
    if (!normaliseAxis(a))
        return false;
    // The helper vector must not be near parallel to the axis, or the cross product would vanish.
    // Once |a.z| reaches 0.9, the x part of the unit axis is at most about 0.44, so x serves well.
    const glm::vec3 reference =
        std::abs(a.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 u = glm::cross(a, reference);
    if (!normaliseAxis(u))
        return false;
    glm::vec3 v = glm::cross(a, u);
    if (!normaliseAxis(v))
        return false;
    // The 3 x 3 part drops the translation, which must not affect directions.
    const glm::mat3 linear(modelToFrame);
    const glm::vec3 mu = linear * u;
    const glm::vec3 mv = linear * v;
    const double s = glm::dot(mu, mu);
    const double t = glm::dot(mv, mv);
    const double c = glm::dot(mu, mv);
    if (!std::isfinite(s) || !std::isfinite(t) || !std::isfinite(c))
        return false;
    // The smaller eigenvalue of the matrix [s c; c t], whose root is the least stretch within the
    // circle's plane. For an axis along z and a scale of (2, 1, 1), s = 1, t = 4 and c = 0 give
    // lambda = (5 - 3) / 2 = 1, so radius 3 yields diameter 6 and not 12. The clamps absorb small
    // negative rounding errors.
    const double lambda =
        std::max(0.0, (s + t - std::sqrt(std::max(0.0, (s - t) * (s - t) + 4.0 * c * c))) * 0.5);
    const double g = std::sqrt(lambda);
    if (!std::isfinite(g) || !(g > 1e-9))
        return false;
    diameter = 2.0 * radius * g;
    return std::isfinite(diameter) && diameter > 0.01;
}

bool getMinSelectedClosedHoleDiameter(const StepFaceSelectionMap& selection, double& minDiameter)
{
    minDiameter = 0.0;
    bool found = false;
    double smallest = 0.0;
    forEachSelectedHole(selection, [&](Mesh&, const StepFaceRecord& r) {
        const double diameter = 2.0 * holeRadiusOf(r);
        if (!(diameter > 0.01))
            return;
        if (!found || diameter < smallest)
            smallest = diameter;
        found = true;
    });
    if (found)
        minDiameter = smallest;
    return found;
}

std::vector<ClosedHoleCombination>
getSelectedClosedHoleCombinations(const StepFaceSelectionMap& selection)
{
    std::vector<ClosedHoleCombination> combinations;
    forEachSelectedHole(selection, [&](Mesh& mesh, const StepFaceRecord& r) {
        // The axis has to be in model coordinates here, since the world matrix is applied to it
        // next; the axis of the visited world record would be transformed twice.
        const StepFaceRecord* source =
            firstRecordOfFace(mesh.stepFaceCache->stepFaceRecords, r.faceIndex);
        if (source == nullptr)
            return;
        double diameter = 0.0;
        if (!closedHoleDiameterInFrame(mesh.stepFaceCache->stepFaceWorldMatrix, *source, diameter,
                                       holeRadiusOf(r)))
            return;
        const double depth = holeDepthOf(r);
        if (!std::isfinite(depth) || !(depth > 0.01))
            return;
        const bool blind = r.closedHoleHasFloor;
        // Holes are compared with the first member of a group, whose values never move. Depths
        // being equal, diameters 5.00000, 5.00008 and 5.00016 form two groups: the second joins
        // the first, the third starts its own.
        const auto same = std::find_if(
            combinations.begin(), combinations.end(), [&](const ClosedHoleCombination& k) {
                return std::abs(k.diameter - diameter) <= 1e-4 &&
                       std::abs(k.depth - depth) <= 1e-4 && k.blind == blind;
            });
        if (same != combinations.end())
            ++same->count;
        else
            combinations.push_back({diameter, depth, blind, 1});
    });
    // Compares exactly, without the grouping tolerance, because a tolerant comparison would not be
    // a valid ordering for std::sort.
    std::sort(combinations.begin(), combinations.end(),
              [](const ClosedHoleCombination& x, const ClosedHoleCombination& y) {
                  if (x.diameter != y.diameter)
                      return x.diameter < y.diameter;
                  if (x.depth != y.depth)
                      return x.depth < y.depth;
                  return x.blind && !y.blind;
              });
    return combinations;
}

} // namespace StepFaceSelection
