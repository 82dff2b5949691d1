/*
 * Works out how the faces of a STEP model touch and which of them form a closed band. parse takes
 * the boundary edges of each face mesh, lets an EdgeRegistry give coinciding edges of different
 * faces one id, and inverts that into a table from edge to faces. It then walks from each usable
 * face over shared edges to faces like the first one, and stores a ring when the walk comes back.
 * Faces are known by their index in the model's children, so the tables hold until that list
 * changes.
 */
#include "workspace/StepFaceRings.h"

#include "geometry/MathConstants.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace stepfacerings {

namespace {

// A walk from a face gives up after this many steps.
constexpr int kMaxRingSteps = 20;
// Faces steeper than this (|normal z| below it) may share a slope.
constexpr float kSlopedBelow = 0.9f;
// In degrees. From 16 degrees up neighbouring floats lie further apart than this, so there the two
// slopes must be the same float.
constexpr double kSameSlope = 1e-6;
constexpr float kVerticalBelow = 1e-6f;
constexpr float kSameLowest = 1e-6f;

bool samePoint(const glm::vec3& p, const glm::vec3& q)
{
    return std::fabs(double(p.x) - double(q.x)) <= kPointTolerance &&
           std::fabs(double(p.y) - double(q.y)) <= kPointTolerance &&
           std::fabs(double(p.z) - double(q.z)) <= kPointTolerance;
}

// What the walk needs of one face.
struct FaceShape
{
    bool usable = false; // geometry with three vertices and a normal
    glm::vec3 normal{0.0f};
    float slope = 0.0f;
    float lowest = 0.0f;
};

FaceShape shapeOf(const Mesh* face)
{
    FaceShape shape;
    if (!face || !face->geometry || face->geometry->position.data.size() < 3)
        return shape;
    shape.normal = faceNormal(face);
    if (shape.normal == glm::vec3(0.0f))
        return shape;
    shape.usable = true;
    shape.slope = angleToBase(shape.normal, glm::vec3(0.0f, 0.0f, 1.0f));
    float lowest = face->geometry->position.data.front().z;
    for (const glm::vec3& p : face->geometry->position.data)
        lowest = std::min(lowest, p.z);
    shape.lowest = lowest;
    return shape;
}

bool alike(const FaceShape& j, const FaceShape& k)
{
    const float jz = std::fabs(j.normal.z);
    const float kz = std::fabs(k.normal.z);
    const bool sameSlope = jz < kSlopedBelow && kz < kSlopedBelow &&
                           std::fabs(double(j.slope) - double(k.slope)) < kSameSlope;
    // Rounding in angleToBase can set the slopes of two upright faces further apart than
    // kSameSlope, so these are matched by their normals instead.
    const bool bothVertical = jz < kVerticalBelow && kz < kVerticalBelow;
    return (sameSlope || bothVertical) && std::fabs(j.lowest - k.lowest) < kSameLowest;
}

} // namespace

// Counts how often triangles use each edge, whichever way round, and keeps those used once.
// Triangles 0,1,2 and 0,2,3 of a square share 0-2, so its four sides remain. Sharing is seen by
// vertex index alone: triangles with separate copies of the same vertices both keep the edge
// between them.
std::vector<std::pair<glm::vec3, glm::vec3>> boundaryEdges(const Mesh* face)
{
    std::vector<std::pair<glm::vec3, glm::vec3>> result;
    if (!face || !face->geometry)
        return result;
    const std::vector<glm::vec3>& positions = face->geometry->position.data;
    const std::vector<uint32_t>& indices = face->geometry->indices.data;
    if (positions.empty() || indices.empty())
        return result;
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t v[3] = {indices[t], indices[t + 1], indices[t + 2]};
        // One index out of range drops the whole triangle, so its other edges are not counted
        // either.
        if (v[0] >= positions.size() || v[1] >= positions.size() || v[2] >= positions.size())
            continue;
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = v[e];
            const uint32_t b = v[(e + 1) % 3];
            ++uses[std::make_pair(std::min(a, b), std::max(a, b))];
        }
    }
    for (const auto& [edge, count] : uses)
        if (count == 1)
            result.emplace_back(positions[edge.first], positions[edge.second]);
    return result;
}

// Uses the first three stored positions, not the first triangle of the index list. Returns the
// zero vector when they are collinear or the length is not finite; shapeOf reads that as unusable.
glm::vec3 faceNormal(const Mesh* face)
{
    if (!face || !face->geometry || face->geometry->position.data.size() < 3)
        return glm::vec3(0.0f);
    const std::vector<glm::vec3>& p = face->geometry->position.data;
    const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    const float length = glm::length(n);
    if (!(length > 0.0f) || !std::isfinite(length))
        return glm::vec3(0.0f);
    return n / length;
}

// For unit vectors, a normal at right angles to the base gives 90 - 90 = 0 and one along it 90 - 0
// = 90. The absolute value makes opposite normals equal, and the cap at 1 keeps acos from
// returning NaN when rounding pushes the dot product above it.
float angleToBase(const glm::vec3& a, const glm::vec3& b)
{
    const float cosine = std::min(1.0f, std::fabs(glm::dot(a, b)));
    const float product = std::acos(cosine) * -180.0f;
    const float angle = static_cast<float>(double(product) / Math::kPiTo7Places);
    return 90.0f + angle;
}

std::size_t EdgeRegistry::CellHash::operator()(const Cell& c) const
{
    std::size_t h = std::hash<long long>()(c.x);
    h = h * 1000003u ^ std::hash<long long>()(c.y);
    h = h * 1000003u ^ std::hash<long long>()(c.z);
    return h;
}

EdgeRegistry::Cell EdgeRegistry::cellOf(const glm::vec3& p)
{
    const auto cell = [](float v) {
        return static_cast<long long>(std::floor(double(v) / kPointTolerance));
    };
    return Cell{cell(p.x), cell(p.y), cell(p.z)};
}

// Looking around `a` alone is enough, because both ends of a known edge are filed: `end` tells
// which one was met, and the other is compared with `b`. The lowest id wins, so the result does
// not depend on the order within the cells.
int EdgeRegistry::find(const glm::vec3& a, const glm::vec3& b) const
{
    // Points within the tolerance lie in the same or a neighbouring cell.
    const Cell centre = cellOf(a);
    int best = -1;
    for (long long dx = -1; dx <= 1; ++dx)
        for (long long dy = -1; dy <= 1; ++dy)
            for (long long dz = -1; dz <= 1; ++dz) {
                const auto it = cells.find(Cell{centre.x + dx, centre.y + dy, centre.z + dz});
                if (it == cells.end())
                    continue;
                for (const auto& [id, end] : it->second) {
                    const auto& edge = edges[static_cast<std::size_t>(id)];
                    const glm::vec3& here = end == 0 ? edge.first : edge.second;
                    const glm::vec3& there = end == 0 ? edge.second : edge.first;
                    if (samePoint(here, a) && samePoint(there, b) && (best < 0 || id < best))
                        best = id;
                }
            }
    return best;
}

// The id is the edge's index in `edges`, so entries must never be removed or reordered.
int EdgeRegistry::idOf(const glm::vec3& a, const glm::vec3& b)
{
    const int known = find(a, b);
    if (known >= 0)
        return known;
    const int id = static_cast<int>(edges.size());
    edges.emplace_back(a, b);
    cells[cellOf(a)].emplace_back(id, 0);
    cells[cellOf(b)].emplace_back(id, 1);
    return id;
}

void parse(Mesh* model, FaceTable& faceEdges, FaceTable& edgeFaces, FaceTable& faceRing)
{
    faceEdges.clear();
    edgeFaces.clear();
    faceRing.clear();
    if (!model)
        return;
    const std::vector<Mesh*>& faces = model->children;
    const int count = static_cast<int>(faces.size());

    EdgeRegistry registry;
    for (int i = 0; i < count; ++i) {
        std::vector<int>& ids = faceEdges[i];
        const Mesh* face = faces[static_cast<std::size_t>(i)];
        if (!face || face->kind != MeshType::StepModel || !face->geometry)
            continue;
        for (const auto& [a, b] : boundaryEdges(face))
            ids.push_back(registry.idOf(a, b));
    }
    for (int i = 0; i < count; ++i)
        for (int e : faceEdges[i])
            edgeFaces[e].push_back(i);

    std::vector<FaceShape> shapes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        shapes[static_cast<std::size_t>(i)] = shapeOf(faces[static_cast<std::size_t>(i)]);

    for (int j = 0; j < count; ++j) {
        const FaceShape& start = shapes[static_cast<std::size_t>(j)];
        if (!start.usable)
            continue;
        std::set<int> visited{j};
        int current = j;
        int previous = -1;
        bool closed = false;
        // The limit ends walks that circle without meeting the start again. The last step can
        // still close a ring, so rings of up to 20 faces are found.
        for (int step = 0; step < kMaxRingSteps; ++step) {
            // Every condition compares the candidate with the start face.
            std::set<int> candidates;
            for (int e : faceEdges[current])
                for (int k : edgeFaces[e])
                    if (k != current && shapes[static_cast<std::size_t>(k)].usable &&
                        alike(start, shapes[static_cast<std::size_t>(k)]))
                        candidates.insert(k);
            // The walk may not turn straight back, so closing a ring takes at least three faces.
            candidates.erase(previous);
            if (candidates.empty())
                break;
            // At a fork the lowest index is taken and the other branches are not tried.
            const int next = *candidates.begin();
            visited.insert(next);
            if (next == j) {
                closed = true;
                break;
            }
            previous = current;
            current = next;
        }
        // `current == j` without a closed ring means the first step found no neighbour: such a
        // face is a ring of itself. A walk that stops later or runs out of steps leaves no entry.
        if (closed || current == j)
            faceRing[j] = std::vector<int>(visited.begin(), visited.end());
    }
}

} // namespace stepfacerings
