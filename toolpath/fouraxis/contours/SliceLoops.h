#pragma once
// Turning one layer's welded slice edges into closed loops, in the layer's
// local (x', y') plane: chaining along the edges' own direction, closing small
// gaps between facing free ends, and the straightest walk without direction.

#include <glm/vec3.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace FourAxisContours {

using SliceEdge = std::pair<std::uint32_t, std::uint32_t>; // tail, head (or lo, hi)
using SliceLoop = std::vector<glm::vec3>;                  // closed: last repeats first

// Loops following each directed edge from its tail to its head; open chains
// yield nothing.
std::vector<SliceLoop> ChainClosedLoops(const std::vector<glm::vec3>& vertices,
                                        const std::vector<SliceEdge>& edges);

// The undirected edges (lo, hi) of the directed ones, first-seen order, with
// each vertex's incident edge indices.
struct UndirectedEdges
{
    std::vector<SliceEdge> edges;
    std::vector<std::vector<std::uint32_t>> incident;
};
UndirectedEdges MakeUndirectedEdges(std::size_t vertexCount,
                                    const std::vector<SliceEdge>& directed);

// Joins free ends closer than gap that face each other within 60 degrees,
// nearest pair first, each end at most once.
void CloseGaps(const std::vector<glm::vec3>& vertices, UndirectedEdges& graph, double gap);

// Loops of the straightest walk over the undirected edges; open walks are
// closed by repeating their first point.
std::vector<SliceLoop> StraightestWalkLoops(const std::vector<glm::vec3>& vertices,
                                            const UndirectedEdges& graph);

} // namespace FourAxisContours
