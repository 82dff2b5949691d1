/*
 * Turns tab records into support solids appended to the helper's list, and leaves the tab
 * thickness behind in the PathContant static. A record passes a marker lookup and a parent check
 * before its position is mapped. The thickness left at the end is that of the last record that got
 * far enough to write it, so record order matters.
 */
#include "toolpath/engine/GroupTabs.h"

#include "toolpath/engine/CuboidSupport.h"
#include "toolpath/engine/LayerRules.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/TriangleSupport.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace GroupTabs {

void build(Scene& scene, PathHelper& helper, const ContourParam& param,
           const std::vector<support>& records, const std::vector<Mesh*>& group, float offset,
           Rules rules)
{
    if (records.empty())
        return;
    const float band = LayerRules::tabBand(offset);
    for (const support& record : records) {
        // This is a height, not an extent: width 2 on end depth 10 gives -8, the tab's top, while
        // its foot is at -10.
        const float thickness = record.width - param.endDepth;
        if (rules.thicknessFromEveryRecord)
            PathContant::tab_thickness = thickness;
        // Under this rule an unknown shape stops here. Otherwise it goes on, builds nothing, and
        // still sets the thickness at the end of the loop if its meshes match.
        if (record.shape != 0 && record.shape != 1 && rules.thicknessFromEveryRecord)
            continue;
        Mesh* marker = scene.getMeshById(record.idmesh);
        if (marker == nullptr ||
            std::find(group.begin(), group.end(), marker->parent) == group.end())
            continue;
        Mesh* outline = scene.getMeshById(record.mesh_uuid);
        if (outline == nullptr && rules.needsOutlineMesh)
            continue;
        const glm::mat4 transform = scene.getTransformRelativeToCoord(outline, nullptr);
        const glm::vec4 mapped = transform * glm::vec4(record.position, 1.0f);
        // The base sinks 0.001 below the end depth and the height grows by the same 0.001, so the
        // top stays at the thickness computed above.
        const glm::dvec3 position(mapped.x, mapped.y, -0.001 - param.endDepth);
        const glm::dvec3 size(std::fabs(2.0f * (param.positionOffset + offset)) + record.length,
                              band, record.width + 0.001f);
        if (record.shape == 0) {
            auto tab = std::make_unique<TriangleSupport>(glm::vec3(position), glm::vec3(size),
                                                         record.normal);
            tab->topHeight = thickness;
            tab->footHeight = -param.endDepth;
            helper.supports.push_back(std::move(tab));
        } else if (record.shape == 1) {
            auto tab = std::make_unique<CuboidSupport>(position, size, glm::dvec3(record.normal));
            tab->topHeight = thickness;
            tab->footHeight = -param.endDepth;
            helper.supports.push_back(std::move(tab));
        }
        PathContant::tab_thickness = thickness;
    }
}

} // namespace GroupTabs
