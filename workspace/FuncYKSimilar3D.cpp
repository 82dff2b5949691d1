// The scene-wide searches of FuncYK over STEP model meshes: circular
// meshes about an axis parallel to the active Z, level planes, and the
// meshes between two planes.
#include "workspace/FuncYK.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/FeatureCandidates.h"
#include "workspace/FuncYKGrouping.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Used for the vertices of a plane, for the vertices on a circle and as the grouping tolerance of
// heights, radii and depths.
constexpr double kLevelWithin = 0.001;
constexpr double kLevelShare = 0.95;
constexpr float kHasHeight = 0.000001f;
constexpr double kBandAllowance = 0.001;

// Rounds half away from zero to a multiple of `unit`.
double roundTo(double value, double unit)
{
    return std::round(value / unit) * unit;
}

// A mesh without geometry gives an empty list, which both measuring functions answer with no
// result.
std::vector<glm::vec3> mappedVertices(const Mesh& mesh, const glm::mat4& frame)
{
    std::vector<glm::vec3> points;
    if (!mesh.geometry)
        return points;
    points.reserve(mesh.geometry->position.data.size());
    for (const glm::vec3& p : mesh.geometry->position.data)
        points.push_back(glm::vec3(frame * glm::vec4(p, 1.0f)));
    return points;
}

// The mean height of a level plane, or none.
std::optional<double> levelHeight(const Mesh& mesh, const glm::mat4& frame)
{
    const std::vector<glm::vec3> points = mappedVertices(mesh, frame);
    if (points.empty())
        return std::nullopt;
    double sum = 0.0;
    for (const glm::vec3& p : points)
        sum += double(p.z);
    // The share of 95 percent forgives small deviations, not far outliers: one vertex 1 unit off
    // among 100 moves the mean by 0.01, and then no vertex lies within 0.001 of it.
    const double mean = sum / double(points.size());
    std::size_t level = 0;
    for (const glm::vec3& p : points)
        if (std::fabs(double(p.z) - mean) < kLevelWithin)
            ++level;
    if (!(double(level) > kLevelShare * double(points.size())))
        return std::nullopt;
    return mean;
}

// Z of a world point in the active system.
float heightOf(const glm::mat4& inverse, const glm::vec3& world)
{
    return (inverse * glm::vec4(world, 1.0f)).z;
}

// The radius of a mesh circular about an axis parallel to Z, or none.
std::optional<double> circularRadius(Mesh& mesh, const glm::mat4& frame)
{
    const std::vector<glm::vec3> points = mappedVertices(mesh, frame);
    if (points.empty())
        return std::nullopt;
    double maxDx = 0.0;
    double maxDy = 0.0;
    double maxD = 0.0;
    glm::dvec2 midpoint(0.0);
    bool any = false;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const double dx = double(std::fabs(points[i].x - points[j].x));
            const double dy = double(std::fabs(points[i].y - points[j].y));
            const double d = std::sqrt(dx * dx + dy * dy);
            maxDx = std::max(maxDx, dx);
            maxDy = std::max(maxDy, dy);
            // The flag lets the first pair set the midpoint even at distance 0, as with vertices
            // straight above each other. Of equally long pairs the first one found stays.
            if (!any || d > maxD) {
                maxD = d;
                midpoint = glm::dvec2((points[i].x + points[j].x) / 2.0f,
                                      (points[i].y + points[j].y) / 2.0f);
                any = true;
            }
        }
    // Rounding to 0.001 comes first so that the extents can be compared with == below.
    const double rx = roundTo(maxDx, 0.001);
    const double ry = roundTo(maxDy, 0.001);
    const double diameter = roundTo(maxD, 0.001);
    const glm::vec3 local = mesh.getCenterToOrigin();
    glm::dvec2 centre(double(local.x), double(local.y));
    // The longest chord of a half circle is its diameter, so the chord's midpoint is the centre:
    // an arc of radius 5 spans 10 by 5. With equal extents, as for a full circle, the centre
    // reported by the mesh is used instead.
    if (rx == 2.0 * ry || ry == 2.0 * rx)
        centre = midpoint;
    else if (rx == ry)
        centre = glm::dvec2(double(local.x), double(local.y));
    else if (rx <= diameter && ry <= diameter)
        centre = midpoint;
    // The vertices are tested against the rounded radius. A diameter of 10.001 gives 5.00 and its
    // vertices, 0.0005 off, pass; a diameter of 10.004 also gives 5.00, but its vertices are 0.002
    // off and the mesh is refused.
    const double radius = roundTo(diameter / 2.0, 0.01);
    const glm::vec2 c(static_cast<float>(centre.x), static_cast<float>(centre.y));
    std::size_t on = 0;
    for (const glm::vec3& p : points) {
        const float dx = p.x - c.x;
        const float dy = p.y - c.y;
        if (std::fabs(double(std::sqrt(dx * dx + dy * dy)) - radius) < kLevelWithin)
            ++on;
    }
    // Vertices away from the rim, such as those inside an end cap, count against the share.
    if (!(double(on) > kLevelShare * double(points.size())))
        return std::nullopt;
    return radius;
}

} // namespace

FuncYK::MeshGroups FuncYK::FindSameCircle3DFromScene(Scene* scene, bool matchDepth)
{
    const auto inverse = scene ? featurecandidates::activeInverse(*scene) : std::nullopt;
    if (!inverse)
        return {};
    std::vector<std::pair<Mesh*, double>> tall;
    for (Mesh* mesh : featurecandidates::gather(*scene, MeshType::StepModel)) {
        mesh->updateBoundingBox();
        const glm::AABB box = mesh->getWorldBounds();
        const float top = heightOf(*inverse, box.max);
        const float bottom = heightOf(*inverse, box.min);
        // Flat meshes are dropped here, before the pairwise vertex comparison in circularRadius.
        // The absolute value covers an active Z that runs against the world box.
        if (std::fabs(top - bottom) >= kHasHeight)
            tall.emplace_back(mesh, double(std::fabs(top - bottom)));
    }
    funcykgrouping::Grouping<1> byRadius;
    funcykgrouping::Grouping<2> byRadiusAndDepth;
    for (const auto& [mesh, depth] : tall) {
        const auto radius = circularRadius(*mesh, featurecandidates::frameOf(*inverse, *mesh));
        if (!radius)
            continue;
        // Radius 5 with depths 10 and 12 makes two groups here, but one when depth is not matched.
        if (matchDepth)
            byRadiusAndDepth.add(mesh, {*radius, depth}, kLevelWithin);
        else
            byRadius.add(mesh, {*radius}, kLevelWithin);
    }
    return matchDepth ? byRadiusAndDepth.groups : byRadius.groups;
}

FuncYK::MeshGroups FuncYK::FindSamePlane3DFromScene(Scene* scene)
{
    const auto inverse = scene ? featurecandidates::activeInverse(*scene) : std::nullopt;
    if (!inverse)
        return {};
    funcykgrouping::Grouping<1> grouping;
    for (Mesh* mesh : featurecandidates::gather(*scene, MeshType::StepModel)) {
        mesh->updateBoundingBox();
        // Heights are compared with a group's first member and do not chain: 0, 0.0008 and 0.0016,
        // in that order, give one group of the first two and another for the third.
        if (const auto height = levelHeight(*mesh, featurecandidates::frameOf(*inverse, *mesh)))
            grouping.add(mesh, {*height}, kLevelWithin);
    }
    return grouping.groups;
}

std::vector<Mesh*> FuncYK::FindMeshesFromTwoPlane3D(Scene* scene, std::vector<Mesh*> meshes)
{
    const auto inverse = scene ? featurecandidates::activeInverse(*scene) : std::nullopt;
    if (!inverse)
        return {};
    std::vector<Mesh*> planes;
    // The order of the list matters: the first two level planes set the band and later ones are
    // ignored. Null entries are skipped.
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        mesh->updateBoundingBox();
        if (levelHeight(*mesh, featurecandidates::frameOf(*inverse, *mesh)))
            planes.push_back(mesh);
    }
    if (planes.size() < 2)
        return {};
    const glm::AABB first = planes[0]->getWorldBounds();
    const glm::AABB second = planes[1]->getWorldBounds();
    // The band reaches from the lower to the higher of the two planes, whichever comes first in
    // the list.
    const float top = std::max(heightOf(*inverse, first.max), heightOf(*inverse, second.max));
    const float bottom = std::min(heightOf(*inverse, first.min), heightOf(*inverse, second.min));
    std::vector<Mesh*> between;
    for (Mesh* mesh : featurecandidates::gather(*scene, 0)) {
        // The two planes lie within their own band and would otherwise be returned with the rest.
        if (mesh->uuid == planes[0]->uuid || mesh->uuid == planes[1]->uuid)
            continue;
        mesh->updateBoundingBox();
        const glm::AABB box = mesh->getWorldBounds();
        const double high = heightOf(*inverse, box.max);
        const double low = heightOf(*inverse, box.min);
        // A mesh must fit the band as a whole. Between planes at 0 and 10, one from 0 to 10.0005
        // is kept, while one from 5 to 15 is left out.
        const bool underTop = high < top || std::fabs(high - top) <= kBandAllowance;
        const bool overBottom = low >= bottom || std::fabs(low - bottom) <= kBandAllowance;
        if (underTop && overBottom)
            between.push_back(mesh);
    }
    return between;
}
