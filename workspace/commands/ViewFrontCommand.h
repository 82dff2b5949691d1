#pragma once
// Turns the camera to the front view.

#include "workspace/commands/CameraViewCommand.h"

class ViewFrontCommand : public CameraViewCommand
{
public:
    using CameraViewCommand::CameraViewCommand;
    void redo() override;
};
