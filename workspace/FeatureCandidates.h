#pragma once
// The steps that the scene-wide shape and feature searches share: the walk
// that gathers their candidate meshes, the frame in which they measure (the
// active coordinate system), and the monotone-chain convex hull of sorted
// planar points. Each search keeps its own tests and tolerances.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <optional>
#include <vector>

class Mesh;
class Scene;

namespace featurecandidates {

// The visible meshes with geometry and a kind other than 0 below the nodes
// of the layer "Coordinate" (made empty when missing), depth first, node
// before children; only those of `kind`, or all of them for 0. A mesh's own
// visibility counts, not its ancestors'.
std::vector<Mesh*> gather(Scene& scene, int kind);

// The inverse world matrix of the active coordinate-system node, or none
// when the active id names no node.
std::optional<glm::mat4> activeInverse(Scene& scene);

// The mesh's matrix into the active system: inverse(active) x world.
glm::mat4 frameOf(const glm::mat4& activeInverse, const Mesh& mesh);

// The convex hull of points sorted by x then y: the lower chain, then the
// upper chain from the second-to-last point back, each dropping its last
// point while the turn cross(B - A, P - B) is at most `dropAtMost`; the
// closing repeat of the first point is removed. Counter-clockwise from the
// first point.
std::vector<glm::dvec2> monotoneChainHull(const std::vector<glm::dvec2>& sorted, double dropAtMost);

} // namespace featurecandidates
