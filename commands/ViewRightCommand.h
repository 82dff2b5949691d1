#pragma once
// Turns the camera to the top view.

#include "commands/CameraViewCommand.h"

class ViewRightCommand : public CameraViewCommand
{
public:
    using CameraViewCommand::CameraViewCommand;
    void redo() override;
};
