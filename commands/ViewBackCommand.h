#pragma once
// Turns the camera to the back view.

#include "commands/CameraViewCommand.h"

class ViewBackCommand : public CameraViewCommand
{
public:
    using CameraViewCommand::CameraViewCommand;
    void redo() override;
};
