/*
 * Redo requests the camera's top view; without a camera nothing happens.
 */
#include "workspace/commands/ViewRightCommand.h"

#include "render/core/Camera.h"

void ViewRightCommand::redo()
{
    if (camera)
        camera->toTopView(true);
}
