/*
 * Turns the mesh by the quaternion and back by its inverse. Both directions share one test, so a
 * rotation that redo skips is skipped by undo too.
 */
#include "workspace/commands/RotateCommand.h"

#include "scene/Mesh.h"

#include <cmath>

namespace {

bool hasQuaternionInverse(const glm::quat& q)
{
    // Quaternion (0, 0, 0, 0) gives 0, which the inverse would divide by.
    const float length2 = glm::dot(q, q);
    return std::isfinite(length2) && length2 > 0.0f;
}

} // namespace

RotateCommand::RotateCommand(Mesh* target, const glm::quat& by) : mesh(target), rotation(by)
{
}

void RotateCommand::redo()
{
    if (mesh && hasQuaternionInverse(rotation))
        mesh->rotate(rotation, true);
}

void RotateCommand::undo()
{
    // The conjugate divided by the squared length.
    if (mesh && hasQuaternionInverse(rotation))
        mesh->rotate(glm::inverse(rotation), true);
}
