#pragma once
// The boundary edges of a set of triangles as the loop tracers count them:
// directed edges between numbered corners, an edge and its reverse (two
// triangles wound alike sharing it) cancelling. And their mending at
// T-junctions: a mesh whose triangle has a corner on the middle of its
// neighbour's edge (a split facet, a mesher's or an exporter's refinement)
// leaves that edge and the two halves beside it uncancelled, as if the
// surface had a slit there; traced into loops, the slits join the outer
// outline to the holes and cut it into wedges.

#include <glm/vec3.hpp>

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace MeshContours {

using DirectedEdge = std::pair<std::size_t, std::size_t>;
// Copies of each directed edge left, ordered so that the same triangles
// give the same edges on every run.
using EdgeCounts = std::map<DirectedEdge, int>;

// Counts the edge from `from` to `to`, or, where its reverse is counted,
// cancels one copy of the reverse instead. An edge from a corner to
// itself is nothing.
void addCancellingEdge(EdgeCounts& counts, std::size_t from, std::size_t to);

// The edges (indices into `positions`) with every edge split at the other
// edges' ends that lie on it, strictly between its own ends, within a few
// float roundings of the coordinates' size, the pieces cancelling against
// their reverses; one entry per copy, sorted by (from, to). Edges through
// no other end come back as they were.
std::vector<DirectedEdge> splitAtTJunctions(const std::vector<glm::dvec3>& positions,
                                            const EdgeCounts& edges);

} // namespace MeshContours
