/*
 * Applies to a contour's outlines the change of placement its first model has undergone since the
 * contour's basis was recorded. The recorded world matrices are set against the current ones,
 * which are synced before they are read. An outline is moved only when it is not already where the
 * recorded relation puts it, so no flag of earlier moves is needed.
 */
#include "workspace/OutlinesFollowModel.h"

#include "model/Contour3DPath.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<glm::mat4> recorded(const WorkBasis& basis, const std::string& id)
{
    for (const auto& [known, values] : basis.placements)
        if (known == id) {
            glm::mat4 m(1.0f);
            // The values lie column by column: c = 3, r = 0 reads values[12], the x translation.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    m[c][r] = static_cast<float>(values[static_cast<std::size_t>(c * 4 + r)]);
            return m;
        }
    return std::nullopt;
}

glm::mat4 worldNow(Mesh& mesh)
{
    std::vector<Mesh*> chain;
    for (Mesh* up = &mesh; up; up = up->parent)
        chain.push_back(up);
    // Root first, so each parent is up to date before its child is synced.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->syncTransform();
    return glm::mat4(mesh.worldMatrix);
}

bool same(const glm::mat4& a, const glm::mat4& b)
{
    // A margin per element, since float inverses and products seldom come out exactly equal.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f)
                return false;
    return true;
}

} // namespace

namespace OutlinesFollowModel {

bool follow(Scene& scene, Contour3DPath& path)
{
    const std::optional<WorkBasis>& basis = path.getBasis();
    const std::vector<std::string> models = path.getModelMeshList();
    if (!basis || models.empty())
        return false;
    Mesh* model = scene.getMeshById(models.front());
    const std::optional<glm::mat4> modelThen = recorded(*basis, models.front());
    if (!model || !modelThen)
        return false;
    // With plain shifts: a model recorded at x = 10 and now at 15 gives a carry of +5, so an
    // outline recorded at 30 belongs at 35, and one already there stays.
    const glm::mat4 carry = worldNow(*model) * glm::inverse(*modelThen);
    bool moved = false;
    for (const std::string& id : path.getContourMeshList()) {
        if (std::find(models.begin(), models.end(), id) != models.end())
            continue;
        Mesh* outline = scene.getMeshById(id);
        const std::optional<glm::mat4> then = recorded(*basis, id);
        if (!outline || !then)
            continue;
        const glm::mat4 wanted = carry * *then;
        if (same(wanted, worldNow(*outline)))
            continue;
        outline->setTransform(wanted, true);
        moved = true;
    }
    return moved;
}

} // namespace OutlinesFollowModel
