#pragma once
// Raster tool-tip paths over meshes: world-space triangles with a small
// hierarchy of their own, a knife height map (the tool's footprint) and a
// surface map from vertical rays over the selected region. The tool-tip
// path is shown in the view's main scene as the toolpath preview
// "gcode_polyline"; two further functions turn point lists into layered
// pass points.

#include "scene/services/HeightGrid.h"

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

class Mesh;
class Scene;

namespace BVH {

class BVHHelper
{
public:
    struct Triangle
    {
        glm::vec3 corner0, corner1, corner2, centroid;
    };
    struct Node
    {
        glm::vec3 lower, upper;
        int first = 0;
        int count = 0; // 0: interior, children at first and first + 1
    };

    BVHHelper() = default;
    BVHHelper(const BVHHelper&) = delete;
    BVHHelper& operator=(const BVHHelper&) = delete;

    // Replaces the triangles by the meshes' world-space triangles, then
    // builds. Throws std::out_of_range for a geometry index beyond its
    // positions.
    void LoadMeshes(const std::vector<Mesh*>& meshes);
    // Splits breadth-first at the middle of each node's longest axis;
    // nothing without triangles.
    void Build();
    void UpdateNodeBounds(int index);
    bool Subdivide(int index, int& firstChild, int& secondChild);
    void Release();

    // A footprint of diameter x length cells of `cellStep`: `value` inside
    // the circle of the diameter, -1 outside; all zero when `flag` is set.
    // Throws std::invalid_argument for a size that is not finite or above
    // kMaxCells cells.
    void genKnifeHeightMap(float diameter, float length, float unused, float value, int flag);
    // Recomputes the surface map over the selection (widened by half the
    // tool) within the stock box, and for mode 0 the tool-tip path; replaces
    // this helper's earlier preview in the view's main scene. Returns the
    // uuids of its previews. Without a knife map (or a scene) it writes a
    // line and returns nothing; a region above kMaxCells cells throws
    // std::length_error.
    std::vector<std::string> genToScene(int mode);
    void setMeshesUUids(std::vector<std::string> uuids) { meshUuids = std::move(uuids); }

    // Points following the run's surface, level by level down from its top
    // in `layerStep`; w = 1 on the last point of each level. Both pass
    // functions throw std::invalid_argument when the step does not give a
    // sane number of levels.
    std::vector<glm::vec4> getLowerbound(const std::vector<glm::vec3>& points);
    // Zigzag facing lines across the part at each y, level by level from the
    // stock top down to the part top.
    std::vector<glm::vec4> getTopbound(const std::vector<float>& ys, glm::AABB part,
                                       glm::AABB stock);

    // The nearest hit of a ray within `t` (updated); breadth-first.
    bool intersect(const glm::vec3& origin, const glm::vec3& direction, float& t) const;

    // The largest grid (knife or surface map) the helper makes.
    static constexpr long long kMaxCells = 1LL << 24;

    std::vector<Node> nodes;
    int rootIndex = 0;
    int nodesUsed = 1;
    std::unique_ptr<HeightGrid<glm::vec3>> surfaceMap;
    std::unique_ptr<HeightGrid<float>> knifeMap;
    float toolDiameter = 0.0f;
    std::vector<std::string> meshUuids;
    float rayStartOffset = 250.0f;
    float spareLow = -50.0f;
    float spareHigh = 2.0f;
    float layerStep = 1.0f;
    float cellStep = 1.0f;
    int triangleCount = 0;
    std::vector<Triangle> triangles;
};

} // namespace BVH
