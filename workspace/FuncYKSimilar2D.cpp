// The scene-wide searches of FuncYK over 2D drawings: same-size rectangles
// and same-radius circles, measured in the active coordinate system.
#include "workspace/FuncYK.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/FeatureCandidates.h"
#include "workspace/FuncYKGrouping.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace {

// Serves four purposes in measureRect: merging near points, the hull's tolerance, the allowed
// difference of opposite sides and the shortest accepted side.
constexpr double kRectMerge = 0.005;
constexpr double kRectCorner = 0.001;
constexpr double kRectLengthFloor = 1e-12;
constexpr float kResampleStep = 0.01f;
constexpr double kOnRadius = 0.001;
constexpr double kShareOnRadius = 0.95;

using RectKey = std::array<int64_t, 3>;

// The rectangle's (short, long) sides, or none.
bool measureRect(const std::vector<glm::dvec2>& mapped, double& shortSide, double& longSide)
{
    std::vector<glm::dvec2> points = mapped;
    // Sorting brings repeated corners next to each other, since the merge below compares a point
    // with the last kept one alone.
    std::sort(points.begin(), points.end(), [](const glm::dvec2& a, const glm::dvec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::vector<glm::dvec2> kept;
    for (const glm::dvec2& p : points)
        if (kept.empty() || std::fabs(p.x - kept.back().x) > kRectMerge ||
            std::fabs(p.y - kept.back().y) > kRectMerge)
            kept.push_back(p);
    if (kept.size() < 4)
        return false;
    // Taking the hull makes the result independent of the order in which the outline was drawn and
    // of points inside it.
    const std::vector<glm::dvec2> hull = featurecandidates::monotoneChainHull(kept, kRectMerge);
    if (hull.size() != 4)
        return false;
    glm::dvec2 edge[4];
    double length[4];
    for (std::size_t i = 0; i < 4; ++i) {
        edge[i] = hull[(i + 1) % 4] - hull[i];
        length[i] = glm::length(edge[i]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t j = (i + 1) % 4;
        // The floor prevents a division by zero. An edge of no length yields cosine 0 and passes
        // here, but the shortest-side test at the end drops it.
        const double cosine = glm::dot(edge[i], edge[j]) / (std::max(length[i], kRectLengthFloor) *
                                                            std::max(length[j], kRectLengthFloor));
        if (!(std::fabs(cosine) < kRectCorner))
            return false;
    }
    // Opposite sides of 10.000 and 10.004 pass and are averaged to 10.002.
    if (std::fabs(length[0] - length[2]) > kRectMerge ||
        std::fabs(length[1] - length[3]) > kRectMerge)
        return false;
    const double a = (length[0] + length[2]) / 2.0;
    const double b = (length[1] + length[3]) / 2.0;
    shortSide = std::min(a, b);
    longSide = std::max(a, b);
    return shortSide >= kRectMerge;
}

// The mean radius of the outline's resampled segments, when enough of the
// points lie on it.
bool measureCircle(const std::vector<glm::vec3>& mapped, double& radius)
{
    if (mapped.size() < 2)
        return false;
    std::vector<glm::vec3> points;
    // Points are read in pairs as separate segments; an odd last point is ignored.
    for (std::size_t i = 0; i + 1 < mapped.size(); i += 2) {
        const glm::vec3 a = mapped[i];
        const glm::vec3 b = mapped[i + 1];
        const float d = glm::length(b - a);
        if (d >= kResampleStep) {
            // Resampling is what tells a circle from other outlines: the corners of a square of
            // side 2 all lie 1.414 from its centre, but points along its sides come as near as 1.
            // A segment of 0.035 is cut into 3 steps and adds 6 points, inner joints twice. The
            // length test above guarantees at least one step.
            const int n = static_cast<int>(d / kResampleStep);
            const glm::vec3 step = (b - a) / static_cast<float>(n);
            for (int k = 0; k < n; ++k) {
                points.push_back(a + static_cast<float>(k) * step);
                points.push_back(a + static_cast<float>(k + 1) * step);
            }
        } else {
            points.push_back(a);
            points.push_back(b);
        }
    }
    glm::dvec3 sum(0.0);
    for (const glm::vec3& p : points)
        sum += glm::dvec3(p);
    // Two or more points read mean at least one segment, so the count is above zero. Long segments
    // carry more samples, so the centre follows the outline's length and not its vertex density.
    const glm::vec3 centre = glm::vec3(sum / double(points.size()));
    std::vector<double> distances;
    distances.reserve(points.size());
    double total = 0.0;
    for (const glm::vec3& p : points) {
        distances.push_back(double(glm::length(p - centre)));
        total += distances.back();
    }
    radius = total / double(points.size());
    std::size_t on = 0;
    for (double d : distances)
        if (std::fabs(d - radius) < kOnRadius)
            ++on;
    // The share must be exceeded: of 100 points, 96 have to lie within 0.001 of the mean radius.
    return double(on) > kShareOnRadius * double(points.size());
}

} // namespace

FuncYK::MeshGroups FuncYK::FindSameRect2DFromScene(Scene* scene)
{
    const auto inverse = scene ? featurecandidates::activeInverse(*scene) : std::nullopt;
    if (!inverse)
        return {};
    std::map<RectKey, std::vector<Mesh*>> groups;
    for (Mesh* mesh : featurecandidates::gather(*scene, MeshType::Vector2D)) {
        mesh->updateBoundingBox();
        const glm::mat4 frame = featurecandidates::frameOf(*inverse, *mesh);
        std::vector<glm::dvec2> mapped;
        for (const glm::vec3& p : mesh->geometry->position.data) {
            const glm::vec4 q = frame * glm::vec4(p, 1.0f);
            mapped.emplace_back(double(q.x), double(q.y));
        }
        double shortSide = 0.0;
        double longSide = 0.0;
        if (!measureRect(mapped, shortSide, longSide))
            continue;
        // Integer keys make the map's order exact and ascending. 10.002 by 20 gives 1000, 2000,
        // 2000400, while 10 by 20 gives 1000, 2000, 2000000: the area separates sizes whose sides
        // round alike.
        const RectKey key = {std::llround(shortSide * 100.0), std::llround(longSide * 100.0),
                             std::llround(shortSide * longSide * 10000.0)};
        groups[key].push_back(mesh);
    }
    MeshGroups result;
    for (auto& entry : groups)
        result.push_back(std::move(entry.second));
    return result;
}

// Unlike the rectangle search, this keeps z, so distances are measured in space and a circle
// tilted against the active plane is still found.
FuncYK::MeshGroups FuncYK::FindSameCircle2DFromScene(Scene* scene)
{
    const auto inverse = scene ? featurecandidates::activeInverse(*scene) : std::nullopt;
    if (!inverse)
        return {};
    funcykgrouping::Grouping<1> grouping;
    for (Mesh* mesh : featurecandidates::gather(*scene, MeshType::Vector2D)) {
        mesh->updateBoundingBox();
        const glm::mat4 frame = featurecandidates::frameOf(*inverse, *mesh);
        std::vector<glm::vec3> mapped;
        for (const glm::vec3& p : mesh->geometry->position.data)
            mapped.push_back(glm::vec3(frame * glm::vec4(p, 1.0f)));
        double radius = 0.0;
        if (measureCircle(mapped, radius))
            grouping.add(mesh, {radius}, kOnRadius);
    }
    return grouping.groups;
}
