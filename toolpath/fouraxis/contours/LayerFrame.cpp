/*
 * Builds the right-handed orthonormal frame of a slice normal; equal normals give equal frames, so
 * separate steps can share coordinates.
 */
#include "toolpath/fouraxis/contours/LayerFrame.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace FourAxisContours {

LayerFrame MakeLayerFrame(const glm::vec3& sliceNormal)
{
    LayerFrame frame;
    frame.d = glm::dot(sliceNormal, sliceNormal) > 1e-12f ? glm::normalize(sliceNormal)
                                                          : glm::vec3(0.0f, 1.0f, 0.0f);
    // An axis nearly parallel to d would make the cross product vanish. For d = (0, 0, 1) this
    // picks +y, giving u = (1, 0, 0) and v = (0, 1, 0).
    const glm::vec3 aux =
        std::fabs(frame.d.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    frame.u = glm::normalize(glm::cross(aux, frame.d));
    frame.v = glm::normalize(glm::cross(frame.d, frame.u));
    return frame;
}

} // namespace FourAxisContours
