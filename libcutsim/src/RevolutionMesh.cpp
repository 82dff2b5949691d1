// Revolution meshes of tool profiles (also what the program's G-code preview
// draws its tools from).
#include "cutsim/RevolutionMesh.h"
#include "cutsim/Pi.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace cutsim {

namespace {

// The shortest rotation that carries +Y onto the unit vector `to`.
glm::quat rotationFromY(const glm::vec3& to)
{
    const glm::vec3 from(0.0f, 1.0f, 0.0f);
    const float cosTheta = glm::dot(from, to);
    if (cosTheta >= 1.0f - FLT_EPSILON)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Near the opposite direction s tends to 0 and 1 / s would blow up, so this case must be
    // caught before the general formula.
    if (cosTheta < -(1.0f - FLT_EPSILON))
        return glm::quat(0.0f, 1.0f, 0.0f, 0.0f); // half turn about X
    const glm::vec3 axis = glm::cross(from, to);
    // s is twice the cosine of half the angle, which makes s / 2 the quaternion's real part. For
    // +X, cosTheta is 0, s is about 1.414 and the result is (0.707, 0, 0, -0.707), a quarter turn
    // about -Z.
    const float s = std::sqrt((1.0f + cosTheta) * 2.0f);
    const float invs = 1.0f / s;
    return glm::quat(s * 0.5f, axis.x * invs, axis.y * invs, axis.z * invs);
}

} // namespace

void ValidateRevolutionProfile(const std::vector<float>& xs, const std::vector<float>& ys)
{
    if (xs.size() < 2)
        throw std::invalid_argument("xs must contain at least 2 samples.");
    if (xs.size() != ys.size())
        throw std::invalid_argument("xs and ys must have the same number of samples.");
    // A radius of 0 passes, so a profile may start or end in a point.
    for (float x : xs) {
        if (x < 0.0f)
            throw std::invalid_argument(
                "xs must be non-negative because they are revolution radii.");
    }
}

void BuildRevolutionMesh(Mesh& mesh, const std::vector<float>& xs, const std::vector<float>& ys,
                         int radialSegments, const glm::vec3& axis)
{
    // The arguments are checked before the mesh is cleared, so a refused call leaves the old mesh
    // as it was.
    ValidateRevolutionProfile(xs, ys);
    if (radialSegments < 3)
        throw std::invalid_argument("radialSegments must be >= 3.");
    // A near-zero axis cannot be normalized and falls back to +Y; rotationFromY needs a unit
    // vector.
    const glm::vec3 direction =
        glm::dot(axis, axis) < 1e-12f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::normalize(axis);
    const glm::quat rotation = rotationFromY(direction);

    const auto m = static_cast<std::uint32_t>(xs.size());
    const auto n = static_cast<std::uint32_t>(radialSegments);
    mesh.vertices.clear();
    mesh.triangles.clear();
    mesh.vertices.reserve(std::size_t{m} * n + 2);
    // Two triangles per quad between rings, plus n for each cap: 3 samples and 8 segments give 26
    // vertices and 48 triangles.
    mesh.triangles.reserve(std::size_t{m - 1} * n * 2 + std::size_t{n} * 2);
    // Vertex j of ring k gets index k * n + j; the triangles below rely on this order.
    for (std::uint32_t k = 0; k < m; ++k) {
        for (std::uint32_t j = 0; j < n; ++j) {
            const float phi = static_cast<float>(j) * 2.0f * kPiF / static_cast<float>(n);
            mesh.vertices.push_back(rotation *
                                    glm::vec3(xs[k] * std::cos(phi), ys[k], xs[k] * std::sin(phi)));
        }
    }
    mesh.vertices.push_back(rotation * glm::vec3(0.0f, ys.front(), 0.0f));
    mesh.vertices.push_back(rotation * glm::vec3(0.0f, ys.back(), 0.0f));

    for (std::uint32_t k = 1; k < m; ++k) {
        for (std::uint32_t j = 0; j < n; ++j) {
            // The last segment wraps to vertex 0, since no ring repeats its first vertex: with n =
            // 8, 7 is joined to 0.
            const std::uint32_t j2 = (j + 1) % n;
            mesh.triangles.emplace_back((k - 1) * n + j, k * n + j, k * n + j2);
            mesh.triangles.emplace_back((k - 1) * n + j, k * n + j2, (k - 1) * n + j2);
        }
    }
    // The two cap centres were pushed after all the rings, first ys.front(), then ys.back(), and
    // these indices depend on that order.
    const std::uint32_t bottom = m * n, top = m * n + 1;
    for (std::uint32_t j = 0; j < n; ++j) {
        const std::uint32_t j2 = (j + 1) % n;
        mesh.triangles.emplace_back(bottom, j2, j);
        mesh.triangles.emplace_back(top, (m - 1) * n + j, (m - 1) * n + j2);
    }
}

} // namespace cutsim
