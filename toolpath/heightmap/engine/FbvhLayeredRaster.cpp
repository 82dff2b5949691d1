// Layered roughing over the surface raster with the material boundary: at
// each level the tool follows the surface where it lies at or above the
// level and stays on the level elsewhere; every level closes with the
// rectangle around the raster area.
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PassAppend.h"

namespace fbvh {
namespace {

void cutLayeredLevel(const FBVH& engine, const std::vector<glm::vec3>& surface,
                     const glm::AABB& box, float z, std::vector<glm::vec4>& out)
{
    std::vector<glm::vec4> pass;
    for (std::size_t i = 0; i + 1 < surface.size(); ++i)
        clampSegmentToLevel(surface[i], surface[i + 1], pass, z);
    appendPassWithEntry(engine, out, pass, false, z);
    const std::vector<glm::vec4> rectangle = {{box.min.x, box.min.y, z, 0.0f},
                                              {box.min.x, box.max.y, z, 0.0f},
                                              {box.max.x, box.max.y, z, 0.0f},
                                              {box.max.x, box.min.y, z, 0.0f},
                                              {box.min.x, box.min.y, z, 0.0f}};
    appendPassWithEntry(engine, out, rectangle, false, z);
}

} // namespace

std::vector<glm::vec4> FBVH::getLayeredRasterPath(const std::vector<glm::vec3>& surfacePath) const
{
    std::vector<glm::vec4> out;
    glm::AABB box;
    for (const glm::vec3& p : surfacePath)
        box.extend(p);
    if (box.isEmpty())
        return out;
    const float range = box.max.z - box.min.z;
    const int levels = roughingLevelCount(range, stepDown);
    float z = box.max.z - stepDown;
    for (int k = 0; k < levels; ++k) {
        cutLayeredLevel(*this, surfacePath, box, z, out);
        z -= stepDown;
    }
    if (range - float(levels) * stepDown != 0.0f)
        cutLayeredLevel(*this, surfacePath, box, box.min.z, out);
    return out;
}

} // namespace fbvh
