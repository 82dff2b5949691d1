#pragma once
// Turns the camera to the top view.

#include "workspace/commands/CameraViewCommand.h"

class ViewRightCommand : public CameraViewCommand
{
public:
    using CameraViewCommand::CameraViewCommand;
    void redo() override;
};
