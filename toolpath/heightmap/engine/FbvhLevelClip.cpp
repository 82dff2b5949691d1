// The level clip of the roughing layers and the helpers every raster stage
// shares.
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PassAppend.h"

#include <cmath>
#include <stdexcept>

namespace fbvh {

void clampSegmentToLevel(const glm::vec3& p1, const glm::vec3& p2, std::vector<glm::vec4>& out,
                         float level)
{
    const float z1 = p1.z;
    const float z2 = p2.z;
    const glm::vec4 onLevel(p1.x, p1.y, level, 0.0f);
    const glm::vec4 kept(p1, 0.0f);
    if (z1 >= level && z2 >= level) {
        out.push_back(kept);
        return;
    }
    if (z1 < level && z2 < level) {
        out.push_back(onLevel);
        return;
    }
    // A point below the level is raised to it also when the other end lies
    // exactly on the level, or the layer would dip below its level there.
    out.push_back(z1 >= level ? kept : onLevel);
    if (z1 == level || z2 == level)
        return;
    const float t = (level - z1) / (z2 - z1);
    out.emplace_back(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y), z1 + t * (z2 - z1), 0.0f);
}

void appendPassWithEntry(const FBVH& engine, std::vector<glm::vec4>& out,
                         const std::vector<glm::vec4>& pass, bool fullHeight, float level)
{
    if (engine.useRamping) {
        const std::vector<glm::vec4> entry =
            engine.addRampEntry(pass, fullHeight, engine.rampingDistance, engine.rampingAngle,
                                engine.rampingAngle2, engine.rampingZ, engine.stepDown, level);
        out.insert(out.end(), entry.begin(), entry.end());
    }
    out.insert(out.end(), pass.begin(), pass.end());
    if (!out.empty())
        out.back().w = 1.0f;
}

std::vector<int> rasterLineIndices(float stepOver, float cellSize, int lineCount)
{
    std::vector<int> lines;
    const float step = stepOver / cellSize;
    float l = 0.0f;
    while (l < float(lineCount)) {
        const int line = int(l);
        lines.push_back(line);
        const float next = std::trunc(l + step);
        l = next >= float(line + 1) ? next : float(line + 1);
    }
    return lines;
}

int roughingLevelCount(float range, float stepDown)
{
    // A million levels of a few vertices each already fill gigabytes.
    constexpr float kMaxLevels = 1.0e6f;
    if (!(stepDown > 0.0f) || !(range > 0.0f))
        return 0;
    const float levels = range / stepDown;
    if (!(levels <= kMaxLevels))
        throw std::length_error("Too many roughing levels for the step down.");
    return int(levels);
}

} // namespace fbvh
