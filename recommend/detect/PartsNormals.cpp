// Face normals of meshes: their samples, direction bins, entropy and the
// share of horizontal and vertical faces.
#include "recommend/detect/PartsDetectionor.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

constexpr double kGoldenAngle = 10.166407384630519; // π (1 + √5)
constexpr int kEntropyBins = 128;
// Equal weight in k bins gives an entropy of ln k, so 3 corresponds to about 20 equally filled
// bins. The faces of a box fill at most six, which gives at most ln 6 = 1.79 and counts as
// concentrated; 128 even bins would give 4.85.
constexpr float kConcentratedEntropy = 3.0f;

// Appends the mesh's own samples first, then recurses into its children. No matrix is applied, and
// the recursion ends only if the child links form no cycle.
void collectNormals(const Mesh& mesh, std::vector<NormalSample>& out)
{
    if (const Geometry* geometry = mesh.geometry) {
        const std::vector<glm::vec3>& positions = geometry->position.data;
        const std::vector<uint32_t>& indices = geometry->indices.data;
        for (size_t k = 0; k + 2 < indices.size(); k += 3) {
            if (indices[k] >= positions.size() || indices[k + 1] >= positions.size() ||
                indices[k + 2] >= positions.size())
                continue;
            const glm::vec3 a = positions[indices[k]], b = positions[indices[k + 1]],
                            c = positions[indices[k + 2]];
            const glm::vec3 cross = glm::cross(b - a, c - b);
            // Corners (0,0,0), (2,0,0), (0,2,0) give the edges (2,0,0) and (-2,2,0) and the cross
            // product (0,0,4): normal +z, weight 4 for an area of 2.
            const float length = glm::length(cross);
            // A zero length would divide by zero, and an infinite one would spoil the weight sums
            // of the callers.
            if (length > 0.0f && std::isfinite(length))
                out.emplace_back(cross / length, static_cast<double>(length));
        }
    }
    for (const Mesh* child : mesh.children)
        if (child)
            collectNormals(*child, out);
}

} // namespace

std::vector<NormalSample> PartsDetectionor::collectionMeshNormals(const std::vector<Mesh*>& meshes)
{
    std::vector<NormalSample> samples;
    for (const Mesh* mesh : meshes)
        if (mesh)
            collectNormals(*mesh, samples);
    return samples;
}

// A component of exactly 0 fails every strict test, so (0,0,1) lands in 3 and (1,0,0) in 5. Bin
// centres and samples must both be sorted by this function, or a sample would search the wrong
// list.
int PartsDetectionor::calcNormalDirection(const glm::vec3& n)
{
    if (n.z > 0.0f) {
        if (n.x > 0.0f)
            return n.y < 0.0f ? 0 : 1;
        return n.y > 0.0f ? 2 : 3;
    }
    if (n.x > 0.0f)
        return n.y < 0.0f ? 4 : 5;
    return n.y > 0.0f ? 6 : 7;
}

SphericalBins PartsDetectionor::generateSphericalBinCenters(int n)
{
    SphericalBins bins;
    for (int i = 0; i < n; ++i) {
        // Equal steps in z cut the sphere into bands of equal area: n = 4 gives z = 1, 0.5, 0,
        // -0.5. The south pole itself is not reached.
        const double theta = std::acos(1.0 - 2.0 * i / n);
        const double phi = i * kGoldenAngle;
        const glm::vec3 d(static_cast<float>(std::sin(theta) * std::cos(phi)),
                          static_cast<float>(std::sin(theta) * std::sin(phi)),
                          static_cast<float>(std::cos(theta)));
        bins[static_cast<size_t>(calcNormalDirection(d))].push_back(d);
    }
    return bins;
}

float PartsDetectionor::calculateNormalEntropy(const std::vector<NormalSample>& samples, int n)
{
    if (n <= 0)
        return 0.0f;
    const SphericalBins bins = generateSphericalBinCenters(n);
    // Running sums lay the eight lists end to end in one histogram: lists of 5 and 3 directions
    // start at 0 and 5, and the third at 8.
    size_t offsets[8] = {};
    for (size_t o = 1; o < 8; ++o)
        offsets[o] = offsets[o - 1] + bins[o - 1].size();
    std::vector<double> histogram(static_cast<size_t>(n), 0.0);
    for (const auto& [normal, weight] : samples) {
        if (std::abs(normal.x) < 1e-6f && std::abs(normal.y) < 1e-6f && std::abs(normal.z) < 1e-6f)
            continue;
        const size_t octant = static_cast<size_t>(calcNormalDirection(normal));
        const std::vector<glm::vec3>& list = bins[octant];
        // A small n leaves octants without a direction; n = 1 has only (0,0,1), in octant 3. Such
        // a sample is missing from the total as well.
        if (list.empty())
            continue;
        size_t best = 0;
        float bestDot = -1.0f;
        for (size_t k = 0; k < list.size(); ++k) {
            const float dot = glm::dot(list[k], normal);
            if (dot > bestDot) {
                bestDot = dot;
                best = k;
            }
        }
        histogram[offsets[octant] + best] += weight;
    }
    double total = 0.0;
    for (double h : histogram)
        total += h;
    if (total < 1.0)
        return 0.0f;
    double entropy = 0.0;
    for (double h : histogram) {
        // The floor keeps the logarithm finite for empty bins, which then add only about 3e-11
        // each.
        const float p = std::max(static_cast<float>(h / total), 1e-12f);
        entropy -= static_cast<double>(p) * std::log(static_cast<double>(p));
    }
    return static_cast<float>(entropy);
}

bool PartsDetectionor::detectionParts(const std::vector<Mesh*>& meshes)
{
    // An empty list or a total weight below 1 gives entropy 0 and also takes this branch, so
    // sliceMesh has to check its input itself.
    if (calculateNormalEntropy(collectionMeshNormals(meshes), kEntropyBins) < kConcentratedEntropy)
        sliceMesh(meshes, glm::vec3(0.0f, 0.0f, 1.0f));
    return true;
}

float PartsDetectionor::detectionHorVertPlanes(const std::vector<Mesh*>& meshes)
{
    float total = 0.0f, matching = 0.0f;
    for (const auto& [normal, weight] : collectionMeshNormals(meshes)) {
        const float w = static_cast<float>(weight);
        total += w;
        const float z = std::abs(normal.z);
        // The first test takes upright faces, whose normal is almost level (within about 0.06
        // degrees); the second takes level faces, within about 2.6 degrees.
        if (z < 0.001f || z > 0.999f)
            matching += w;
    }
    return total < 1.0f ? 0.0f : matching / total;
}
