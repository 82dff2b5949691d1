#pragma once
// The cuboid tab (record shape 1): a rectangular block standing on the tab
// foot across the contour path, with a flat top at the tab top. A tool
// following the path is lifted to the top over the block's length.
//
// Tab frame: x along `direction`, y along `up` (world Z), z along `side`,
// origin at `position`; the vectors are kept in double precision. The
// creator sets topHeight and footHeight (absolute Z values) right after
// construction; the tab is immutable after that.

#include "toolpath/engine/PathSupport.h"

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>

class CuboidSupport : public PathSupport
{
public:
    // size: x the length along the path (L), y the thickness across it (T),
    // z the height (H).
    CuboidSupport(const glm::dvec3& position, const glm::dvec3& size, const glm::dvec3& direction);

    // The lower half of the block: the height test is centred on the base.
    bool inside(const glm::dvec3& point) const override;
    bool isIntersect(const glm::dvec3& from, const glm::dvec3& to,
                     std::vector<PathVertex>& out) const override;
    std::vector<glm::vec3> getVertices() const override;
    // The block's wireframe: 24 points, 12 edges.
    std::vector<glm::vec3> getOutlinePoints() const override;
    // Lifts the pass to the top over a stretch of length L centred on its
    // point nearest the tab, for a pass within T/2 of the tab centre.
    bool isIntersectYK(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                       int& nearestIndex, int& entryIndex, int& exitIndex,
                       int passIndex) const override;
    // The same lift measured along the path in 3D; also only for a pass
    // within T/2 of the tab centre.
    bool isIntersectNew(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                        int& nearestIndex, int& entryIndex, int& exitIndex) const override;

    // Lifts the whole path over this one tab with the tab-profile engine's
    // turn detection (see TriangleSupport::isIntersectYKNewNew).
    bool isIntersectYKNewNew(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                             int& nearestIndex, int& entryIndex, int& exitIndex,
                             int passIndex) const;
    bool isIntersectNewNewNew(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                              int& nearestIndex, int& entryIndex, int& exitIndex) const;

    glm::AABB bounds;
    glm::dmat4 toWorld{1.0};
    glm::dmat4 toLocal{1.0};
    glm::dvec3 position{0.0};
    glm::dvec3 size{0.0};
    glm::dvec3 direction{1.0, 0.0, 0.0};
    glm::dvec3 side{0.0, 1.0, 0.0};
    glm::dvec3 up{0.0, 0.0, 1.0};
    float topHeight = 0.0f;
    float footHeight = 0.0f; // read by the tab-profile engine only
};
