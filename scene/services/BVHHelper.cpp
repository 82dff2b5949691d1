// The helper's triangles, hierarchy, ray query and knife map.
#include "scene/services/BVHHelper.h"

#include "geometry/ElapseTime.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <QDebug>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>

namespace BVH {

template <typename T> HeightGrid<T>::HeightGrid(int w, int h) : width(w), height(h)
{
    qDebug() << "HeightMap";
    cells.assign(std::size_t(w) * std::size_t(h), T());
}

// The constructor's body is visible only in this source file, so a grid of another cell type needs
// its own line here.
template struct HeightGrid<float>;
template struct HeightGrid<glm::vec3>;

// Corners are stored in world space, so rays must be given in world space too, and a mesh that
// moves later needs another load. Null meshes and those without geometry are skipped, as is an
// incomplete last triple of corners.
void BVHHelper::LoadMeshes(const std::vector<Mesh*>& meshes)
{
    std::vector<Triangle> loaded;
    for (Mesh* mesh : meshes) {
        if (!mesh || !mesh->geometry)
            continue;
        const std::vector<glm::vec3> corners = mesh->geometry->getTriangleList();
        const glm::mat4& w = mesh->worldMatrix;
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            Triangle t;
            t.corner0 = glm::vec3(w * glm::vec4(corners[i], 1.0f));
            t.corner1 = glm::vec3(w * glm::vec4(corners[i + 1], 1.0f));
            t.corner2 = glm::vec3(w * glm::vec4(corners[i + 2], 1.0f));
            t.centroid = glm::vec3(0.0f);
            loaded.push_back(t);
        }
    }
    triangles = std::move(loaded);
    triangleCount = static_cast<int>(triangles.size());
    Build();
}

void BVHHelper::Build()
{
    // Without triangles the node count below would wrap around. The node list is left as it was,
    // and intersect() checks triangleCount before reading it.
    if (triangleCount == 0)
        return;
    elapse_time(std::string());
    // The factor is slightly under a third, which does no harm: centroids only choose a side when
    // splitting, and hits are computed from the corners.
    for (Triangle& t : triangles)
        t.centroid = (t.corner0 + t.corner1 + t.corner2) * 0.3333f;
    // A binary tree with n leaves has at most 2n - 1 nodes, so 5 triangles need up to 9.
    // Allocating them all now also keeps the node reference in Subdivide() valid while children
    // are added.
    nodes.assign(std::size_t(2) * triangleCount - 1, Node());
    rootIndex = 0;
    nodes[0].first = 0;
    nodes[0].count = triangleCount;
    nodesUsed = 1;
    UpdateNodeBounds(0);
    std::deque<int> queue{0};
    while (!queue.empty()) {
        const int index = queue.front();
        queue.pop_front();
        int a = 0, b = 0;
        if (Subdivide(index, a, b)) {
            queue.push_back(a);
            queue.push_back(b);
        }
    }
    elapse_time("build bvh");
}

// Reads first and count as a triangle range, so it must run before the node is turned into an
// inner one.
void BVHHelper::UpdateNodeBounds(int index)
{
    Node& node = nodes[std::size_t(index)];
    glm::AABB box;
    for (int i = node.first; i < node.first + node.count; ++i) {
        const Triangle& t = triangles[std::size_t(i)];
        box.extend(t.corner0);
        box.extend(t.corner1);
        box.extend(t.corner2);
    }
    node.lower = box.min;
    node.upper = box.max;
}

// Splits at the middle of the box's longest axis and reorders the node's triangles in place. False
// means the node stays a leaf and the two outputs are not set.
bool BVHHelper::Subdivide(int index, int& firstChild, int& secondChild)
{
    Node& node = nodes[std::size_t(index)];
    if (node.count <= 2)
        return false;
    const glm::vec3 extent = node.upper - node.lower;
    int axis = 0;
    if (extent.y > extent.x)
        axis = 1;
    if (extent.z > extent[axis])
        axis = 2;
    const float split = node.lower[axis] + extent[axis] * 0.5f;

    int i = node.first;
    int j = node.first + node.count - 1;
    // The triangle swapped in from the end is still untested, so i stays put. Centroids 5, 1, 4, 2
    // with a split at 3 become 2, 1, 4, 5 and leave i at 2.
    while (i <= j) {
        if (triangles[std::size_t(i)].centroid[axis] < split)
            ++i;
        else
            std::swap(triangles[std::size_t(i)], triangles[std::size_t(j--)]);
    }
    const int leftCount = i - node.first;
    // Happens when the centroids coincide, for example. Splitting would give a child with the same
    // range, and the build would never end.
    if (leftCount == 0 || leftCount == node.count)
        return false;

    // The two children must be neighbours, because a node stores only the first and intersect()
    // finds the second at first + 1.
    firstChild = nodesUsed++;
    secondChild = nodesUsed++;
    nodes[std::size_t(firstChild)].first = node.first;
    nodes[std::size_t(firstChild)].count = leftCount;
    nodes[std::size_t(secondChild)].first = i;
    nodes[std::size_t(secondChild)].count = node.count - leftCount;
    // From here `first` is a child index instead of a triangle index, and a count of 0 marks that.
    // The children must have taken their ranges before this.
    node.first = firstChild;
    node.count = 0;
    UpdateNodeBounds(firstChild);
    UpdateNodeBounds(secondChild);
    return true;
}

void BVHHelper::Release()
{
    triangles.clear();
    triangles.shrink_to_fit();
    nodes.clear();
    nodes.shrink_to_fit();
    surfaceMap.reset();
    triangleCount = 0;
}

// Lowers t to the nearest hit, measured in lengths of `direction`. The caller must start t at a
// large value, since boxes that begin at or beyond it are skipped.
bool BVHHelper::intersect(const glm::vec3& origin, const glm::vec3& direction, float& t) const
{
    if (triangleCount == 0 || nodes.empty())
        return false;
    bool hit = false;
    std::deque<int> queue{rootIndex};
    while (!queue.empty()) {
        const Node& node = nodes[std::size_t(queue.front())];
        queue.pop_front();
        float tmin = -std::numeric_limits<float>::infinity();
        float tmax = std::numeric_limits<float>::infinity();
        for (int a = 0; a < 3; ++a) {
            // A zero direction component divides to infinities. With the origin between the faces
            // they have opposite signs and limit nothing; outside, they share a sign and the box
            // is rejected.
            const float t1 = (node.lower[a] - origin[a]) / direction[a];
            const float t2 = (node.upper[a] - origin[a]) / direction[a];
            // 0/0 (a ray in a face's plane) limits nothing.
            if (!std::isnan(t1) && !std::isnan(t2)) {
                tmin = std::max(tmin, std::min(t1, t2));
                tmax = std::min(tmax, std::max(t1, t2));
            }
        }
        // Rejects boxes behind the origin, missed boxes and those no nearer than the best hit. A
        // negative tmin is fine: the ray starts inside the box.
        if (!(tmax > 0.0f && tmax >= tmin && tmin < t))
            continue;
        if (node.count == 0) {
            queue.push_back(node.first);
            queue.push_back(node.first + 1);
            continue;
        }
        for (int k = node.first; k < node.first + node.count; ++k) {
            const Triangle& tri = triangles[std::size_t(k)];
            // The Möller-Trumbore test: u and v place the hit within the triangle, and `candidate`
            // is its distance along the ray.
            const glm::vec3 edge1 = tri.corner1 - tri.corner0;
            const glm::vec3 edge2 = tri.corner2 - tri.corner0;
            const glm::vec3 h = glm::cross(direction, edge2);
            const float a = glm::dot(edge1, h);
            // Near zero the ray runs parallel to the triangle or the triangle has no area, and 1 /
            // a would blow up. Both signs pass, so either face can be hit.
            if (a > -0.0001f && a < 0.0001f)
                continue;
            const float f = 1.0f / a;
            const glm::vec3 s = origin - tri.corner0;
            const float u = f * glm::dot(s, h);
            if (u < 0.0f || u > 1.0f)
                continue;
            const glm::vec3 q = glm::cross(s, edge1);
            const float v = f * glm::dot(direction, q);
            if (v < 0.0f || u + v > 1.0f)
                continue;
            const float candidate = f * glm::dot(edge2, q);
            // Keeps a ray that starts on a surface from hitting that same surface.
            if (candidate > 0.0001f) {
                t = std::min(t, candidate);
                hit = true;
            }
        }
    }
    return hit;
}

// Fills a grid centred on the tool with `value` inside the radius and -1 outside. Both size checks
// come before any member changes, so a throw leaves the previous map in place.
void BVHHelper::genKnifeHeightMap(float diameter, float length, float, float value, int flag)
{
    if (!std::isfinite(diameter) || !std::isfinite(length) || !std::isfinite(cellStep) ||
        !(cellStep > 0.0f))
        throw std::invalid_argument("knife height map: the sizes must be finite");
    // Counted in double so that the cell limit is tested before narrowing to int. Diameter 10 with
    // step 0.5 gives 21 columns, one on each edge and one in the centre.
    const double columns = std::floor(double(diameter) / cellStep + 1.0);
    const double rows = std::floor(double(length) / cellStep + 1.0);
    // The sign checks matter because two negative counts would multiply to a positive product.
    if (columns * rows > double(kMaxCells) && columns > 0 && rows > 0)
        throw std::invalid_argument("knife height map: the tool is too large for its cell step");
    toolDiameter = diameter;
    knifeMap.reset();
    const int width = static_cast<int>(std::max(columns, -1.0));
    const int height = static_cast<int>(std::max(rows, -1.0));
    knifeMap = std::make_unique<HeightGrid<float>>(std::max(width, 0), std::max(height, 0));
    // A nonzero flag leaves every cell at its initial 0.
    if (flag != 0 || width < 1 || height < 1)
        return;
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            const float dx = diameter * 0.5f - float(j) * cellStep;
            const float dy = length * 0.5f - float(i) * cellStep;
            // The comparison is strict: with diameter and length 10, the centre cell gets `value`,
            // while one exactly 5 away gets -1.
            knifeMap->at(j, i) = std::sqrt(dx * dx + dy * dy) < diameter * 0.5f ? value : -1.0f;
        }
}

} // namespace BVH
