/*
 * Builds a tab's visible triangle and its data record separately; the caller ties them together by
 * passing the marker's id to the record. Neither touches a scene or a list.
 */
#include "workspace/TabMarkers.h"

#include "scene/Mesh.h"
#include "scene/MeshHelper.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace tabmarkers {

glm::mat4 columnScale(const glm::mat4& m)
{
    glm::mat4 scale(1.0f);
    for (int c = 0; c < 3; ++c)
        scale[c][c] = glm::length(glm::vec3(m[c][0], m[c][1], m[c][2]));
    return scale;
}

// The caller owns the returned marker.
std::unique_ptr<Mesh> newMarker(const glm::vec3& point, float width, const glm::mat4& outlineWorld)
{
    std::unique_ptr<Mesh> marker(MeshHelper::creatTriangle(point, 0.5f * width));
    glm::mat4 rotationScale = marker->localMatrix;
    // Drops the translation so the scale correction below cannot move the marker; the position is
    // put back leftmost.
    rotationScale[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec3 translation(marker->localMatrix[3]);
    // With an outline scaled evenly by 2, the inverse's columns have length 0.5, so the parent's
    // scale cancels out.
    marker->setTransform(glm::translate(glm::mat4(1.0f), translation) *
                             columnScale(glm::inverse(outlineWorld)) * rotationScale,
                         true);
    return marker;
}

support record(int shape, float width, float height, const glm::vec3& point,
               const std::string& markerId, const Utility::ClosetSegInfo& seat)
{
    support tab;
    tab.shape = shape;
    tab.type = 0;
    tab.distancenum = 0.0;
    // The tab's width goes into length and its height into width.
    tab.length = width;
    tab.width = height;
    tab.position = point;
    tab.idmesh = markerId;
    tab.mesh_uuid = seat.meshId;
    tab.lineseg_start = seat.segStart;
    tab.lineseg_end = seat.segEnd;
    tab.intersect_point = seat.closestPoint;
    tab.normal = seat.direction;
    return tab;
}

} // namespace tabmarkers
