/*
 * Builds a closed outline at the bottom of each hole touched by the selection. Per mesh, the
 * selected faces are first resolved to holes and a face-to-hole index is filled, then one pass
 * over the mesh indices collects corners near each hole's bottom. The corners are finally sorted
 * by angle around their mean point, and outlines without area are dropped. The index stores
 * positions in the hole list, so that list must keep its order until the corners are gathered.
 */
#include "cad/step/selection/HoleBottomContours.h"

#include "cad/step/selection/LogicalClosedHoles.h"
#include "cad/step/selection/StepFaceFrame.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

constexpr double kGridCell = 0.0001;
// llround is defined only below 2^63 in magnitude.
constexpr double kLargestGridKey = 9.2e18;

// The corners are keyed by rounded XY in an ordered map, which removes the repeats of shared
// vertices and gives a fixed order before the angle sort.
struct HoleOutline
{
    ClosedHoleBottomContour contour;
    std::map<std::pair<long long, long long>, std::array<float, 3>> corners;
};

bool usableMesh(const Mesh* mesh)
{
    if (mesh == nullptr || mesh->kind != MeshType::StepModel || mesh->geometry == nullptr)
        return false;
    const Geometry& g = *mesh->geometry;
    return !g.position.data.empty() && !g.face_id.data.empty() && !g.indices.data.empty();
}

// The holes the entry's faces reach, in order, each with its faces.
std::vector<HoleOutline> holesOf(Mesh* mesh, const std::string& uuid, const std::vector<int>& faces,
                                 std::unordered_map<int32_t, std::size_t>& faceToHole)
{
    std::vector<HoleOutline> holes;
    const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
    // Several selected faces of one hole produce one outline; a hole that was rejected is not
    // tried again either.
    std::unordered_set<int32_t> handled;
    for (int id : faces) {
        const StepFaceRecord* r = id >= 1 ? findStepFaceRecord(records, id) : nullptr;
        if (r == nullptr || !r->inClosedHole || r->closedHoleId < 1 ||
            !handled.insert(r->closedHoleId).second)
            continue;
        // One selected face is enough: the outline uses all faces of its hole.
        const std::vector<int32_t> holeFaces = collectClosedHoleFaceIds(mesh, r->closedHoleId);
        if (holeFaces.empty())
            continue;
        // Infinity marks that no face gave a height. The lowest wall start among the hole's faces
        // becomes the bottom, so with -12 and -20 it is -20.
        double bottom = std::numeric_limits<double>::infinity();
        for (int32_t f : holeFaces)
            if (const StepFaceRecord* face = findStepFaceRecord(records, f))
                bottom = std::min(bottom, face->wallZMin);
        if (!std::isfinite(bottom))
            continue;
        HoleOutline hole;
        hole.contour.meshUuid = uuid;
        hole.contour.closedHoleId = r->closedHoleId;
        hole.contour.blind = r->closedHoleHasFloor;
        hole.contour.bottomZ = bottom;
        // Must run before the push, while `holes.size()` is still the index the new hole will get.
        // A face already mapped keeps its earlier hole.
        for (int32_t f : holeFaces)
            faceToHole.emplace(f, holes.size());
        holes.push_back(std::move(hole));
    }
    return holes;
}

// One pass over the indices for all holes of the entry: each vertex at its
// hole's bottom lands in its grid cell, a later one replacing an earlier.
void gatherCorners(const Mesh& mesh, const glm::mat4& modelToFrame,
                   const std::unordered_map<int32_t, std::size_t>& faceToHole,
                   std::vector<HoleOutline>& holes)
{
    const Geometry& g = *mesh.geometry;
    const std::vector<glm::vec3>& positions = g.position.data;
    const std::vector<float>& ids = g.face_id.data;
    for (uint32_t v : g.indices.data) {
        if (v >= positions.size() || v >= ids.size())
            continue;
        const float id = ids[v];
        // Rejects NaN and values the int32_t cast below could not hold.
        if (!(std::abs(id) < 2147483648.0f))
            continue;
        const auto hole = faceToHole.find(static_cast<int32_t>(id));
        if (hole == faceToHole.end())
            continue;
        HoleOutline& outline = holes[hole->second];
        const glm::vec4 p = modelToFrame * glm::vec4(positions[v], 1.0f);
        // Keeps vertices up to 0.01 from the bottom on either side: for a bottom at -20, a vertex
        // at -19.995 stays and one at -19.98 is passed over.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
            std::abs(double(p.z) - outline.contour.bottomZ) > 0.01)
            continue;
        const double kx = double(p.x) / kGridCell;
        const double ky = double(p.y) / kGridCell;
        // A coordinate too large for a grid key is passed over like a bad
        // index.
        if (!(std::abs(kx) < kLargestGridKey) || !(std::abs(ky) < kLargestGridKey))
            continue;
        // The bottom's Z replaces the vertex's own, so the outline is exactly flat.
        outline.corners[{std::llround(kx), std::llround(ky)}] = {
            p.x, p.y, static_cast<float>(outline.contour.bottomZ)};
    }
}

// Fills the contour's points and tells whether they enclose an area; on false the caller drops the
// hole.
bool finishOutline(HoleOutline& outline)
{
    if (outline.corners.size() < 3)
        return false;
    std::vector<std::array<float, 3>>& points = outline.contour.points;
    double cx = 0.0, cy = 0.0;
    for (const auto& [key, corner] : outline.corners) {
        points.push_back(corner);
        cx += corner[0];
        cy += corner[1];
    }
    // The centre is the plain mean of the corners, so densely tessellated stretches pull it
    // towards them.
    cx /= static_cast<double>(points.size());
    cy /= static_cast<double>(points.size());
    // Equal angles keep grid-key order.
    std::stable_sort(points.begin(), points.end(), [cx, cy](const auto& a, const auto& b) {
        // Rising atan2 values order the points counter-clockwise in the frame's XY plane, starting
        // from the negative X direction.
        return std::atan2(a[1] - cy, a[0] - cx) < std::atan2(b[1] - cy, b[0] - cx);
    });
    // Shoelace sum over consecutive points, with the modulo closing the ring. A unit square sums
    // to 2, so its area is 1.
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        twiceArea += double(a[0]) * b[1] - double(b[0]) * a[1];
    }
    // Corners on one line enclose practically no area and give no contour.
    return std::abs(twiceArea) * 0.5 > 1e-8;
}

} // namespace

std::vector<ClosedHoleBottomContour>
collectSelectedClosedHoleBottomContours(const StepFaceSelectionMap& selection)
{
    std::vector<ClosedHoleBottomContour> contours;
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || selection.empty())
        return contours;
    for (const auto& [uuid, faces] : selection) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (!usableMesh(mesh) || !ensureCurrentStepFaceSignatures(mesh))
            continue;
        // Computed once per mesh, because all its holes are measured in the same frame.
        const StepFaceFrame frame = computeStepFaceFrame(mesh);
        std::unordered_map<int32_t, std::size_t> faceToHole;
        std::vector<HoleOutline> holes = holesOf(mesh, uuid, faces, faceToHole);
        if (holes.empty())
            continue;
        gatherCorners(*mesh, frame.modelToFrame, faceToHole, holes);
        for (HoleOutline& hole : holes)
            if (finishOutline(hole))
                contours.push_back(std::move(hole.contour));
    }
    return contours;
}

} // namespace StepFaceSelection
