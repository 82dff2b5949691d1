/*
 * Redo requests the camera's back view; without a camera nothing happens.
 */
#include "workspace/commands/ViewBottomCommand.h"

#include "render/core/Camera.h"

void ViewBottomCommand::redo()
{
    if (camera)
        camera->toBackView(true);
}
