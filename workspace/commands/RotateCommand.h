#pragma once
// Turns one mesh about its centre by a quaternion; undo turns it by the
// inverse quaternion. A quaternion of length 0 (or not finite) has no
// inverse and turns nothing.

#include "workspace/commands/Command.h"

#include <glm/gtc/quaternion.hpp>

class Mesh;

class RotateCommand : public Command
{
public:
    explicit RotateCommand(Mesh* mesh,
                           const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    void redo() override;
    void undo() override;

    Mesh* mesh = nullptr;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
