/*
 * Finds the vertical faces of an object's STEP meshes whose triangle edges run along a closed
 * contour in plan view. The entry point walks the object's subtree and passes each visible mesh
 * with current signatures to a helper. That helper takes the vertical face ids from the records,
 * maps the triangles through the mesh's step face frame and measures them against the contour. The
 * contour must therefore use the x and y of that same frame.
 */
#include "cad/step/selection/ContourBoundaryWalls.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceFrame.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/VerticalStepFaces.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

using Contour = std::vector<std::pair<double, double>>;

// The bounding box of one face, plus whether any of its edges lies on the contour. The first point
// sets both ends of each range, so the initial zeros never widen the box.
struct ContourFaceExtent
{
    bool initialized = false;
    bool onContour = false;
    double xMin = 0.0, xMax = 0.0;
    double yMin = 0.0, yMax = 0.0;
    double zMin = 0.0, zMax = 0.0;

    void extend(const glm::vec3& p)
    {
        if (!initialized) {
            xMin = xMax = p.x;
            yMin = yMax = p.y;
            zMin = zMax = p.z;
            initialized = true;
            return;
        }
        xMin = std::min(xMin, double(p.x));
        xMax = std::max(xMax, double(p.x));
        yMin = std::min(yMin, double(p.y));
        yMax = std::max(yMax, double(p.y));
        zMin = std::min(zMin, double(p.z));
        zMax = std::max(zMax, double(p.z));
    }
};

// The squared distance of (x, y) to the closed contour.
double squaredDistanceToContour(const Contour& contour, double x, double y)
{
    double best = std::numeric_limits<double>::infinity();
    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [px, py] = contour[i];
        // The index wraps round to close the contour, so the first point need not be repeated at
        // the end; a repeated one makes a segment without length, which is measured as a point.
        const auto& [qx, qy] = contour[(i + 1) % n];
        const double dx = qx - px, dy = qy - py;
        const double length2 = dx * dx + dy * dy;
        double cx = px, cy = py;
        if (length2 > 1e-18) {
            // Clamping keeps the nearest point on the segment. From (0, 0) to (10, 0), the point
            // (13, 4) gives t = 1.3, cut to 1, and a squared distance of 9 + 16 = 25.
            const double t = std::clamp(((x - px) * dx + (y - py) * dy) / length2, 0.0, 1.0);
            cx = px + t * dx;
            cy = py + t * dy;
        }
        best = std::min(best, (x - cx) * (x - cx) + (y - cy) * (y - cy));
    }
    return best;
}

// The mesh and every node above it up to `object` are shown.
bool shownUpTo(const Mesh* mesh, const Mesh* object)
{
    // Climbs through the parents, so one hidden group hides the meshes below it. Running out of
    // parents before meeting the object also counts as not shown.
    for (const Mesh* m = mesh; m != nullptr; m = m->parent) {
        if (!m->visibility())
            return false;
        if (m == object)
            return true;
    }
    return false;
}

std::vector<int> boundaryWallsOf(Mesh* mesh, const Contour& contour, double tol)
{
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    std::unordered_set<int32_t> vertical;
    for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
        if (r.faceIndex >= 1 && isVerticalStepFace(r, r.surfaceKind, config.verticalAngleThreshold))
            vertical.insert(r.faceIndex);
    if (vertical.empty())
        return {};
    const Geometry& g = *mesh->geometry;
    const std::vector<uint32_t>& indices = g.indices.data;
    const std::vector<glm::vec3>& positions = g.position.data;
    const std::vector<float>& ids = g.face_id.data;
    if (indices.empty() || positions.empty() || ids.empty())
        return {};
    const glm::mat4 m = computeStepFaceFrame(mesh).modelToFrame;
    // An upright edge shrinks to a point in plan and says nothing about direction. Ignoring edges
    // up to a quarter of the tolerance keeps a wall that only touches the contour at a corner from
    // counting through that edge.
    const double shortest2 = (0.25 * tol) * (0.25 * tol);
    const double reach2 = tol * tol;
    std::unordered_map<int32_t, ContourFaceExtent> extents;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        int32_t face[3] = {0, 0, 0};
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = indices[t + static_cast<std::size_t>(k)];
            // The ids are floats: NaN or a magnitude of 2^31 and more fails here, since converting
            // it to int32_t would be undefined.
            if (v >= positions.size() || v >= ids.size() || !(std::abs(ids[v]) < 2147483648.0f))
                continue;
            const int32_t id = static_cast<int32_t>(ids[v]);
            if (vertical.count(id) == 0)
                continue;
            face[k] = id;
            p[k] = glm::vec3(m * glm::vec4(positions[v], 1.0f));
            // Grows with every vertex of the face, near the contour or not, so the box describes
            // the whole wall.
            extents[id].extend(p[k]);
        }
        static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        for (const auto& e : kEdges) {
            const int a = e[0], b = e[1];
            // A 0 marks a skipped corner, which cannot clash with a real id because the vertical
            // set holds ids from 1 up.
            if (face[a] == 0 || face[a] != face[b])
                continue;
            const double dx = double(p[b].x) - p[a].x, dy = double(p[b].y) - p[a].y;
            if (!(dx * dx + dy * dy > shortest2))
                continue;
            // Both ends must be within reach: a wall that meets the contour at a right angle has
            // only one end there.
            if (squaredDistanceToContour(contour, p[a].x, p[a].y) <= reach2 &&
                squaredDistanceToContour(contour, p[b].x, p[b].y) <= reach2)
                extents[face[a]].onContour = true;
        }
    }
    std::vector<int> kept;
    // Slivers without real height or plan width are dropped. The map has no fixed order, so the
    // ids are sorted afterwards to give a repeatable result.
    for (const auto& [id, e] : extents)
        if (e.initialized && e.onContour && e.zMax - e.zMin > 0.01 &&
            std::max(e.xMax - e.xMin, e.yMax - e.yMin) > 0.25 * tol)
            kept.push_back(id);
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

} // namespace

StepFaceSelectionMap collectTopViewContourBoundaryVerticalFaceIds(const std::string& objectId,
                                                                  const Contour& contour,
                                                                  double tolerance)
{
    StepFaceSelectionMap result;
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || objectId.empty() || contour.size() < 3 || !std::isfinite(tolerance) ||
        !(tolerance > 0.0))
        return result;
    Mesh* object = scene->getMeshById(objectId);
    if (object == nullptr)
        return result;
    std::unordered_set<Mesh*> seen;
    object->traverse([&](Mesh* mesh) {
        // The cheap tests come first, and the geometry is checked here because boundaryWallsOf
        // dereferences it without a test of its own.
        if (mesh == nullptr || !seen.insert(mesh).second || mesh->kind != MeshType::StepModel ||
            !shownUpTo(mesh, object) || mesh->geometry == nullptr ||
            !ensureCurrentStepFaceSignatures(mesh))
            return;
        std::vector<int> walls = boundaryWallsOf(mesh, contour, tolerance);
        // Meshes without a matching wall get no entry, so an empty map means that nothing was
        // found.
        if (!walls.empty())
            result[mesh->uuid] = std::move(walls);
    });
    return result;
}

} // namespace StepFaceSelection
