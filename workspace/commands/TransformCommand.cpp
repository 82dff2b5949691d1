/*
 * Multiplies a delta onto the local matrices and takes it off again, sending the hub a message
 * before touching any mesh. The applied flag lets the first redo skip a change the meshes already
 * carry, while the saved matrices serve deltas that cannot be inverted.
 */
#include "workspace/commands/TransformCommand.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SigMessages.h"
#include "scene/Sigs.h"
#include "workspace/commands/WorkspaceServices.h"

#include <glm/matrix.hpp>

#include <cmath>

namespace {

bool hasInverse(const glm::mat4& m)
{
    // A scale of (1, 1, 0) has determinant 0, so no matrix could bring the flattened axis back.
    const float d = glm::determinant(m);
    return std::isfinite(d) && d != 0.0f;
}

} // namespace

TransformCommand::TransformCommand(Mesh* mesh, const glm::mat4& reportedMatrix,
                                   const glm::mat4& step, bool alreadyApplied)
    : TransformCommand(std::vector<Mesh*>{mesh}, reportedMatrix, step, glm::mat4(1.0f),
                       alreadyApplied)
{
}

TransformCommand::TransformCommand(const std::vector<Mesh*>& changed,
                                   const glm::mat4& reportedMatrix, const glm::mat4& step,
                                   const glm::mat4&, bool alreadyApplied)
    : meshes(changed), reported(reportedMatrix), delta(step), applied(alreadyApplied)
{
    name = "transform command";
}

void TransformCommand::report(const glm::mat4& step)
{
    // Stays as constructed when the single mesh is null, or when there is no scene or selection
    // box.
    glm::AABB box;
    if (meshes.size() == 1) {
        if (meshes.front())
            box = meshes.front()->getWorldBounds();
    } else if (Scene* scene = WorkspaceServices::get().scene()) {
        if (Mesh* selection = scene->getMeshByName("highlightbox"))
            box = selection->getWorldBounds();
    }
    MessageTransform message;
    message.matrices["transform"] = reported;
    message.matrices["delta"] = step;
    message.boxes["world"] = box;
    Sigs::get()->sigTransform(message);
}

void TransformCommand::redo()
{
    report(delta);
    if (applied) {
        // Cleared after one use, so a redo following an undo multiplies the delta in again.
        applied = false;
        for (Mesh* mesh : meshes)
            if (mesh)
                mesh->markBoundsDirty();
        return;
    }
    // Refilled by each redo that multiplies, so the entries match that run.
    before.clear();
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        before.push_back(mesh->localMatrix);
        mesh->localMatrix = delta * mesh->localMatrix;
        mesh->syncTransform();
        mesh->markBoundsDirty();
    }
}

void TransformCommand::undo()
{
    const bool reversible = hasInverse(delta);
    // Without an inverse the hub is told of an identity step.
    const glm::mat4 back = reversible ? glm::inverse(delta) : glm::mat4(1.0f);
    report(back);
    // Counts non-null meshes only, as redo saved them: for {A, null, B}, B's matrix is at index 1.
    std::size_t i = 0;
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        if (reversible)
            mesh->localMatrix = back * mesh->localMatrix;
        else if (i < before.size())
            mesh->localMatrix = before[i];
        ++i;
        mesh->syncTransform();
        mesh->markBoundsDirty();
    }
}
