/*
 * Collects candidate meshes, gives their matrices in the active coordinate system, and wraps
 * sorted planar points in a convex hull.
 */
#include "workspace/FeatureCandidates.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

namespace featurecandidates {

std::vector<Mesh*> gather(Scene& scene, int kind)
{
    std::vector<Mesh*> found;
    for (Mesh* node : scene.layers[scene.coordinateLayerName]) {
        if (!node)
            continue;
        node->traverse([&found, kind](Mesh* mesh) {
            if (mesh->kind == 0 || !mesh->geometry || !mesh->visibility())
                return;
            if (kind == 0 || mesh->kind == kind)
                found.push_back(mesh);
        });
    }
    return found;
}

std::optional<glm::mat4> activeInverse(Scene& scene)
{
    AxisNodeMesh* node = scene.getCoordinateById(scene.currentCoordinateId);
    if (!node)
        return std::nullopt;
    return glm::inverse(node->worldMatrix);
}

glm::mat4 frameOf(const glm::mat4& activeInverse, const Mesh& mesh)
{
    return activeInverse * mesh.worldMatrix;
}

namespace {

// Positive for a left turn at b, zero on a straight line, negative for a right turn.
double hullTurn(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& p)
{
    const glm::dvec2 u = b - a;
    const glm::dvec2 v = p - b;
    return u.x * v.y - u.y * v.x;
}

} // namespace

std::vector<glm::dvec2> monotoneChainHull(const std::vector<glm::dvec2>& sorted, double dropAtMost)
{
    std::vector<glm::dvec2> hull;
    if (sorted.empty())
        return hull;
    for (const glm::dvec2& p : sorted) {
        while (hull.size() >= 2 && hullTurn(hull[hull.size() - 2], hull.back(), p) <= dropAtMost)
            hull.pop_back();
        hull.push_back(p);
    }
    const std::size_t lower = hull.size();
    // Starts at the second-to-last point, as the last one already ends the lower chain. The bound
    // `lower` keeps that end from being popped. Corners (0,0), (0,1), (1,0), (1,1) with a limit of
    // 0 give (0,0), (1,0), (1,1), then (0,1).
    for (std::size_t i = sorted.size() - 1; i-- > 0;) {
        const glm::dvec2& p = sorted[i];
        while (hull.size() > lower && hullTurn(hull[hull.size() - 2], hull.back(), p) <= dropAtMost)
            hull.pop_back();
        hull.push_back(p);
    }
    // With two points this leaves both; a single point leaves an empty hull.
    hull.pop_back();
    return hull;
}

} // namespace featurecandidates
