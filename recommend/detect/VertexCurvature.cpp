// Vertex normals and curvature of welded triangle meshes, and the corner
// radii they give.
#include "recommend/detect/CellWeld.h"
#include "recommend/detect/RoundCornerDetector.h"

#include "recommend/detect/SameBitsIndex.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Completes a unit normal to three perpendicular unit axes. The helper axis is x unless n leans
// strongly along x, when y is used, so the first cross product cannot vanish. For n = (0,0,1) this
// gives u = (0,-1,0) and v = (1,0,0).
void tangentFrame(const glm::vec3& n, glm::vec3& u, glm::vec3& v)
{
    const glm::vec3 a = std::abs(n.x) > 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(a, n));
    v = glm::normalize(glm::cross(n, u));
}

double det3(const double m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Walks the mesh and its descendants depth first and appends to `out`. Vertices are taken as
// stored, without the mesh's world matrix. A triangle with an index past the positions is skipped
// whole, and one or two leftover indices at the end are ignored.
void collectTriangles(const Mesh& mesh, std::vector<Triangle>& out)
{
    if (const Geometry* geometry = mesh.geometry) {
        const std::vector<glm::vec3>& positions = geometry->position.data;
        const std::vector<uint32_t>& indices = geometry->indices.data;
        for (size_t k = 0; k + 2 < indices.size(); k += 3) {
            if (indices[k] >= positions.size() || indices[k + 1] >= positions.size() ||
                indices[k + 2] >= positions.size())
                continue;
            Triangle t;
            for (int c = 0; c < 3; ++c) {
                t.vertices[c] = positions[indices[k + static_cast<size_t>(c)]];
                t.zMin = std::min(t.zMin, t.vertices[c].z);
                t.zMax = std::max(t.zMax, t.vertices[c].z);
            }
            out.push_back(t);
        }
    }
    for (const Mesh* child : mesh.children)
        if (child)
            collectTriangles(*child, out);
}

} // namespace

TopoTriangleMap RoundCornerDetector::createTopoTriangleMap(const std::vector<Triangle>& triangles)
{
    TopoTriangleMap map;
    // The weld map lives for this call only, while the points it leads to belong to the returned
    // map. Triangles that share a corner within the tolerance thereby share one point, which is
    // how a point comes to know its surrounding faces.
    std::map<glm::vec3, TvTopoPoint*, WeldLess> weld;
    auto finite = [](const glm::vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    for (const Triangle& t : triangles) {
        // The weld order needs comparable positions.
        if (!finite(t.vertices[0]) || !finite(t.vertices[1]) || !finite(t.vertices[2]))
            continue;
        TvTopoPoint* p0 = map.pointAt(weld, t.vertices[0]);
        TvTopoPoint* p1 = map.pointAt(weld, t.vertices[1]);
        TvTopoPoint* p2 = map.pointAt(weld, t.vertices[2]);
        // A triangle whose corners weld together still becomes a face, with zero normal and
        // weight.
        map.addFace(p0, p1, p2);
    }
    return map;
}

// Averages the normals of the faces around a point, each weighted by the size of its x-y
// projection. A vertical face has weight 0 and adds nothing, so a point with only such faces
// divides zero by zero and returns NaN components. Callers have to test the result before using
// it.
glm::vec3 RoundCornerDetector::calcVertexNormal(const TvTopoPoint* point)
{
    std::vector<const TvTopoFace*> seen;
    glm::vec3 sum(0.0f);
    for (const TvTopoHalfEdge* edge : point->halfEdges) {
        const TvTopoFace* face = edge->face;
        // A face with a repeated corner can have two half-edges leaving this point, yet is counted
        // once.
        if (!face || std::find(seen.begin(), seen.end(), face) != seen.end())
            continue;
        seen.push_back(face);
        // The absolute weight lets a downward face pull along its own normal instead of against
        // it.
        sum += face->normal * std::abs(face->weight);
    }
    return sum / glm::length(sum);
}

// Least squares for three unknowns over n rows: the normal equations are summed into m and b, then
// solved by Cramer's rule. On false, `solution` is left untouched.
bool RoundCornerDetector::solveLS(const double (*rows)[3], const double* rhs, int32_t n,
                                  double solution[3])
{
    double m[3][3] = {};
    double b[3] = {};
    for (int32_t r = 0; r < n; ++r)
        for (int i = 0; i < 3; ++i) {
            b[i] += rows[r][i] * rhs[r];
            for (int j = 0; j < 3; ++j)
                m[i][j] += rows[r][i] * rows[r][j];
        }
    // The entries grow with the fourth power of the point spacing and the
    // determinant with the twelfth: below unit spacing the singularity limit
    // shrinks with the cube of the trace, so a finely meshed surface is
    // measured like a coarse one of the same shape.
    const double trace = m[0][0] + m[1][1] + m[2][2];
    // A trace of 0.01 gives a limit of 1e-18, while from a trace of 1 upwards it stays at 1e-12.
    const double limit = 1e-12 * std::min(1.0, trace * trace * trace);
    const double det = det3(m);
    // Written as a negation so that a NaN determinant fails too. The test against zero is needed
    // when the trace, and with it the limit, is 0.
    if (!(std::abs(det) >= limit && det != 0.0))
        return false;
    for (int c = 0; c < 3; ++c) {
        double mc[3][3];
        // Column c is replaced by the right-hand side; the ratio of the two determinants is
        // unknown c.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                mc[i][j] = j == c ? b[i] : m[i][j];
        solution[c] = det3(mc) / det;
    }
    return true;
}

// Fits h = c0·x² + c1·xy + c2·y² to the neighbours, where x and y lie in the tangent plane and h
// is the height along the vertex normal. H and K are then formed from the coefficients and are
// written only on success. H is positive when the fitted surface rises, on balance, towards the
// normal.
bool RoundCornerDetector::calcVertexCurvature(const TvTopoPoint* point, float& H, float& K)
{
    // The point itself is entry 0; its offset is zero, so its row adds nothing to the sums. Each
    // face at the point contributes one outgoing half-edge, so an open fan of k faces yields k of
    // its k + 1 neighbours.
    std::vector<glm::vec3> around{point->position};
    for (const TvTopoHalfEdge* edge : point->halfEdges)
        around.push_back(edge->to->position);
    // At least two half-edges are required here; whether the rows suffice for three unknowns is
    // left to the determinant test in solveLS.
    if (around.size() <= 2)
        return false;
    const glm::vec3 n = calcVertexNormal(point);
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
        return false;
    glm::vec3 u, v;
    tangentFrame(n, u, v);
    // One flat array holds the rows back to back, three values each, which is the layout solveLS
    // reads through its pointer to rows.
    std::vector<double> rows(around.size() * 3), rhs(around.size());
    for (size_t i = 0; i < around.size(); ++i) {
        const glm::vec3 d = around[i] - point->position;
        const float x = glm::dot(d, u), y = glm::dot(d, v), h = glm::dot(d, n);
        rows[3 * i] = static_cast<double>(x) * x;
        rows[3 * i + 1] = static_cast<double>(x) * y;
        rows[3 * i + 2] = static_cast<double>(y) * y;
        rhs[i] = h;
    }
    double c[3];
    if (!solveLS(reinterpret_cast<const double(*)[3]>(rows.data()), rhs.data(),
                 static_cast<int32_t>(around.size()), c))
        return false;
    // Coefficients 0.5, 0 and 0.5 give H = 0.5 and K = 0.25.
    H = static_cast<float>((c[0] + c[2]) / 2.0);
    K = static_cast<float>(c[0] * c[2] - c[1] * c[1] / 4.0);
    return true;
}

// Measures how far the surrounding face normals tilt away from the vertex normal. The weighted
// products of those tilts along two tangent axes form a symmetric 2×2 matrix, whose eigenvalues k1
// ≤ k2 are turned into radii; the smaller radius is returned. Zero means there is no usable
// answer.
float RoundCornerDetector::TaubinComputeCurvature(const TvTopoPoint* point)
{
    std::set<const TvTopoPoint*> neighbours;
    std::vector<const TvTopoFace*> faces;
    for (const TvTopoHalfEdge* edge : point->halfEdges) {
        const TvTopoPoint* other = edge->from == point ? edge->to : edge->from;
        if (other)
            neighbours.insert(other);
        if (edge->face)
            faces.push_back(edge->face);
    }
    if (neighbours.size() < 3)
        return 0.0f;
    glm::vec3 n = calcVertexNormal(point);
    const float length = glm::length(n);
    // The negated comparison also rejects the NaN normal that calcVertexNormal gives when the
    // weights add up to nothing.
    if (!(length >= 1e-9f))
        return 0.0f;
    n /= length;
    const glm::vec3 a = std::abs(n.x) > 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 t1 = glm::cross(a, n);
    if (glm::length(t1) < 1e-6f)
        t1 = glm::cross(n, glm::vec3(0, 0, 1));
    t1 = glm::normalize(t1);
    const glm::vec3 t2 = glm::normalize(glm::cross(n, t1));
    double w = 0, s11 = 0, s22 = 0, s12 = 0;
    for (const TvTopoFace* face : faces) {
        // A face without area has no direction to compare.
        if (face->normal == glm::vec3(0.0f))
            continue;
        // The tilt is the difference of two unit vectors, so a face parallel to the vertex normal
        // contributes 0 to the products but still counts in w.
        const glm::vec3 d = glm::normalize(face->normal) - n;
        const double da = glm::dot(d, t1), db = glm::dot(d, t2), fw = face->weight;
        w += fw;
        s11 += fw * da * da;
        s22 += fw * db * db;
        s12 += fw * da * db;
    }
    if (std::abs(w) < 1e-12)
        return 0.0f;
    const double m11 = s11 / w, m22 = s22 / w, m12 = s12 / w;
    const double trace = m11 + m22;
    // The discriminant equals (m11 - m22)² + 4·m12², so only rounding could make it negative; the
    // floor keeps the square root defined. With m11 = 0.5, m22 = 0.1 and m12 = 0 it is 0.16,
    // giving k1 = 0.1, k2 = 0.5 and a radius of 2.
    const double disc = std::max(trace * trace - 4.0 * (m11 * m22 - m12 * m12), 1e-12);
    const double k1 = (trace - std::sqrt(disc)) / 2.0, k2 = (trace + std::sqrt(disc)) / 2.0;
    // Both directions must bend. When all products are 0, the floor above makes k1 = -5e-7 and the
    // point is rejected here.
    if (!(k1 > 0.0 && k2 > 0.0))
        return 0.0f;
    auto radius = [](double k) { return std::abs(k) < 1e-8 ? 1e9 : 1.0 / std::abs(k); };
    return static_cast<float>(std::min(radius(k1), radius(k2)));
}

// Appends to `near` the faces reachable across at most `depth` shared edges, without clearing it
// first. From depth 2 on, the starting face can appear as well, since it lies across from its own
// neighbours.
void RoundCornerDetector::findNearFace(const TvTopoFace* face, int32_t depth,
                                       std::vector<TvTopoFace*>& near)
{
    if (depth <= 0 || !face)
        return;
    std::vector<TvTopoFace*> across;
    // As twins are not linked, the opposite half-edge is searched for among those leaving the end
    // of e: it is one that runs back to the start of e. Neighbours wound the other way are
    // therefore not found.
    for (const TvTopoHalfEdge* e : face->halfEdges)
        for (TvTopoHalfEdge* h : e->to->halfEdges)
            if (h->to == e->from && h->face)
                across.push_back(h->face);
    for (TvTopoFace* f : across)
        if (std::find(near.begin(), near.end(), f) == near.end())
            near.push_back(f);
    // The recursion also enters faces already listed, because they may have been reached earlier
    // with less depth left.
    for (TvTopoFace* f : across)
        findNearFace(f, depth - 1, near);
}

WeldedPoints RoundCornerDetector::removeRepeatPoints(const std::vector<glm::vec3>& points,
                                                     const std::vector<int32_t>& indices)
{
    // A mesh's corner list repeats each point about six times, bit for bit:
    // those repeats take the weld of their first without a search of the
    // tolerant weld, which then sees each distinct point once. The list of
    // firsts becomes the weld's map in place. The arrays keep their room on
    // each thread for the next weld (CellWeld.cpp says why).
    struct Room
    {
        std::vector<int32_t> map, candidates;
        std::vector<int32_t> notFinite; // firsts that stay themselves, repeats too
        CellWeld cells;
    };
    // The room outlives the call, so the two lists filled by push_back below must be cleared
    // before use.
    thread_local Room room;
    std::vector<int32_t>& map = room.map;
    std::vector<int32_t>& candidates = room.candidates;
    std::vector<int32_t>& notFinite = room.notFinite;
    firstOfSameBits(points, map);
    candidates.clear();
    notFinite.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        // An entry that points to itself marks the first point with those bits; repeats wait for
        // the last pass.
        if (static_cast<size_t>(map[i]) != i)
            continue;
        const glm::vec3& p = points[i];
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            candidates.push_back(static_cast<int32_t>(i));
        else
            notFinite.push_back(static_cast<int32_t>(i));
    }
    WeldedPoints out;
    CellWeld& cells = room.cells;
    if (weldByCells(points, candidates, cells)) {
        for (size_t k = 0; k < candidates.size(); ++k)
            map[static_cast<size_t>(candidates[k])] = cells.joined[k];
        out.positions = cells.positions;
    } else {
        // Points whose closeness is not a true order: the ordered map's own
        // answer, which depends on its tree.
        std::map<glm::vec3, int32_t, WeldLess> first;
        for (int32_t index : candidates) {
            const auto i = static_cast<size_t>(index);
            // try_emplace keeps an existing entry, so a point equal to an earlier one receives
            // that one's index in `points`, and a new point receives its own.
            map[i] = first.try_emplace(points[i], index).first->second;
        }
        out.positions.reserve(first.size());
        for (const auto& [position, index] : first)
            out.positions.push_back(points[static_cast<size_t>(index)]);
    }
    // A repeat takes its first's weld, which lies before it and is final;
    // a point that is not finite cannot be ordered: it stays itself. Such
    // firsts are marked below zero while their repeats are read.
    for (int32_t index : notFinite)
        map[static_cast<size_t>(index)] = -1;
    // Ascending order matters, because an entry is read only after it has become final. Say point
    // 1 was welded to point 0 and point 2 repeats the bits of point 1: the map reads 0, 0, 1 and
    // becomes 0, 0, 0. If point 3 is not finite and point 4 repeats it, entry 3 holds -1, so point
    // 4 is set to 4.
    for (size_t i = 0; i < points.size(); ++i) {
        const int32_t first = map[i];
        if (first >= 0 && static_cast<size_t>(first) < i)
            map[i] = map[static_cast<size_t>(first)] < 0 ? static_cast<int32_t>(i)
                                                         : map[static_cast<size_t>(first)];
    }
    // The marks have served their purpose; each such first gets its own index back before the
    // indices are translated.
    for (int32_t index : notFinite)
        map[static_cast<size_t>(index)] = index;
    out.indices.reserve(indices.size());
    // An index outside the points has no map entry and is passed on unchanged, so the output stays
    // as long as the input.
    for (int32_t index : indices)
        out.indices.push_back(index >= 0 && static_cast<size_t>(index) < map.size()
                                  ? map[static_cast<size_t>(index)]
                                  : index);
    return out;
}

// Collects 1/H for every point whose fit succeeds and whose H lies strictly between 0.01 and 10,
// which keeps radii between about 0.1 and 100. Negative H is dropped. The ascending order is
// relied on by detect_3D, which takes the first entry as the smallest.
std::vector<float> RoundCornerDetector::detect(const std::vector<Triangle>& triangles)
{
    const TopoTriangleMap map = createTopoTriangleMap(triangles);
    std::vector<float> radii;
    for (const TvTopoPoint* point : map.points) {
        float H = 0.0f, K = 0.0f;
        if (calcVertexCurvature(point, H, K) && H > 0.0f && std::abs(H) > 0.01f &&
            std::abs(H) < 10.0f)
            radii.push_back(1.0f / H);
    }
    std::sort(radii.begin(), radii.end());
    return radii;
}

// Gathers the triangles of all meshes into one list, so corners of different meshes can weld as
// well. Without any radius the answer is 0.1; a smallest radius of 20 or more gives 0. Radii 3 and
// 8 thus give 3, and 25 alone gives 0.
float RoundCornerDetector::detect_3D(const std::vector<Mesh*>& meshes)
{
    std::vector<Triangle> triangles;
    for (const Mesh* mesh : meshes)
        if (mesh)
            collectTriangles(*mesh, triangles);
    const std::vector<float> radii = detect(triangles);
    if (radii.empty())
        return 0.1f;
    const float r = std::abs(radii.front());
    return r < 20.0f ? r : 0.0f;
}
