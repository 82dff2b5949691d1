/*
 * Redo requests the camera's back view; without a camera nothing happens.
 */
#include "workspace/commands/ViewTopCommand.h"

#include "render/core/Camera.h"

void ViewTopCommand::redo()
{
    if (camera)
        camera->toBackView(true);
}
