#pragma once
// Scales one mesh about its centre: by the factors (relative) or to them.
// Undo gives the mesh back the local matrix it had before, which also
// holds for an absolute scale and for a factor of 0, where scaling by the
// reciprocal would not.

#include "workspace/commands/Command.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class Mesh;

class ScaleCommand : public Command
{
public:
    explicit ScaleCommand(Mesh* mesh, const glm::vec3& factors = glm::vec3(1.0f),
                          bool relative = false);

    void redo() override;
    void undo() override;

    Mesh* mesh = nullptr;
    glm::vec3 factors{1.0f};
    bool relative = false;

private:
    glm::mat4 before{1.0f};
    bool done = false;
};
