#include "workspace/ToolpathDepths.h"

#include "model/Paths.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/commands/WorkspaceServices.h"

#include <algorithm>
#include <limits>

std::map<int, double> deepestCutsBelowStockTop(const glm::AABB& stock, const Paths& path)
{
    std::map<int, double> deepest;
    Scene* scene = WorkspaceServices::get().scene();
    if (!scene || stock.isEmpty())
        return deepest;
    const double top = static_cast<double>(stock.max.z);
    for (const auto& [record, ids] : path.getMapGcodeMeshesUuid()) {
        double lowest = std::numeric_limits<double>::infinity();
        for (const std::string& id : ids) {
            const Mesh* preview = scene->getMeshById(id);
            if (!preview || !preview->geometry)
                continue;
            for (const glm::vec3& p : preview->geometry->position.data)
                lowest = std::min(lowest, static_cast<double>(p.z));
        }
        if (lowest < top)
            deepest[record] = top - lowest;
    }
    return deepest;
}
