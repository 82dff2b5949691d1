/*
 * Collects one list of values per depth field from the meshes' world bounds and reduces each list
 * to a single text.
 */
#include "ui/operations/dialogs/ChamferMeshDepths.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <algorithm>

namespace {

// Nothing for no value, the value for one, `differ` for several.
QString depthText(const std::vector<double>& values, const QString& differ)
{
    // std::unique drops only neighbouring duplicates, hence the sort. Values are compared exactly:
    // 2 and 2 give "2", while 2 and 2.0001 give `differ`.
    std::vector<double> distinct = values;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.empty())
        return QString();
    return distinct.size() == 1 ? QString::number(distinct.front(), 'g', 6) : differ;
}

} // namespace

ChamferDepthTexts chamferDepthTexts(const std::vector<Mesh*>& meshes, const glm::mat4& modelWorld,
                                    bool alreadyChamfer, const QString& differ)
{
    const glm::mat4 toSystem = glm::inverse(modelWorld);
    std::vector<double> starts;
    std::vector<double> ends;
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        const glm::AABB bounds = mesh->getWorldBounds();
        // With an identity system, a STEP model from z -5 to 0 gives start 5 and, if already
        // chamfered, end 5. The end is measured in world height, not in the system.
        starts.push_back(-double((toSystem * glm::vec4(bounds.min, 1.0f)).z));
        if (alreadyChamfer && mesh->kind == MeshType::StepModel)
            ends.push_back(double(bounds.max.z) - double(bounds.min.z));
    }
    return ChamferDepthTexts{depthText(starts, differ), depthText(ends, differ)};
}
