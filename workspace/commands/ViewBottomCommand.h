#pragma once
// Turns the camera to the back view.

#include "workspace/commands/CameraViewCommand.h"

class ViewBottomCommand : public CameraViewCommand
{
public:
    using CameraViewCommand::CameraViewCommand;
    void redo() override;
};
