#pragma once
// The base of the commands that turn the camera to a fixed view. Undo does
// nothing: the view is not part of the scene.

#include "workspace/commands/Command.h"

class Camera;

class CameraViewCommand : public Command
{
public:
    explicit CameraViewCommand(Camera* target) : camera(target) {}
    void undo() override {}

    Camera* camera = nullptr;
};
