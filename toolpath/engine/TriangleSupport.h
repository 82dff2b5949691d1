#pragma once
// The triangle tab (record shape 0): a triangular prism standing on the tab
// foot across the contour path, its ridge at the tab top. A tool following
// the path climbs one flank, crosses the ridge and goes down the other.
//
// Tab frame: x along `direction`, y along `up` (world Z), z along `side`,
// origin at `position`. The creator sets topHeight and footHeight (absolute
// Z values) right after construction; the tab is immutable after that.

#include "toolpath/engine/PathSupport.h"

#include "geometry/Aabb.h"
#include "geometry/Primitives.h"

#include <glm/mat4x4.hpp>

class TriangleSupport : public PathSupport
{
public:
    // size: x the length along the path (L), y the thickness across it (T),
    // z the height (H).
    TriangleSupport(const glm::vec3& position, const glm::vec3& size, const glm::vec3& direction);

    // The unit XY direction from a to b (Z 0).
    static glm::dvec3 getDir(const glm::dvec3& a, const glm::dvec3& b);

    bool inside(const glm::dvec3& point) const override;
    // The move against the tab's footprint at the height of `from`: the
    // stretch inside the footprint becomes a lifted move.
    bool isIntersect(const glm::dvec3& from, const glm::dvec3& to,
                     std::vector<PathVertex>& out) const override;
    std::vector<glm::vec3> getVertices() const override;
    // The prism's wireframe: 18 points, 9 edges.
    std::vector<glm::vec3> getOutlinePoints() const override;
    // Detour over the triangular roof around the path's point nearest the
    // tab, for a pass within T/2 of the tab centre.
    bool isIntersectYK(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                       int& nearestIndex, int& entryIndex, int& exitIndex,
                       int passIndex) const override;
    // Detour measured along the nearest segment's direction on the last
    // turn of the pass; also only for a pass within T/2 of the tab centre.
    bool isIntersectNew(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                        int& nearestIndex, int& entryIndex, int& exitIndex) const override;

    // Lifts the whole path over this one tab with the tab-profile engine's
    // turn detection. On a lift, `out` is the lifted path, entryIndex 0 and
    // exitIndex the last input index; otherwise `out` is emptied and the
    // indices are -1. passIndex is not used.
    bool isIntersectYKNewNew(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                             int& nearestIndex, int& entryIndex, int& exitIndex,
                             int passIndex) const;
    bool isIntersectNewNewNew(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                              int& nearestIndex, int& entryIndex, int& exitIndex) const;

    glm::AABB bounds;
    glm::Triangle triangle;
    glm::dmat4 toWorld{1.0};
    glm::dmat4 toLocal{1.0};
    glm::vec3 position{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    glm::vec3 side{0.0f, 1.0f, 0.0f};
    glm::vec3 up{0.0f, 0.0f, 1.0f};
    float topHeight = 0.0f;
    float footHeight = 0.0f;
};
