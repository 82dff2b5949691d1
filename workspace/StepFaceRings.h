#pragma once
// The face rings of a STEP model node: which faces share boundary edges,
// and, walking from a face over neighbours of the same slope and the same
// lowest height, which faces close a band with it (the patches of a hole
// wall or of the band around a pocket). Pure work on the face meshes.

#include <glm/vec3.hpp>

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class Mesh;

namespace stepfacerings {

using FaceTable = std::map<int, std::vector<int>>;

// Two endpoints closer than this in every coordinate are one point.
constexpr double kPointTolerance = 1e-6;

std::vector<std::pair<glm::vec3, glm::vec3>> boundaryEdges(const Mesh* face);
glm::vec3 faceNormal(const Mesh* face);
// 90 + acos(|a . b|) * -180 / 3.1415926 with the product in single
// precision and the division in double, as the ring rules compare it.
float angleToBase(const glm::vec3& a, const glm::vec3& b);

// Gives ids to distinct edges: an edge matches a known one when both
// endpoints lie within kPointTolerance of the known endpoints, in either
// order. Endpoints are kept in cells of a kPointTolerance grid and looked
// up in the neighbouring cells, so the matching never needs an order of
// points (a tolerant order is no strict weak order).
class EdgeRegistry
{
public:
    // The id of the edge, a new one (counting from 0) when it is new.
    int idOf(const glm::vec3& a, const glm::vec3& b);
    std::size_t size() const { return edges.size(); }

private:
    struct Cell
    {
        long long x, y, z;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct CellHash
    {
        std::size_t operator()(const Cell& c) const;
    };
    static Cell cellOf(const glm::vec3& p);
    int find(const glm::vec3& a, const glm::vec3& b) const;

    std::vector<std::pair<glm::vec3, glm::vec3>> edges;
    // Cell -> (edge id, endpoint 0 or 1) of every endpoint in it.
    std::unordered_map<Cell, std::vector<std::pair<int, int>>, CellHash> cells;
};

void parse(Mesh* model, FaceTable& faceEdges, FaceTable& edgeFaces, FaceTable& faceRing);

} // namespace stepfacerings
