/*
 * Measures depths by moving mesh points into the active work frame and negating their z, so a
 * point under the origin plane gives a positive number. One path takes the world box of each mesh
 * and joins the results into a single depth or a sentinel. The other flattens outlines into x/y
 * rings, then searches the models' vertices for the best z among those that a ring accepts. The
 * two outline functions share that search and differ in their start value, their ordering and
 * their ring test. The sentinels are ordinary doubles, so callers must compare against them before
 * calculating with a result.
 */
#include "scene/services/MeshDepths.h"

#include "geometry/FramePoint.h"
#include "geometry/PointClassifier.h"
#include "geometry/clipper2/Clipper2Core.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace meshdepths {

namespace {

// A vertex this close to an outline's edge counts as on it.
constexpr double kOnOutline = 0.01;

// The mesh's own vertices in the frame `toFrame` maps world points into.
std::vector<glm::vec3> verticesIn(const Mesh& mesh, const glm::mat4& toFrame)
{
    // Only stored vertices are returned, in stored order and without regard to indices. The
    // outline rings depend on that order, and a face crossing an outline without a vertex there
    // goes unseen.
    std::vector<glm::vec3> points;
    if (!mesh.geometry)
        return points;
    const glm::mat4 toward = toFrame * mesh.worldMatrix;
    points.reserve(mesh.geometry->position.data.size());
    for (const glm::vec3& p : mesh.geometry->position.data)
        points.push_back(transformPoint(toward, p));
    return points;
}

double squaredDistanceToSegment(const Clipper2Lib::PointD& p, const Clipper2Lib::PointD& a,
                                const Clipper2Lib::PointD& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the segment. A segment of zero length
    // would divide by zero, so it is treated as the point a. The clamp makes points beyond an end
    // measure to that end.
    double t = length > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// One closed outline seen from above: inside, on, or within kOnOutline of
// its edges. It stays where it was made: its classifier refers to its ring.
class OutlineRegion
{
public:
    // The classifier is bound to the member ring, not to the parameter, which has been moved from
    // by then.
    explicit OutlineRegion(Clipper2Lib::PathD outline) : ring(std::move(outline)), classifier(ring)
    {
        // Starting from inverted infinities lets the first point set all four limits. With an
        // empty ring they stay inverted and nearBox refuses every point.
        lowX = lowY = std::numeric_limits<double>::infinity();
        highX = highY = -std::numeric_limits<double>::infinity();
        for (const Clipper2Lib::PointD& p : this->ring) {
            lowX = std::min(lowX, p.x);
            lowY = std::min(lowY, p.y);
            highX = std::max(highX, p.x);
            highY = std::max(highY, p.y);
        }
    }

    bool holds(const Clipper2Lib::PointD& p) const
    {
        // The box test comes first because it is cheap and spares most far points the walk along
        // the ring. The edge test then adds points that the classifier puts outside but that lie
        // within the tolerance.
        return nearBox(p) &&
               (classifier.classify(p) != Clipper2Lib::PointInPolygonResult::IsOutside ||
                nearEdge(p));
    }

    bool onEdge(const Clipper2Lib::PointD& p) const { return nearBox(p) && nearEdge(p); }

    OutlineRegion(const OutlineRegion&) = delete;
    OutlineRegion& operator=(const OutlineRegion&) = delete;

private:
    bool nearBox(const Clipper2Lib::PointD& p) const
    {
        return p.x >= lowX - kOnOutline && p.x <= highX + kOnOutline && p.y >= lowY - kOnOutline &&
               p.y <= highY + kOnOutline;
    }

    bool nearEdge(const Clipper2Lib::PointD& p) const
    {
        // For i = 0 the previous point is the last one, which closes the ring. Both sides of the
        // comparison are squared, which avoids a square root per edge.
        for (std::size_t i = 0; i < ring.size(); ++i)
            if (squaredDistanceToSegment(p, ring[i == 0 ? ring.size() - 1 : i - 1], ring[i]) <=
                kOnOutline * kOnOutline)
                return true;
        return false;
    }

    // Must stay declared before the classifier: members are initialised in declaration order, and
    // the classifier is built from this ring.
    Clipper2Lib::PathD ring;
    Utility::contour::PointClassifier classifier;
    double lowX, lowY, highX, highY;
};

// The closed outlines `ids` seen from above in the frame; false when the
// scene lacks one.
bool outlineRegions(Scene& scene, const std::vector<std::string>& ids, const glm::mat4& toFrame,
                    std::vector<std::unique_ptr<OutlineRegion>>& regions)
{
    // A missing id fails the whole call, while an outline with fewer than three points is merely
    // skipped, so true can come with no regions at all. Regions are held by pointer because they
    // can be neither copied nor moved.
    for (const std::string& id : ids) {
        const Mesh* outline = scene.getMeshById(id);
        if (!outline)
            return false;
        Clipper2Lib::PathD ring;
        for (const glm::vec3& p : verticesIn(*outline, toFrame))
            ring.emplace_back(p.x, p.y);
        if (ring.size() >= 3)
            regions.push_back(std::make_unique<OutlineRegion>(std::move(ring)));
    }
    return true;
}

} // namespace

double common(const std::vector<double>& depths)
{
    // Depths 5 and 5 give 5, while 5 and 5.001 give kDifferentDepths, as there is no tolerance.
    if (depths.empty())
        return kNoDepth;
    for (double d : depths)
        if (d != depths.front())
            return kDifferentDepths;
    return depths.front();
}

AxisNodeMesh* activeFrame(Scene* scene)
{
    return scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
}

double belowActiveFrame(Scene* scene, const std::vector<std::string>& ids)
{
    AxisNodeMesh* node = activeFrame(scene);
    if (ids.empty() || !node)
        return kNoDepth;
    const glm::mat4 inverse = glm::inverse(node->worldMatrix);
    std::vector<double> depths;
    for (const std::string& id : ids) {
        Mesh* mesh = scene->getMeshById(id);
        if (!mesh)
            continue;
        const glm::AABB world = mesh->getWorldBounds();
        if (world.isEmpty())
            continue;
        // With an unrotated frame at world height 50 and a box bottom at 20, the local z is -30
        // and the depth 30.
        depths.push_back(-double(transformPoint(inverse, world.min).z));
    }
    return common(depths);
}

namespace {

// The depth below the active frame of the models' vertex that `better`
// ranks first among those `counts` takes against one of the outlines, as
// seen from above in that frame; kNoDepth when the frame, a model or an
// outline is missing, or no vertex counts.
template <typename Better, typename Counts>
double outlineVertexDepth(Scene* scene, const std::vector<std::string>& models,
                          const std::vector<std::string>& outlines, double none, Better better,
                          Counts counts)
{
    AxisNodeMesh* node = activeFrame(scene);
    if (!node || models.empty() || outlines.empty())
        return kNoDepth;
    const glm::mat4 toFrame = glm::inverse(node->worldMatrix);
    std::vector<std::unique_ptr<OutlineRegion>> regions;
    if (!outlineRegions(*scene, outlines, toFrame, regions) || regions.empty())
        return kNoDepth;
    // `none` must be the infinity that any finite z beats. It doubles as the mark that no vertex
    // was accepted, which the isfinite test at the end relies on.
    double best = none;
    for (const std::string& id : models) {
        const Mesh* model = scene->getMeshById(id);
        if (!model)
            return kNoDepth;
        for (const glm::vec3& p : verticesIn(*model, toFrame)) {
            // Comparing z first skips the costly outline tests for vertices that couldn't improve
            // the result.
            if (!better(p.z, best))
                continue;
            const Clipper2Lib::PointD seen(p.x, p.y);
            if (std::any_of(regions.begin(), regions.end(),
                            [&](const auto& region) { return counts(*region, seen); }))
                best = p.z;
        }
    }
    return std::isfinite(best) ? -best : kNoDepth;
}

} // namespace

double lowestInsideOutlines(Scene* scene, const std::vector<std::string>& models,
                            const std::vector<std::string>& outlines)
{
    // Accepted vertices at z -12 and -30 leave -30 as the lowest, returned as a depth of 30.
    return outlineVertexDepth(
        scene, models, outlines, std::numeric_limits<double>::infinity(),
        [](double z, double lowest) { return z < lowest; },
        [](const OutlineRegion& region, const Clipper2Lib::PointD& p) { return region.holds(p); });
}

double highestOnOutlines(Scene* scene, const std::vector<std::string>& models,
                         const std::vector<std::string>& outlines)
{
    // Vertices well inside an outline are ignored here, so a higher face within the ring doesn't
    // count as the rim.
    return outlineVertexDepth(
        scene, models, outlines, -std::numeric_limits<double>::infinity(),
        [](double z, double highest) { return z > highest; },
        [](const OutlineRegion& region, const Clipper2Lib::PointD& p) { return region.onEdge(p); });
}

} // namespace meshdepths
