#pragma once
// Turns the camera to the top view.

#include "CameraViewCommand.h"

class ViewRightCommand : public CameraViewCommand
{
public:
    using CameraViewCommand::CameraViewCommand;
    void redo() override;
};
